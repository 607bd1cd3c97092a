// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/UnitJson.h"

#include "cli/CliGame.h"
#include "model/NameText.h"
#include "model/SavedGame.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <charconv>
#include <cstring>

namespace tarvik::cli {

// The longest qint64 takes 20 characters with its sign, so 24 are enough and to_chars cannot run
// out of room; the error needs no handling. The digits do not depend on the locale.
void JsonText::number(qint64 v)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, v);
    Q_UNUSED(error);
    text_.append(digits, size_t(end - digits));
}

void JsonText::string(const QString& s)
{
    // Plain printable ASCII is copied; anything else is left to
    // QJsonDocument so that every escape stays its own.
    const size_t from = text_.size();
    text_.push_back('"');
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x7F) {
            // Takes back the opening quote and whatever was copied before the first unusual
            // character, then starts over with the whole string. Qt needs an array around a lone
            // string, so the result ["..."] loses its first and last byte.
            text_.resize(from);
            const QByteArray one = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
            text_.append(one.constData() + 1, size_t(one.size() - 2));
            return;
        }
        if (u == '"' || u == '\\') text_.push_back('\\');
        text_.push_back(char(u));
    }
    text_.push_back('"');
}

void JsonText::latin1(QByteArrayView bytes)
{
    // A name's bytes (code page 1252); printable ASCII needs no QString,
    // and without a quote or backslash it is copied whole.
    bool plain = true;
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and caught by the first test;
        // where it is unsigned, the second one catches them. Nothing has been appended yet, so
        // string() can start afresh.
        if (c < 0x20 || c >= 0x7F) {
            string(DecodeName(bytes));
            return;
        }
        plain = plain && c != '"' && c != '\\';
    }
    text_.push_back('"');
    if (plain) {
        text_.append(bytes.data(), size_t(bytes.size()));
    } else {
        for (const char c : bytes) {
            if (c == '"' || c == '\\') text_.push_back('\\');
            text_.push_back(c);
        }
    }
    text_.push_back('"');
}

namespace {

// `head` is the member's indent and key, up to its opening brace's line end.
template <size_t N>
void equipmentJson(JsonText& j, const EquipmentIndex* equipment, const char (&head)[N], int no)
{
    // A missing index, a number not in the catalogue and an entry with an empty name all end in
    // the same output: name is null and the number is still given.
    const EquipRecord* entry = equipment ? equipment->Find(no) : nullptr;
    const QByteArrayView name = entry ? entry->NameBytes() : QByteArrayView();
    j.raw(head);
    j.raw("                \"name\": ");
    if (name.isEmpty()) j.raw("null");
    else j.latin1(name);
    j.raw(",\n                \"number\": ");
    j.number(no);
    j.raw("\n            },\n");
}

// One unit's members, each line written with the literal text around it.
void unitJson(JsonText& j, int slot, const TroupRecord& rec, const EquipmentIndex* equipment)
{
    // The keys run in alphabetical order, the order in which QJsonDocument writes an object; a new
    // member belongs at its sorted place.
    j.raw("            \"alive\": ");
    j.boolean(IsAlive(rec));
    j.raw(",\n            \"ammunition\": ");
    j.number(rec.Ammo());
    j.raw(",\n");
    // equipmentJson ends with a comma and a line end, so the next piece starts on a fresh line,
    // and such a member cannot come last in the object.
    equipmentJson(j, equipment, "            \"class\": {\n", rec.UnitClass());
    j.raw("            \"entrenchment\": ");
    j.number(rec.Entrenchment());
    j.raw(",\n            \"experience\": ");
    j.number(rec.Experience());
    j.raw(",\n            \"fuel\": ");
    j.number(rec.Fuel());
    j.raw(",\n            \"moved\": ");
    j.boolean(rec.Moved());
    j.raw(",\n            \"movement\": ");
    j.number(rec.Movement());
    j.raw(",\n            \"name\": ");
    j.latin1(rec.NameBytes());
    j.raw(",\n            \"side\": ");
    if (SideOfSlot(slot) == Side::Allied) j.raw("\"allied\"");
    else j.raw("\"axis\"");
    j.raw(",\n            \"slot\": ");
    j.number(slot);
    j.raw(",\n            \"strength\": ");
    j.number(rec.Strength());
    j.raw(",\n");
    equipmentJson(j, equipment, "            \"transport\": {\n", rec.Transport());
    j.raw("            \"x\": ");
    j.number(rec.XCoord());
    j.raw(",\n            \"y\": ");
    j.number(rec.YCoord());
    j.raw("\n        }");
}

} // namespace

void WriteUnitsJson(JsonText& j, const std::vector<std::pair<int, TroupRecord>>& units,
                    const EquipmentIndex* equipment)
{
    j.raw("    \"units\": [\n");
    bool first = true;
    for (const auto& [slot, rec] : units) {
        // The comma is written in front of each unit but the first, which leaves none after the
        // last. An empty list still closes as a valid array.
        j.raw(first ? "        {\n" : ",\n        {\n");
        first = false;
        unitJson(j, slot, rec, equipment);
    }
    j.raw(first ? "    ]" : "\n    ]");
}

// Leaves the object open and its last line unfinished, so the caller has to add the comma, the
// other members and the closing brace.
void WriteJsonHead(JsonText& j, const QString* equipmentPath, const QString& file)
{
    j.raw("{\n    \"equipment\": ");
    if (equipmentPath) j.string(*equipmentPath);
    else j.raw("null");
    j.raw(",\n    \"file\": ");
    j.string(file);
    j.raw(",\n    \"format\": ");
    j.number(kJsonFormat);
}

} // namespace tarvik::cli
