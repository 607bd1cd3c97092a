// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The JSON text of tarvik-cli's units, written straight out in the form
// QJsonDocument's indented output has (keys in sorted order, four spaces a
// level), so that show --json and export --json give each unit the same
// bytes and apply takes either back.

#include "model/EquipmentIndex.h"
#include "model/TroupRecord.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace tarvik::cli {

class JsonText {
public:
    void reserve(qsizetype bytes) { text_.reserve(size_t(bytes)); }
    void raw(const char* s) { text_.append(s); }
    // A literal: its length is known without counting.
    template <size_t N>
    void raw(const char (&s)[N])
    {
        text_.append(s, N - 1);
    }
    void number(qint64 v);
    void boolean(bool v)
    {
        if (v) raw("true");
        else raw("false");
    }
    void string(const QString& s);
    // A text of the saved game's or the catalogue's bytes (Latin-1), as
    // string() writes its QString.
    void latin1(QByteArrayView bytes);

    // The text written so far (UTF-8).
    const char* data() const { return text_.data(); }
    qsizetype size() const { return qsizetype(text_.size()); }
    QByteArray bytes() const { return QByteArray(text_.data(), qsizetype(text_.size())); }

private:
    // A plain buffer: its appends are inline, where QByteArray's go through
    // its general insert (a third of show --json's time).
    std::string text_;
};

// The "units" array of the given slots' records, at the second level of the
// document: from its key to its closing bracket, without a comma or line end
// after it. `equipment` names the classes and transports; without it (or for
// a number the catalogue lacks, or an entry without a name) the name is null.
void WriteUnitsJson(JsonText& j, const std::vector<std::pair<int, TroupRecord>>& units,
                    const EquipmentIndex* equipment);

// The head every JSON document of tarvik-cli about a saved game starts with:
// the opening brace and the "equipment" (its path, or null when no catalogue
// is known), "file" and "format" members, without a comma after the last.
void WriteJsonHead(JsonText& j, const QString* equipmentPath, const QString& file);

} // namespace tarvik::cli
