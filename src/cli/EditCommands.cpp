// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli set, prestige and max: change units and prestige in memory with
// the editor's rules, then save through the editor's save.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "model/UnitFields.h"
#include "model/UnitOps.h"
#include "settings/Settings.h"

#include <optional>

namespace tarvik::cli {

namespace {
// Turns the command line of three writing commands into changes on an EditDocument and hands the
// document to FinishEdit, which reports or saves them. Each command checks its options as far as
// it can before LoadGame, then checks what needs the loaded game, such as the slot, and edits only
// the copy in memory. A failure on the way therefore ends the command before anything is saved.
// The field table from UnitFields supplies names and limits to the parsing, the error texts and
// the help alike.
const QString kDryRun = QStringLiteral("dry-run");
const QString kJson = QStringLiteral("json");
const QString kNoBackup = QStringLiteral("no-backup");
const QString kEquipment = QStringLiteral("equipment");

// The user's text is filled in last, so a "%1" typed on the command line is printed as it stands
// and not taken for a placeholder of a later arg() call.
QString rangeError(const QString& what, int min, int max, const QString& text)
{
    return QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"").arg(what).arg(min).arg(max).arg(text);
}

int numberOption(const ParsedArgs& args, const QString& name, int min, int max)
{
    const QString text = args.value(name);
    const std::optional<int> v = ParseNumber(text, min, max);
    // fail() does not come back, which is what makes the dereference below valid; a text that is
    // no number and a number out of range both end here.
    if (!v) fail(ExitUsageError, rangeError(QStringLiteral("--") + name, min, max, text));
    return *v;
}

QString movedError(const QString& what, const QString& text)
{
    return QStringLiteral("%1 is 0 or 1, no or yes, false or true, not \"%2\"").arg(what, text);
}

// Commands that touch neither class nor transport leave `equipment` null. The pointer is only
// borrowed, so the catalogue must outlive the FinishEdit call.
FinishOptions finishOptions(const ParsedArgs& args, Equipment* equipment = nullptr)
{
    FinishOptions options;
    options.dryRun = args.has(kDryRun);
    options.json = args.has(kJson);
    options.noBackup = args.has(kNoBackup);
    options.equipment = equipment;
    return options;
}
} // namespace

// The options every writing command takes.
QList<OptionRule> WriteOptions() { return {{kDryRun, false}, {kJson, false}, {kNoBackup, false}}; }

// --- set ---------------------------------------------------------------------

QString FieldHint(const QString& name)
{
    // Aliases are candidates for the nearest match too, while the list handed over as the fallback
    // text comes from SettableFieldNames.
    QStringList names;
    for (const UnitField& f : UnitFields()) {
        if (!f.settable) continue;
        names << QLatin1String(f.name);
        if (f.alias) names << QLatin1String(f.alias);
    }
    return DidYouMean(name, names, QStringLiteral(" (fields: %1)").arg(SettableFieldNames().join(QStringLiteral(", "))));
}

QList<OptionRule> SetOptions() { return WriteOptions() << OptionRule{kEquipment, true}; }

void SetCommand(const Console& console, const ParsedArgs& args)
{
    if (args.positional.size() < 3)
        fail(ExitUsageError, QStringLiteral("give a saved game, a slot and at least one FIELD=VALUE"));

    struct Assignment {
        const UnitField* field;
        QString text;
        int value;
    };
    // All assignments are parsed before the game is opened, so a mistake in the last one is
    // reported without any earlier one having been applied.
    std::vector<Assignment> assignments;
    bool needsEquipment = false;
    for (qsizetype i = 2; i < args.positional.size(); ++i) {
        const QString& word = args.positional[i];
        // The first "=" splits the word: "fuel=10" gives eq = 4, the name "fuel" and the text
        // "10". Any further "=" stays in the value, where the parsing below has to deal with it.
        const qsizetype eq = word.indexOf(u'=');
        if (eq < 0) fail(ExitUsageError, QStringLiteral("expected FIELD=VALUE, not \"%1\"").arg(word));
        const QString name = word.left(eq);
        const UnitField* field = FindSettableField(name);
        if (!field) fail(ExitUsageError, QStringLiteral("unknown field \"%1\"").arg(name) + FieldHint(name));
        // Compares table entries, not the words typed, so two spellings that lead to the same
        // field count as a repeat.
        for (const Assignment& a : assignments)
            if (a.field == field)
                fail(ExitUsageError, QStringLiteral("%1 is given twice").arg(QLatin1String(field->name)));
        const QString text = word.mid(eq + 1);
        std::optional<int> value;
        // The moved flag takes words as well as digits, so it has its own parser and error; past
        // this branch its value is set to 1 or 0.
        if (field->id == FieldId::Moved) {
            if (const std::optional<bool> moved = ParseMoved(text)) value = *moved ? 1 : 0;
            else fail(ExitUsageError, movedError(QLatin1String(field->name), text));
        } else {
            value = ParseNumber(text, field->min, field->max);
        }
        if (!value) {
            // Which numbers are valid depends on the catalogue, so this message names no range.
            // Whether the entry exists is found out only when SetField runs below.
            if (field->id == FieldId::Class || field->id == FieldId::Transport)
                fail(ExitUsageError, QStringLiteral("%1 must be an equipment number, not \"%2\"")
                                         .arg(QLatin1String(field->name), text));
            fail(ExitUsageError, rangeError(QLatin1String(field->name), field->min, field->max, text));
        }
        // Makes the catalogue mandatory further down: without it the new number could not be
        // checked.
        if (field->id == FieldId::Class || field->id == FieldId::Transport) needsEquipment = true;
        assignments.push_back({field, text, *value});
    }

    EditDocument doc;
    LoadGame(args.positional[0], Purpose::Write, doc);
    const int slot = ListedSlot(doc, args.positional[1]);
    Equipment equipment;
    // With only --equipment given, the catalogue is loaded but not marked as required. With
    // neither reason to load it, `equipment` stays empty and its known() is false.
    if (needsEquipment || args.has(kEquipment))
        LoadEquipment(console, args.value(kEquipment), needsEquipment, equipment);

    // Must come before the loop, because SetField looks up class and transport numbers in the
    // document's own catalogue.
    doc.Equipment() = equipment.list;
    // Runs in the order typed, so a later assignment works on the unit as the earlier ones left
    // it.
    for (const Assignment& a : assignments) {
        // The editor's rules: the limits were checked above; class and
        // transport must be entries of the catalogue, and a new class brings
        // its movement.
        if (const Outcome set = doc.SetField(qint16(slot), a.field->id, a.value); set.failed()) {
            // A refused class or transport is told with the catalogue's path and entry count, so
            // the user can see which file was consulted; other refusals carry the document's own
            // text.
            if (a.field->id == FieldId::Class || a.field->id == FieldId::Transport)
                fail(ExitUsageError, QStringLiteral("%1 %2: %3 has no entry %2 (it has %4)")
                                         .arg(QLatin1String(a.field->name))
                                         .arg(a.value)
                                         .arg(equipment.path)
                                         .arg(equipment.list.Count()));
            fail(ExitUsageError, set.text());
        }
    }
    FinishEdit(console, doc, finishOptions(args, &equipment));
}

// --- prestige ----------------------------------------------------------------

QList<OptionRule> PrestigeOptions()
{
    return WriteOptions() << OptionRule{QStringLiteral("allied"), true} << OptionRule{QStringLiteral("axis"), true};
}

void PrestigeCommand(const Console& console, const ParsedArgs& args)
{
    if (args.positional.size() != 1)
        fail(ExitUsageError, QStringLiteral("give one saved game: tarvik-cli prestige SAVE [--allied N] [--axis N]"));
    const bool allied = args.has(QStringLiteral("allied"));
    const bool axis = args.has(QStringLiteral("axis"));
    if (!allied && !axis) fail(ExitUsageError, QStringLiteral("give --allied N, --axis N or both"));
    // The 0 for a side that was not named is never stored, since SetPrestige is called only under
    // the same flag. The upper limit 65535 is the largest quint16, so the casts below lose
    // nothing.
    const int alliedValue = allied ? numberOption(args, QStringLiteral("allied"), 0, 65535) : 0;
    const int axisValue = axis ? numberOption(args, QStringLiteral("axis"), 0, 65535) : 0;

    EditDocument doc;
    LoadGame(args.positional[0], Purpose::Write, doc);
    if (allied) doc.SetPrestige(Side::Allied, quint16(alliedValue));
    if (axis) doc.SetPrestige(Side::Axis, quint16(axisValue));
    FinishEdit(console, doc, finishOptions(args));
}

// --- max ---------------------------------------------------------------------

QList<OptionRule> MaxOptions()
{
    return WriteOptions() << QList<OptionRule>{
               {QStringLiteral("slot"), true},     {QStringLiteral("side"), true}, {QStringLiteral("relative"), false},
               {QStringLiteral("absolute"), false}, {QStringLiteral("exp"), true},  {QStringLiteral("str"), true},
               {QStringLiteral("fuel"), true},     {QStringLiteral("ammo"), true}, {QStringLiteral("ent"), true},
               {QStringLiteral("moved"), true}};
}

namespace {
// The Max values the command line can override: the option, the field whose
// limits it has, the settings file's key and the value in MaxValues.
struct MaxOverride {
    const char* option;
    FieldId field;
    const char* key;
    qint16 MaxValues::*member;
};
// One row serves the help, the overriding of settings and the range warning of a whole side. A new
// row also needs its option in MaxOptions, or the command line would not list it as accepted. The
// order here is the order of the help lines.
const MaxOverride kMaxOverrides[] = {
    {"exp", FieldId::Experience, "Exp", &MaxValues::Exp}, {"str", FieldId::Strength, "Str", &MaxValues::Str},
    {"fuel", FieldId::Fuel, "Fuel", &MaxValues::Fuel},     {"ammo", FieldId::Ammunition, "Ammo", &MaxValues::Ammo},
    {"ent", FieldId::Entrenchment, "Ent", &MaxValues::Ent},
};

// The left column is padded to 20 characters, so the text starts after 24: "--exp N" has 7
// characters and gets 13 spaces. A longer name is not cut but pushes its text to the right. An
// empty `left` makes a continuation line under the text above.
QString helpLine(const QString& left, const QString& text)
{
    return QStringLiteral("  ") + left.leftJustified(20) + QStringLiteral("  ") + text + QLatin1Char('\n');
}

QString limitsText(const UnitField& f) { return QStringLiteral("%1 to %2").arg(f.min).arg(f.max); }

QString describeMaxValues(const MaxValues& v)
{
    QStringList parts;
    // In relative mode the stored experience and strength numbers are not used as targets, so they
    // are left out of the line.
    if (v.Relative) parts << QStringLiteral("strength from experience (relative)");
    else parts << QStringLiteral("experience %1, strength %2").arg(v.Exp).arg(v.Str);
    parts << QStringLiteral("fuel %1, ammunition %2, entrenchment %3").arg(v.Fuel).arg(v.Ammo).arg(v.Ent);
    parts << (v.Moved ? QStringLiteral("free to move (not moved)") : QStringLiteral("marked as moved"));
    return parts.join(QStringLiteral(", "));
}
} // namespace

QString SetFieldHelp()
{
    QString text;
    const std::vector<UnitField>& fields = UnitFields();
    // The index is advanced inside the loop body as well, when fields are merged into one line; a
    // range-based loop could not skip them.
    for (size_t i = 0; i < fields.size(); ++i) {
        const UnitField& f = fields[i];
        if (!f.settable) continue;
        QString name = QLatin1String(f.name);
        if (f.alias) name += QStringLiteral(" (%1)").arg(QLatin1String(f.alias));
        switch (f.id) {
        case FieldId::Moved: text += helpLine(name, QStringLiteral("0/1, no/yes, false/true")); break;
        case FieldId::Class:
            text += helpLine(name, QStringLiteral("an equipment number; the unit's movement becomes the"));
            text += helpLine(QString(), QStringLiteral("class's movement (MVT), as the editor's chooser does"));
            break;
        case FieldId::Transport: text += helpLine(name, QStringLiteral("an equipment number")); break;
        default:
            // Neighbours with the same limits share a line ("x, y").
            while (i + 1 < fields.size() && fields[i + 1].settable && !fields[i + 1].alias && !f.alias &&
                   fields[i + 1].min == f.min && fields[i + 1].max == f.max && fields[i + 1].id != FieldId::Moved) {
                // Pre-increment moves on to the neighbour just accepted, so the outer loop
                // continues after it. Three fields in a row with equal limits and no alias become
                // "x, y, z"; a field that is not settable or has an alias ends the run.
                name += QStringLiteral(", ") + QLatin1String(fields[++i].name);
            }
            text += helpLine(name, limitsText(f));
        }
    }
    return text;
}

QString MaxValueHelp()
{
    QString text;
    for (const MaxOverride& o : kMaxOverrides) {
        const UnitField& f = FieldOf(o.field);
        // Must name the same two fields that switch Relative off in MaxCommand, or the help would
        // promise something else.
        const bool absolute = o.field == FieldId::Experience || o.field == FieldId::Strength;
        text += helpLine(QStringLiteral("--%1 N").arg(QLatin1String(o.option)),
                         QStringLiteral("%1, %2").arg(QLatin1String(f.name), limitsText(f)) +
                             (absolute ? QStringLiteral(" (implies --absolute)") : QString()));
    }
    return text;
}

void MaxCommand(const Console& console, const ParsedArgs& args)
{
    if (args.positional.size() != 1)
        fail(ExitUsageError, QStringLiteral("give one saved game: tarvik-cli max SAVE (--slot N | --side allied|axis)"));
    const bool bySlot = args.has(QStringLiteral("slot"));
    const bool bySide = args.has(QStringLiteral("side"));
    // Equal flags mean that both or neither were given, so this one test rejects both cases. After
    // it, `side` holds a value exactly when bySlot is false.
    if (bySlot == bySide) fail(ExitUsageError, QStringLiteral("give either --slot N or --side allied|axis"));
    std::optional<Side> side;
    if (bySide) {
        // Matching ignores case, so "AXIS" works; the error quotes the text as typed.
        const QString s = args.value(QStringLiteral("side")).toLower();
        if (s == QLatin1String("allied")) side = Side::Allied;
        else if (s == QLatin1String("axis")) side = Side::Axis;
        else fail(ExitUsageError, QStringLiteral("--side is allied or axis, not \"%1\"").arg(args.value(QStringLiteral("side"))) +
                                      DidYouMean(s, {QStringLiteral("allied"), QStringLiteral("axis")}));
    }
    const bool relative = args.has(QStringLiteral("relative"));
    const bool absolute = args.has(QStringLiteral("absolute"));
    if (relative && absolute) fail(ExitUsageError, QStringLiteral("give --relative or --absolute, not both"));
    for (const char* key : {"exp", "str"})
        if (relative && args.has(QLatin1String(key)))
            fail(ExitUsageError, QStringLiteral("--%1 is not used with --relative, which sets strength from experience").arg(QLatin1String(key)));

    // The editor's Max values, then what the command line overrides.
    TSettings settings;
    bool loadFailed = true;
    settings.ReadSettings(loadFailed);
    // A copy: the overrides below apply to this run and leave the settings object alone.
    MaxValues values = settings.MaxValues;
    for (const MaxOverride& o : kMaxOverrides) {
        const QString name = QLatin1String(o.option);
        if (!args.has(name)) continue;
        const UnitField& f = FieldOf(o.field);
        // The limits are those of the field itself, so a number from the command line cannot cause
        // the out-of-range warnings further down; only values from the settings can.
        values.*o.member = qint16(numberOption(args, name, f.min, f.max));
    }
    if (args.has(QStringLiteral("moved"))) {
        const std::optional<bool> moved = ParseMoved(args.value(QStringLiteral("moved")));
        if (!moved) fail(ExitUsageError, movedError(QStringLiteral("--moved"), args.value(QStringLiteral("moved"))));
        // The sense is inverted: "--moved no" parses to false and stores true, which
        // describeMaxValues prints as "free to move (not moved)".
        values.Moved = !*moved; // Moved: leaves units free to move
    }
    if (relative) values.Relative = true;
    // Naming an experience or strength asks for them to be written.
    if (absolute || args.has(QStringLiteral("exp")) || args.has(QStringLiteral("str"))) values.Relative = false;

    EditDocument doc;
    LoadGame(args.positional[0], Purpose::Write, doc);
    const int slot = bySlot ? ListedSlot(doc, args.value(QStringLiteral("slot"))) : 0;
    // With --json this line is held back, as it would break the JSON text for a program reading
    // the output.
    if (!args.has(kJson)) console.out << "Max values: " << describeMaxValues(values) << '\n';

    if (bySlot) {
        // Works on a copy of the record; the document learns of the change only through SetUnit,
        // after the warnings.
        TroupRecord rec = doc.Unit(qint16(slot));
        std::vector<FieldOffer> refused;
        MaxUnitFields(rec, values, &refused);
        for (const FieldOffer& r : refused)
            console.warn(QStringLiteral("%1 %2 is outside the field's limits; the unit keeps its %1, as in the editor")
                             .arg(QLatin1String(FieldOf(r.field).name))
                             .arg(r.value));
        doc.SetUnit(qint16(slot), rec);
    } else {
        // Values that only a hand-edited settings file can hold.
        for (const MaxOverride& o : kMaxOverrides) {
            // Experience and strength numbers are not what relative mode writes, so a bad one in
            // the settings needs no warning then.
            if (values.Relative && (o.field == FieldId::Experience || o.field == FieldId::Strength)) continue;
            const UnitField& f = FieldOf(o.field);
            const int v = values.*o.member;
            // By the rule in the warning, a setting of 300 would end up as 300 - 256 = 44. A
            // single slot behaves differently: there the refused field keeps its old value.
            if (v < f.min || v > f.max)
                console.warn(
                    QStringLiteral("the settings' %1=%2 lies outside %3 to %4; Max all stores its low 8 bits, as in the editor")
                        .arg(QLatin1String(o.key))
                        .arg(v)
                        .arg(f.min)
                        .arg(f.max));
        }
        // Max all of the editor's document, on every listed unit of the side.
        std::vector<qint16> unitSlots;
        // Slots count from 1, so the last one equals Count(). Slots without a listed unit are
        // passed over, and a side with none gives MaxAll an empty list.
        for (qint16 s = 1; s <= doc.Units().Count(); ++s)
            if (SideOfSlot(s) == *side && IsListed(doc.Unit(s))) unitSlots.push_back(s);
        doc.MaxAll(unitSlots, values);
    }
    FinishEdit(console, doc, finishOptions(args));
}

} // namespace tarvik::cli
