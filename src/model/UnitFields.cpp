// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/UnitFields.h"

#include <cstring>

namespace tarvik {

// Keeps one table of unit fields with their names, aliases, limits and settable flags, and finds,
// labels, reads and writes those fields on a record. Lookups by id or name walk that table, so a
// limit changed there also reaches WithinLimits and MaxUnitFields. Labels, reading and writing use
// switches over FieldId instead, so a new id needs a case in each of them as well as a table row.
// SetFieldValue tests no limits; MaxUnitFields calls WithinLimits before it stores an offer.
const std::vector<UnitField>& UnitFields()
{
    // Built on the first call and kept for the whole run, so the references and pointers that
    // FieldOf and FindSettableField hand out stay valid.
    static const std::vector<UnitField> fields = {
        {FieldId::Strength, "strength", "str", 0, 30, true},
        {FieldId::Experience, "experience", "exp", 0, 599, true},
        {FieldId::Entrenchment, "entrenchment", "ent", 0, 8, true},
        {FieldId::Fuel, "fuel", nullptr, 0, 255, true},
        {FieldId::Ammunition, "ammunition", "ammo", 0, 255, true},
        {FieldId::X, "x", nullptr, 0, 255, true},
        {FieldId::Y, "y", nullptr, 0, 255, true},
        {FieldId::Moved, "moved", nullptr, 0, 1, true},
        {FieldId::Class, "class", nullptr, 1, 32767, true},
        {FieldId::Transport, "transport", nullptr, 1, 32767, true},
        {FieldId::Movement, "movement", nullptr, 0, 255, false},
    };
    return fields;
}

QString FieldLabel(FieldId id)
{
    switch (id) {
    case FieldId::Strength: return QStringLiteral("Strength");
    case FieldId::Experience: return QStringLiteral("Experience");
    case FieldId::Entrenchment: return QStringLiteral("Entrench.");
    case FieldId::Fuel: return QStringLiteral("Fuel");
    case FieldId::Ammunition: return QStringLiteral("Ammo");
    case FieldId::X: return QStringLiteral("X-Coord.");
    case FieldId::Y: return QStringLiteral("Y-Coord.");
    case FieldId::Moved: return QStringLiteral("Moved");
    case FieldId::Class: return QStringLiteral("Class");
    case FieldId::Transport: return QStringLiteral("Transport");
    case FieldId::Movement: return QStringLiteral("Movement");
    }
    return QString();
}

const UnitField& FieldOf(FieldId id)
{
    for (const UnitField& f : UnitFields())
        if (f.id == id) return f;
    // An id without a table row gets the strength entry, and so strength's limits, because a
    // reference must name something.
    return UnitFields().front();
}

namespace {
char16_t unitOf(QChar c) { return c.unicode(); }
// A plain char may be signed; going through uchar turns the byte 0xE9 into 0xE9 and not 0xFFE9.
char16_t unitOf(char c) { return uchar(c); }
} // namespace

const UnitField* FindSettableField(QAnyStringView given)
{
    // Names and aliases are lower-case ASCII: an ASCII name matches one in
    // any case, letter by letter. Other names go through Unicode's case
    // folding, by which a few letters outside ASCII (the Kelvin sign, the
    // long s) match ASCII ones.
    char lower[16];
    qsizetype length = 0;
    bool ascii = true;
    // The view comes in its own encoding, so c may be a QChar or a char and unitOf picks the
    // overload. The first unit of 0x80 or more ends the scan.
    given.visit([&](auto view) {
        for (const auto c : view) {
            char16_t u = unitOf(c);
            if (u >= 0x80) {
                ascii = false;
                return;
            }
            if (u >= u'A' && u <= u'Z') u = char16_t(u + (u'a' - u'A'));
            // Characters that no longer fit are counted but not stored, so the buffer cannot
            // overflow and a long name is still known as long. A table name must stay under 16
            // characters to be found this way.
            if (length < qsizetype(sizeof lower)) lower[length] = char(u);
            ++length;
        }
    });
    if (ascii) {
        // Longer than every name: none.
        if (length >= qsizetype(sizeof lower)) return nullptr;
        // By length and bytes: a key may hold a NUL character.
        const auto is = [&](const char* word) {
            // The null test covers fields without an alias. Comparing lengths first keeps memcmp
            // within the word.
            return word && std::strlen(word) == size_t(length) && std::memcmp(lower, word, size_t(length)) == 0;
        };
        for (const UnitField& f : UnitFields())
            if (f.settable && (is(f.name) || is(f.alias))) return &f;
        return nullptr;
    }
    const QString name = given.toString();
    for (const UnitField& f : UnitFields()) {
        if (!f.settable) continue;
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return &f;
        if (f.alias && name.compare(QLatin1String(f.alias), Qt::CaseInsensitive) == 0) return &f;
    }
    return nullptr;
}

QStringList SettableFieldNames()
{
    QStringList names;
    for (const UnitField& f : UnitFields())
        if (f.settable) names << QLatin1String(f.name);
    return names;
}

int FieldValue(const TroupRecord& rec, FieldId id)
{
    switch (id) {
    case FieldId::Strength: return rec.Strength();
    case FieldId::Experience: return rec.Experience();
    case FieldId::Entrenchment: return rec.Entrenchment();
    case FieldId::Fuel: return rec.Fuel();
    case FieldId::Ammunition: return rec.Ammo();
    case FieldId::X: return rec.XCoord();
    case FieldId::Y: return rec.YCoord();
    // As 0 or 1, moved fits its table limits and compares like the numeric fields.
    case FieldId::Moved: return rec.Moved() ? 1 : 0;
    case FieldId::Class: return rec.UnitClass();
    case FieldId::Transport: return rec.Transport();
    case FieldId::Movement: return rec.Movement();
    }
    return 0;
}

void SetFieldValue(TroupRecord& rec, FieldId id, int value)
{
    switch (id) {
    case FieldId::Strength: rec.SetStrength(value); break;
    case FieldId::Experience: rec.SetExperience(value); break;
    case FieldId::Entrenchment: rec.SetEntrenchment(value); break;
    case FieldId::Fuel: rec.SetFuel(value); break;
    case FieldId::Ammunition: rec.SetAmmo(value); break;
    case FieldId::X: rec.SetXCoord(quint16(value)); break;
    case FieldId::Y: rec.SetYCoord(quint16(value)); break;
    case FieldId::Moved: rec.SetMoved(value != 0); break;
    case FieldId::Class: rec.SetUnitClass(quint16(value)); break;
    case FieldId::Transport: rec.SetTransport(quint16(value)); break;
    case FieldId::Movement: rec.SetMovement(quint16(value)); break;
    }
}

std::optional<int> ParseNumber(const QString& text, int min, int max)
{
    // Nine digits cannot overflow an int, while ten could. Leading zeros count towards the nine.
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    // Tested by hand because toInt would also take a sign or leading blanks.
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    const int v = text.toInt();
    if (v < min || v > max) return std::nullopt;
    return v;
}

std::vector<FieldOffer> MaxUnitOffers(int experience, const MaxValues& max)
{
    std::vector<FieldOffer> offers;
    if (max.Relative) {
        // Integer division drops the points: experience 345 offers strength 13 and 599 offers 15.
        offers.push_back({FieldId::Strength, experience / 100 + 10});
    } else {
        offers.push_back({FieldId::Experience, max.Exp});
        offers.push_back({FieldId::Strength, max.Str});
    }
    offers.push_back({FieldId::Fuel, max.Fuel});
    offers.push_back({FieldId::Entrenchment, max.Ent});
    offers.push_back({FieldId::Ammunition, max.Ammo});
    offers.push_back({FieldId::Moved, max.Moved ? 0 : 1});
    return offers;
}

void MaxUnitFields(TroupRecord& rec, const MaxValues& max, std::vector<FieldOffer>* refused)
{
    // Each offer is judged alone. With max.Str at 40 the strength is refused and stays as it was,
    // while the other offers are still stored if they fit.
    for (const FieldOffer& o : MaxUnitOffers(rec.Experience(), max)) {
        if (!WithinLimits(o.field, o.value)) {
            // The list may be null when the caller does not want it. Entries are appended, so
            // earlier ones stay.
            if (refused) refused->push_back(o);
            continue;
        }
        SetFieldValue(rec, o.field, o.value);
    }
}

} // namespace tarvik
