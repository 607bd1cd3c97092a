/*
 * Describes the numeric values of a unit in one table and gives uniform access to them by FieldId.
 * A name from the command line is matched against that table, and its limits then bound the number
 * parsed from text. Reading and storing go through two switches over the same ids, and the store
 * itself checks no limits. The change to maximum values works on a record directly and tests each
 * number against the table before storing it.
 */
#include "cli/UnitFields.h"

namespace tarvik::cli {

// The table is built on the first call and lives until the program ends, so pointers and
// references to its rows stay valid for callers.
const std::vector<UnitField>& UnitFields()
{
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

const UnitField* FindSettableField(const QString& name)
{
    for (const UnitField& f : UnitFields()) {
        if (!f.settable) continue;
        if (name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) return &f;
        // The alias may be nullptr, so it is tested before the comparison. "EXP" matches
        // experience this way.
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
    case FieldId::Moved: return rec.Moved() ? 1 : 0;
    case FieldId::Class: return rec.UnitClass();
    case FieldId::Transport: return rec.Transport();
    case FieldId::Movement: return rec.Movement();
    }
    // Reached just for a value outside the enumeration. Without a default label, compilers can
    // warn when a new FieldId has no case.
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
    // The cast keeps 16 bits, so 65536 would be stored as 0; callers have to check the range
    // first, as offer() does.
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
    // Nine digits reach at most 999999999, which fits an int, so toInt() cannot overflow.
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    const int v = text.toInt();
    if (v < min || v > max) return std::nullopt;
    return v;
}

namespace {
const UnitField& fieldOf(FieldId id)
{
    for (const UnitField& f : UnitFields())
        if (f.id == id) return f;
    return UnitFields().front();
}

// The main window's field rule: a value outside the limits is refused and
// the field keeps what it holds.
void offer(TroupRecord& rec, FieldId id, int value, std::vector<RefusedMaxValue>* refused)
{
    const UnitField& f = fieldOf(id);
    if (value < f.min || value > f.max) {
        if (refused) refused->push_back({id, value});
        return;
    }
    SetFieldValue(rec, id, value);
}
} // namespace

void MaxUnitFields(TroupRecord& rec, const MaxValues& max, std::vector<RefusedMaxValue>* refused)
{
    if (max.Relative) {
        // Integer division drops the remainder: experience 450 gives 4 + 10 = 14, and the highest
        // allowed, 599, gives 15.
        offer(rec, FieldId::Strength, rec.Experience() / 100 + 10, refused);
    } else {
        offer(rec, FieldId::Experience, max.Exp, refused);
        offer(rec, FieldId::Strength, max.Str, refused);
    }
    offer(rec, FieldId::Fuel, max.Fuel, refused);
    offer(rec, FieldId::Entrenchment, max.Ent, refused);
    offer(rec, FieldId::Ammunition, max.Ammo, refused);
    rec.SetMoved(!max.Moved);
}

} // namespace tarvik::cli
