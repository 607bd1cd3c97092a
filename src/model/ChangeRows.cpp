// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ChangeRows.h"

#include <limits>

namespace tarvik {

namespace {
// Lists what an edit changes as rows and counts the bytes it alters, both against the document's
// original state. ChangeRows walks the document's changes and fills the gaps between changed units
// with rows for those whose bytes alone differ. BytesChanged does not use the rows: it compares
// unit records and prestige words directly.
QString catalogueName(const EditDocument& doc, int equipNo)
{
    // FindByNo moves the catalogue's cursor, which nobody else relies on.
    TEquipList& list = const_cast<TEquipList&>(doc.Equipment());
    return list.FindByNo(EquipNo(equipNo)) ? list.NameOf(EquipNo(equipNo)) : QString();
}

// Low byte first, so 300 (0x012C) gives 2C 01.
QByteArray prestigeBytes(quint16 value)
{
    const char bytes[2] = {char(value & 0xFF), char(value >> 8)};
    return QByteArray(bytes, 2);
}
} // namespace

// Relies on unit changes coming in ascending slot order; `lastSlot` marks how far the table has
// been covered.
std::vector<ChangeRow> ChangeRows(const EditDocument& doc)
{
    std::vector<ChangeRow> rows;
    qint16 lastSlot = 0;
    // Units between the last one with a changed value and `slot` whose bytes
    // alone differ get their row before it.
    auto encodingRowsUpTo = [&](qint16 slot) {
        // Both ends are left out: after slot 3, a change in slot 7 checks 4, 5 and 6. A further
        // change in the same slot checks nothing.
        for (qint16 s = qint16(lastSlot + 1); s < slot; ++s) {
            const TroupRecord before = doc.OriginalUnit(s);
            const TroupRecord now = doc.Unit(s);
            if (before == now) continue;
            ChangeRow r;
            r.side = SideOfSlot(s);
            r.slot = s;
            r.unit = now.Name();
            r.encodingOnly = true;
            rows.push_back(r);
        }
    };
    // A unit's rows share its name.
    qint16 namedSlot = 0;
    QString name;
    for (const Change& c : doc.Changes()) {
        ChangeRow r;
        r.side = c.side;
        r.slot = c.slot;
        r.field = c.field;
        r.before = c.before;
        r.after = c.after;
        // A change without a field is prestige; it leaves `lastSlot` alone, so the units before
        // the first changed one are still checked later.
        if (c.field) {
            encodingRowsUpTo(c.slot);
            lastSlot = c.slot;
            if (c.slot != namedSlot) {
                namedSlot = c.slot;
                name = doc.Unit(c.slot).Name();
            }
            r.unit = name;
            if (*c.field == FieldId::Class || *c.field == FieldId::Transport) {
                r.beforeName = catalogueName(doc, c.before);
                r.afterName = catalogueName(doc, c.after);
            }
        }
        rows.push_back(r);
    }
    // One past the last slot, so that the table's tail is covered, or the whole table when no unit
    // value changed.
    encodingRowsUpTo(qint16(doc.Units().Count() + 1));
    return rows;
}

int BytesThatDiffer(QByteArrayView a, QByteArrayView b)
{
    const qsizetype common = qMin(a.size(), b.size());
    // Starts with the surplus length: 5 bytes against 3 begin at 2.
    qsizetype n = qMax(a.size(), b.size()) - common;
    for (qsizetype i = 0; i < common; ++i)
        if (a[i] != b[i]) ++n;
    return int(qMin<qsizetype>(n, std::numeric_limits<int>::max()));
}

// Counts byte positions, not values: prestige going from 255 (FF 00) to 256 (00 01) adds 2.
int BytesChanged(const EditDocument& doc)
{
    int bytes = 0;
    for (qint16 slot = 1; slot <= doc.Units().Count(); ++slot) {
        const TroupRecord before = doc.OriginalUnit(slot);
        const TroupRecord now = doc.Unit(slot);
        if (before == now) continue;
        bytes += BytesThatDiffer(QByteArrayView(before.Data(), TroupRecord::Size), QByteArrayView(now.Data(), TroupRecord::Size));
    }
    for (const Side side : {Side::Allied, Side::Axis})
        bytes += BytesThatDiffer(prestigeBytes(doc.OriginalPrestige(side)), prestigeBytes(doc.Prestige(side)));
    return bytes;
}

} // namespace tarvik
