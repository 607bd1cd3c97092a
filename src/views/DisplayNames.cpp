// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/DisplayNames.h"

#include "model/Scenarios.h"

#include <QCoreApplication>

namespace tarvik {

namespace {
// Turns the English names and values of the model into text in the player's language. Fixed names
// go through shown(), which looks the English text up in one translation context, while whole
// sentences call translate() where they stand and then fill in numbers and names. Functions for a
// difference, a finding or a table cell choose the words by its kind and reuse the simpler name
// functions. Nothing is stored between calls, so each result depends on the arguments and the
// translators installed at that moment.
constexpr const char* kContext = "tarvik::DisplayNames";

// The model's names that the windows show, marked for translation here:
// they are looked up by the English text the model holds.
[[maybe_unused]] constexpr const char* kNames[] = {
    // sides, yes and no, grades
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Allied"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Axis"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "yes"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "no"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "invalid"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "suspicious"),
    // the fields' labels and the columns' headers
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Side"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Slot"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Name"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Class"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Transport"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Class No."),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Transport No."),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Strength"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Experience"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Entrench."),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Fuel"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Ammo"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "X-Coord."),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Y-Coord."),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Moved"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Movement"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "Dead"),
    // the fields by their own names
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "strength"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "experience"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "entrenchment"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "fuel"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "ammunition"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "x"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "y"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "moved"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "class"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "transport"),
    QT_TRANSLATE_NOOP("tarvik::DisplayNames", "movement"),
};

// The lookup key is known only at run time, so the tool that collects texts cannot find it here; a
// name passed in needs its entry in kNames. Without a translation Qt gives back the English text
// itself.
QString shown(const char* english) { return QCoreApplication::translate(kContext, english); }
// The temporary UTF-8 bytes live until the end of the full expression, long enough for translate()
// to build its own QString from them.
QString shown(const QString& english) { return QCoreApplication::translate(kContext, english.toUtf8().constData()); }
} // namespace

// Two-way choice: whatever is not Allied reads as Axis.
QString SideName(Side side) { return side == Side::Allied ? shown("Allied") : shown("Axis"); }

QString SideNameOfSlot(int slot) { return SideName(SideOfSlot(slot)); }

QString FieldDisplayLabel(FieldId id) { return shown(FieldLabel(id)); }

// A field's name and its label are separate keys: "strength" and "Strength" each need their own
// entry, and translating one leaves the other in English.
QString FieldDisplayName(FieldId id) { return shown(FieldOf(id).name); }

QString ColumnHeader(const UnitColumnInfo& column) { return shown(column.header); }

QString YesNoName(bool value) { return value ? shown("yes") : shown("no"); }

QString GradeDisplayName(Grade grade) { return shown(GradeName(grade)); }

// The kind alone picks the words, except for Value, which also looks at the field, and the two
// byte kinds, which look at the count in newValue.
QString DifferenceWhat(const Difference& d)
{
    switch (d.kind) {
    case DiffKind::Prestige: return QCoreApplication::translate("tarvik::DisplayNames", "prestige");
    case DiffKind::Appeared: return QCoreApplication::translate("tarvik::DisplayNames", "appears");
    case DiffKind::Gone: return QCoreApplication::translate("tarvik::DisplayNames", "gone");
    case DiffKind::Renamed: return QCoreApplication::translate("tarvik::DisplayNames", "name");
    case DiffKind::Killed: return QCoreApplication::translate("tarvik::DisplayNames", "killed");
    case DiffKind::Revived: return QCoreApplication::translate("tarvik::DisplayNames", "revived");
    // The third argument is a disambiguation: it keeps this "moved" apart from the field name
    // "moved" in kNames, so a language may use two different words.
    case DiffKind::Position: return QCoreApplication::translate("tarvik::DisplayNames", "moved", "moved from hex to hex");
    case DiffKind::MovedFlag: return QCoreApplication::translate("tarvik::DisplayNames", "moved flag");
    case DiffKind::Class: return shown("class");
    case DiffKind::Transport: return shown("transport");
    // The field is optional and is tested before it is dereferenced; a value without one shows the
    // model's own text untranslated.
    case DiffKind::Value: return d.field ? FieldDisplayName(*d.field) : d.what;
    case DiffKind::OtherUnitBytes:
        // newValue holds a count of bytes here, not a field's value. A count of 1 takes the
        // singular sentence, while 3 gives "3 bytes not shown differ".
        return d.newValue == 1 ? QCoreApplication::translate("tarvik::DisplayNames", "1 byte not shown differs")
                               : QCoreApplication::translate("tarvik::DisplayNames", "%1 bytes not shown differ").arg(d.newValue);
    case DiffKind::OtherFileBytes:
        return d.newValue == 1
                   ? QCoreApplication::translate("tarvik::DisplayNames", "1 byte outside the units and prestige differs")
                   : QCoreApplication::translate("tarvik::DisplayNames", "%1 bytes outside the units and prestige differ")
                         .arg(d.newValue);
    }
    // Reached only by a kind that no case above lists, which then shows the model's text. Leaving
    // out a default lets the compiler warn when a new kind is added.
    return d.what;
}

namespace {
// A class or transport that the catalogue lacks is named in the player's
// language; a catalogue entry is shown by its number and name as read.
QString equipmentShown(const Difference& d, const QString& text, int no)
{
    // Other kinds keep their text even if it happens to have the same wording, for instance a
    // unit's name.
    if (d.kind != DiffKind::Class && d.kind != DiffKind::Transport) return text;
    // Rebuilds the English wording with the same number and compares it whole. With no = 412, "412
    // (not in the catalogue)" matches and is translated; "412 Truck" does not and is returned as
    // it is. The wording must stay identical to the model's, or the match fails and English is
    // shown.
    if (text != QStringLiteral("%1 (not in the catalogue)").arg(no)) return text;
    return QCoreApplication::translate("tarvik::DisplayNames", "%1 (not in the catalogue)").arg(no);
}
} // namespace

QString DifferenceOld(const Difference& d)
{
    // The moved flag is read from the number, where any nonzero value means yes; the other kinds
    // use the text stored in the difference.
    return d.kind == DiffKind::MovedFlag ? YesNoName(d.oldValue != 0) : equipmentShown(d, d.oldText, d.oldValue);
}

QString DifferenceNew(const Difference& d)
{
    return d.kind == DiffKind::MovedFlag ? YesNoName(d.newValue != 0) : equipmentShown(d, d.newText, d.newValue);
}

QString ScenarioWarningText(const SaveComparison& comparison)
{
    // An empty result means there is nothing to warn about.
    if (comparison.SameScenario()) return QString();
    // Gives number and name, as in "7 Name"; the name goes in last, so a % in it is not taken for
    // a marker still to be filled.
    auto name = [](int s) { return QStringLiteral("%1 %2").arg(s).arg(ScenarioName(s)); };
    // The two-string form of arg() fills both markers in one pass, so a "%2" inside the first
    // scenario's name would stay as text.
    return QCoreApplication::translate("tarvik::DisplayNames",
                                       "The saved games are of different scenarios (%1, %2); their units are "
                                       "compared by slot.")
        .arg(name(comparison.firstScenario), name(comparison.secondScenario));
}

// The numbers come from the finding, but the class named in the capacity messages comes from rec.
// Both must belong to the same unit state, or the sentence pairs a limit with the wrong class.
QString FindingDisplayText(const Finding& f, const TroupRecord& rec, const EquipmentIndex& equipment)
{
    const auto entry = [&equipment](int no) { return QStringLiteral("%1 %2").arg(no).arg(equipment.Name(no)); };
    // For the three capacity and movement findings the suggested value is the catalogue's limit.
    // Ammunition found at 12 with 10 suggested reads "ammunition 12 is above the AMM 10 of ...". A
    // missing suggestion prints as 0.
    const int capacity = f.suggested.value_or(0);
    switch (f.kind) {
    case FindingKind::UnknownClass:
        return QCoreApplication::translate("tarvik::DisplayNames", "class %1 is not in the catalogue").arg(f.found);
    case FindingKind::UnknownTransport:
        return QCoreApplication::translate("tarvik::DisplayNames", "transport %1 is not in the catalogue").arg(f.found);
    case FindingKind::NotATransport: {
        const EquipRecord* transport = equipment.Find(f.found);
        // A type without a name is shown by its number instead, and a record that Find() does not
        // return counts as type 0.
        const QString type = equipment.TypeName(f.found);
        return QCoreApplication::translate("tarvik::DisplayNames", "transport %1 is of type %2, not a transport")
            .arg(entry(f.found),
                 type.isEmpty() ? QStringLiteral("type %1").arg(transport ? transport->UnitType() : 0) : type);
    }
    case FindingKind::OutOfRange: {
        // The limits are read from the field's own description, so the message follows any change
        // made to min or max there.
        const UnitField& field = FieldOf(f.field);
        return QCoreApplication::translate("tarvik::DisplayNames", "%1 %2 is outside its range %3–%4")
            .arg(FieldDisplayName(f.field))
            .arg(f.found)
            .arg(field.min)
            .arg(field.max);
    }
    case FindingKind::MovementDiffers:
        // The catalogue entry is filled in after the numbers, because a chained arg() scans the
        // text already inserted: a "%2" in a class name would otherwise be replaced. The two
        // capacity messages below keep the same order.
        return QCoreApplication::translate("tarvik::DisplayNames", "movement %1 is not the MVT %2 of %3")
            .arg(f.found)
            .arg(capacity)
            .arg(entry(rec.UnitClass()));
    case FindingKind::FuelAboveCapacity:
        return QCoreApplication::translate("tarvik::DisplayNames", "fuel %1 is above the FUEL %2 of %3")
            .arg(f.found)
            .arg(capacity)
            .arg(entry(rec.UnitClass()));
    case FindingKind::AmmoAboveCapacity:
        return QCoreApplication::translate("tarvik::DisplayNames", "ammunition %1 is above the AMM %2 of %3")
            .arg(f.found)
            .arg(capacity)
            .arg(entry(rec.UnitClass()));
    }
    // Only a kind without a case comes here and keeps the text of the finding.
    return f.text;
}

// The side follows from the slot, not from the record, so slot must be the one rec was read from.
QString CellDisplayText(UnitColumn column, const TroupRecord& rec, int slot, const EquipmentIndex& equipment)
{
    switch (column) {
    case UnitColumn::Side: return SideNameOfSlot(slot);
    case UnitColumn::Moved: return YesNoName(rec.Moved());
    // Dead is not read from a flag: a unit counts as dead exactly when its strength is 0.
    case UnitColumn::Dead: return YesNoName(rec.Strength() == 0);
    default: return CellText(column, rec, slot, equipment);
    }
}

} // namespace tarvik
