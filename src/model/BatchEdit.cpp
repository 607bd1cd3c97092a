// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BatchEdit.h"

#include "core/NearestWord.h"
#include "model/UnitColumns.h"

#include <algorithm>

namespace tarvik {

namespace {

// Turns FIELD=VALUE texts into settings and works out what they would do to a set of units.
// ParseBatchSettings checks the wording and limits without a document, MatchingSlots picks the
// slots, and PlanBatch applies the settings to copies of the records, looking equipment up in the
// document's catalogue. The document is only read. Parsing and planning each build their result in
// a local and hand it over at the end, so a refused call leaves the caller's output as it was.
Outcome refuse(const QString& text) { return Outcome(Failure::Kind::InvalidValue, text); }

// Each alias goes before its full name. The list serves both as candidates for a near miss and as
// the field list in the refusal.
QStringList settableNames()
{
    QStringList names;
    for (const UnitField& f : UnitFields()) {
        if (!f.settable) continue;
        if (f.alias) names << QLatin1String(f.alias);
        names << QLatin1String(f.name);
    }
    return names;
}

// These two fields hold entry numbers of the catalogue rather than amounts, so steps, max and cap
// are refused for them.
bool isEquipment(FieldId id) { return id == FieldId::Class || id == FieldId::Transport; }

// Takes unsigned ASCII digits only; the caller strips a sign first. Nine digits at most keep the
// result inside an int (999999999), so toInt cannot overflow.
std::optional<int> digits(const QString& text)
{
    if (text.isEmpty() || text.size() > 9) return std::nullopt;
    for (const QChar c : text)
        if (c < u'0' || c > u'9') return std::nullopt;
    return text.toInt();
}

// Fills `s` as it goes, so after a refusal it may hold a field and text already; the caller then
// drops it.
Outcome parseSetting(const QString& text, BatchSetting& s)
{
    // The first equals sign splits the text, so "x=1=2" has the value "1=2", which is refused
    // later as no number.
    const qsizetype eq = text.indexOf(u'=');
    if (eq < 0) return refuse(QStringLiteral("'%1' is not FIELD=VALUE").arg(text));
    const QString name = text.left(eq).trimmed();
    const QString value = text.mid(eq + 1).trimmed();
    const UnitField* field = FindSettableField(name);
    if (!field) {
        const QString nearest = NearestWord(name, settableNames());
        return refuse(QStringLiteral("unknown field '%1'").arg(name) +
                      (nearest.isEmpty() ? QStringLiteral(" (fields: %1)").arg(settableNames().join(QLatin1Char(' ')))
                                         : QStringLiteral(", did you mean %1?").arg(nearest)));
    }
    s.field = field->id;
    s.text = text;
    const QString lower = value.toLower();
    const QString what = QStringLiteral("%1: ").arg(text);
    // Moved is settled here and returns, so the number, step and cap rules below do not apply to
    // it.
    if (field->id == FieldId::Moved) {
        const std::optional<bool> moved = ParseYesNo(value);
        if (lower == QLatin1String("max")) {
            s.kind = BatchSetting::Kind::Max;
        } else if (!moved) {
            return refuse(what + QStringLiteral("moved is 0 or 1, no or yes"));
        } else {
            s.kind = BatchSetting::Kind::Value;
            s.amount = *moved ? 1 : 0;
        }
        return {};
    }
    // PlanBatch looks up the amount of every equipment setting as an entry number, so no kind but
    // Value may get through for class and transport.
    if (lower == QLatin1String("max") || lower == QLatin1String("cap") || value.startsWith(u'+') ||
        value.startsWith(u'-')) {
        if (isEquipment(field->id)) return refuse(what + QStringLiteral("%1 takes an equipment number").arg(QLatin1String(field->name)));
    }
    if (lower == QLatin1String("max")) {
        s.kind = BatchSetting::Kind::Max;
    } else if (lower == QLatin1String("cap")) {
        // PlanBatch relies on this check: it treats a cap on anything but fuel as one on
        // ammunition.
        if (field->id != FieldId::Fuel && field->id != FieldId::Ammunition)
            return refuse(what + QStringLiteral("cap is only for fuel and ammo"));
        s.kind = BatchSetting::Kind::Cap;
    } else if (value.startsWith(u'+') || value.startsWith(u'-')) {
        // The sign is cut off before the digits are read, so "-30" gives the amount -30 and "+-5"
        // is refused. The size of a step is not checked here, since PlanBatch clamps the sum.
        const std::optional<int> step = digits(value.mid(1));
        if (!step) return refuse(what + QStringLiteral("the value is a number, +N, -N, max or cap"));
        s.kind = BatchSetting::Kind::Add;
        s.amount = value.startsWith(u'-') ? -*step : *step;
    } else {
        const std::optional<int> number = digits(value);
        if (!number) return refuse(what + QStringLiteral("the value is a number, +N, -N, max or cap"));
        if (!WithinLimits(field->id, *number)) {
            if (isEquipment(field->id))
                return refuse(what + QStringLiteral("the equipment file has no entry %1").arg(*number));
            return refuse(what + RangeMessage(field->id));
        }
        s.kind = BatchSetting::Kind::Value;
        s.amount = *number;
    }
    return {};
}

} // namespace

Outcome ParseBatchSettings(const QStringList& texts, std::vector<BatchSetting>& settings)
{
    std::vector<BatchSetting> parsed;
    for (const QString& text : texts) {
        BatchSetting s;
        if (Outcome o = parseSetting(text, s); o.failed()) return o;
        // Compares the field, not the spelling, so "str=5" with "strength=max" counts as given
        // twice.
        for (const BatchSetting& p : parsed)
            if (p.field == s.field)
                return refuse(QStringLiteral("%1 is given twice").arg(QLatin1String(FieldOf(s.field).name)));
        parsed.push_back(s);
    }
    if (parsed.empty()) return refuse(QStringLiteral("give at least one FIELD=VALUE"));
    settings = std::move(parsed);
    return {};
}

std::vector<qint16> MatchingSlots(const EditDocument& doc, const UnitFilter& filter)
{
    const EquipmentIndex equipment(doc.Equipment());
    std::vector<qint16> unitSlots;
    // Slots count from 1 and the unit table from 0: slot 1 is At(0).
    for (const qint16 slot : ListedSlots(doc))
        if (filter.Matches(doc.Units().At(slot - 1).rec, slot, equipment)) unitSlots.push_back(slot);
    return unitSlots;
}

Outcome PlanBatch(const EditDocument& doc, const std::vector<qint16>& unitSlots,
                  const std::vector<BatchSetting>& settings, UnitPlan& plan)
{
    const EquipmentIndex equipment(doc.Equipment());
    // Checked before any unit is looked at, so an unknown entry is refused even when `unitSlots`
    // is empty.
    for (const BatchSetting& s : settings)
        if (isEquipment(s.field) && !equipment.Find(s.amount))
            return refuse(QStringLiteral("%1: the equipment file has no entry %2").arg(s.text).arg(s.amount));

    UnitPlan result;
    result.units.reserve(unitSlots.size());
    for (const qint16 slot : unitSlots) {
        const TroupRecord before = doc.Unit(slot);
        TroupRecord after = before;
        for (const BatchSetting& s : settings) {
            const UnitField& f = FieldOf(s.field);
            // Read from `after`, so each setting sees what the earlier ones stored.
            const int now = FieldValue(after, s.field);
            int value = now;
            switch (s.kind) {
            case BatchSetting::Kind::Value: value = s.amount; break;
            case BatchSetting::Kind::Max: value = f.max; break;
            case BatchSetting::Kind::Add: {
                // Added in 64 bits so that a large step cannot overflow. With limits 0 to 15, 12
                // and +5 give 17, clamped to 15. A stored 20 and +5 also clamp to 15, but that is
                // below 20, so 20 stays and is noted as held.
                const qint64 sum = qint64(now) + s.amount;
                value = int(std::clamp<qint64>(sum, f.min, f.max));
                // A value stored outside the limits is not moved against the
                // step that was asked for.
                if ((s.amount > 0 && value < now) || (s.amount < 0 && value > now)) {
                    value = now;
                    result.held.push_back({slot, s.field, now, s.text});
                }
                break;
            }
            case BatchSetting::Kind::Cap: {
                // The class comes from `after`, so order counts: with "class=12 fuel=cap" the
                // capacity is that of class 12, while a cap given first is taken from the class
                // the unit had. One unit without a catalogue class refuses the whole plan.
                const EquipRecord* cls = equipment.Find(after.UnitClass());
                if (!cls)
                    return refuse(QStringLiteral("%1: the class of slot %2 \"%3\" (%4) is not in the equipment file")
                                      .arg(s.text)
                                      .arg(slot)
                                      .arg(before.Name())
                                      .arg(after.UnitClass()));
                value = s.field == FieldId::Fuel ? cls->FUEL() : cls->AMM();
                break;
            }
            }
            StoreField(after, s.field, value, equipment);
        }
        result.Add(slot, before, after);
    }
    plan = std::move(result);
    return {};
}

} // namespace tarvik
