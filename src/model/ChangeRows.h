// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What an edit changes, as rows for whoever shows it: the main window's
// review, tarvik-cli's report lines and its JSON. One builder, so that they
// all tell the same changes in the same order; each only formats the rows.

#include "model/EditDocument.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik {

struct ChangeRow {
    Side side = Side::Allied;
    qint16 slot = 0;              // 0 for prestige
    std::optional<FieldId> field; // none for prestige and for an encoding-only row
    int before = 0;
    int after = 0;
    QString unit;                 // the unit's name (its record's, now); empty for prestige
    // Class and transport: the catalogue's names of the two entries, empty
    // where the catalogue has no such entry (or none is loaded).
    QString beforeName;
    QString afterName;
    // A unit whose bytes differ although none of its values does (a value
    // stored again sets the bytes its encoding rules set).
    bool encodingOnly = false;

    bool IsPrestige() const { return slot == 0; }
};

// Every change of the document against the file as read or last saved, in
// the order of EditDocument::Changes (prestige first, then units in slot
// order, fields in table order), with an encoding-only row for each unit
// whose bytes alone differ, where its values would stand. Names of class and
// transport come from the document's catalogue.
std::vector<ChangeRow> ChangeRows(const EditDocument& doc);

// The number of byte positions at which two byte strings differ, each byte
// past the end of the shorter one counted as differing.
int BytesThatDiffer(QByteArrayView a, QByteArrayView b);

// How many bytes of the file a save of the document changes: of the unit
// slots and the two prestige words.
int BytesChanged(const EditDocument& doc);

} // namespace tarvik
