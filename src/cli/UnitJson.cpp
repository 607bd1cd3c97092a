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
    // A name's bytes (code page 1252); printable ASCII needs no QString.
    const size_t from = text_.size();
    text_.push_back('"');
    for (const char c : bytes) {
        if (c < 0x20 || c >= 0x7F) {
            text_.resize(from);
            string(DecodeName(bytes));
            return;
        }
        if (c == '"' || c == '\\') text_.push_back('\\');
        text_.push_back(c);
    }
    text_.push_back('"');
}

void JsonText::key(const char* indent, const char* name)
{
    const size_t i = std::strlen(indent), n = std::strlen(name);
    const size_t at = text_.size();
    text_.resize(at + i + n + 4);
    char* p = text_.data() + at;
    std::memcpy(p, indent, i);
    p[i] = '"';
    std::memcpy(p + i + 1, name, n);
    std::memcpy(p + i + 1 + n, "\": ", 3);
}

namespace {

constexpr const char* In = "            ";

void equipmentJson(JsonText& j, const EquipmentIndex* equipment, const char* key, int no)
{
    const EquipRecord* entry = equipment ? equipment->Find(no) : nullptr;
    const QByteArrayView name = entry ? entry->NameBytes() : QByteArrayView();
    j.key(In, key);
    j.raw("{\n                \"name\": ");
    if (name.isEmpty()) j.raw("null");
    else j.latin1(name);
    j.raw(",\n                \"number\": ");
    j.number(no);
    j.raw("\n            },\n");
}

void unitJson(JsonText& j, int slot, const TroupRecord& rec, const EquipmentIndex* equipment)
{
    j.key(In, "alive");
    j.boolean(IsAlive(rec));
    j.raw(",\n");
    j.key(In, "ammunition");
    j.number(rec.Ammo());
    j.raw(",\n");
    equipmentJson(j, equipment, "class", rec.UnitClass());
    j.key(In, "entrenchment");
    j.number(rec.Entrenchment());
    j.raw(",\n");
    j.key(In, "experience");
    j.number(rec.Experience());
    j.raw(",\n");
    j.key(In, "fuel");
    j.number(rec.Fuel());
    j.raw(",\n");
    j.key(In, "moved");
    j.boolean(rec.Moved());
    j.raw(",\n");
    j.key(In, "movement");
    j.number(rec.Movement());
    j.raw(",\n");
    j.key(In, "name");
    j.latin1(rec.NameBytes());
    j.raw(",\n");
    j.key(In, "side");
    j.string(SideKey(SideOfSlot(slot)));
    j.raw(",\n");
    j.key(In, "slot");
    j.number(slot);
    j.raw(",\n");
    j.key(In, "strength");
    j.number(rec.Strength());
    j.raw(",\n");
    equipmentJson(j, equipment, "transport", rec.Transport());
    j.key(In, "x");
    j.number(rec.XCoord());
    j.raw(",\n");
    j.key(In, "y");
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
        j.raw(first ? "        {\n" : ",\n        {\n");
        first = false;
        unitJson(j, slot, rec, equipment);
    }
    j.raw(first ? "    ]" : "\n    ]");
}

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
