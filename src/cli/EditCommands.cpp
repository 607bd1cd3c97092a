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
const QString kDryRun = QStringLiteral("dry-run");
const QString kJson = QStringLiteral("json");
const QString kNoBackup = QStringLiteral("no-backup");
const QString kEquipment = QStringLiteral("equipment");

QString rangeError(const QString& what, int min, int max, const QString& text)
{
    return QStringLiteral("%1 must be a whole number from %2 to %3, not \"%4\"").arg(what).arg(min).arg(max).arg(text);
}

int numberOption(const ParsedArgs& args, const QString& name, int min, int max)
{
    const QString text = args.value(name);
    const std::optional<int> v = ParseNumber(text, min, max);
    if (!v) fail(ExitUsageError, rangeError(QStringLiteral("--") + name, min, max, text));
    return *v;
}

QString movedError(const QString& what, const QString& text)
{
    return QStringLiteral("%1 is 0 or 1, no or yes, false or true, not \"%2\"").arg(what, text);
}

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
    std::vector<Assignment> assignments;
    bool needsEquipment = false;
    for (qsizetype i = 2; i < args.positional.size(); ++i) {
        const QString& word = args.positional[i];
        const qsizetype eq = word.indexOf(u'=');
        if (eq < 0) fail(ExitUsageError, QStringLiteral("expected FIELD=VALUE, not \"%1\"").arg(word));
        const QString name = word.left(eq);
        const UnitField* field = FindSettableField(name);
        if (!field) fail(ExitUsageError, QStringLiteral("unknown field \"%1\"").arg(name) + FieldHint(name));
        for (const Assignment& a : assignments)
            if (a.field == field)
                fail(ExitUsageError, QStringLiteral("%1 is given twice").arg(QLatin1String(field->name)));
        const QString text = word.mid(eq + 1);
        std::optional<int> value;
        if (field->id == FieldId::Moved) {
            if (const std::optional<bool> moved = ParseMoved(text)) value = *moved ? 1 : 0;
            else fail(ExitUsageError, movedError(QLatin1String(field->name), text));
        } else {
            value = ParseNumber(text, field->min, field->max);
        }
        if (!value) {
            if (field->id == FieldId::Class || field->id == FieldId::Transport)
                fail(ExitUsageError, QStringLiteral("%1 must be an equipment number, not \"%2\"")
                                         .arg(QLatin1String(field->name), text));
            fail(ExitUsageError, rangeError(QLatin1String(field->name), field->min, field->max, text));
        }
        if (field->id == FieldId::Class || field->id == FieldId::Transport) needsEquipment = true;
        assignments.push_back({field, text, *value});
    }

    Game game;
    LoadGame(args.positional[0], Purpose::Write, game);
    const int slot = ListedSlot(game, args.positional[1]);
    Equipment equipment;
    if (needsEquipment || args.has(kEquipment))
        LoadEquipment(console, args.value(kEquipment), needsEquipment, equipment);

    game.doc.Equipment() = equipment.list;
    for (const Assignment& a : assignments) {
        // The editor's rules: the limits were checked above; class and
        // transport must be entries of the catalogue, and a new class brings
        // its movement.
        if (const Outcome set = game.doc.SetField(qint16(slot), a.field->id, a.value); set.failed()) {
            if (a.field->id == FieldId::Class || a.field->id == FieldId::Transport)
                fail(ExitUsageError, QStringLiteral("%1 %2: %3 has no entry %2 (it has %4)")
                                         .arg(QLatin1String(a.field->name))
                                         .arg(a.value)
                                         .arg(equipment.path)
                                         .arg(equipment.list.Count()));
            fail(ExitUsageError, set.text());
        }
    }
    FinishEdit(console, game, finishOptions(args, &equipment));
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
    const int alliedValue = allied ? numberOption(args, QStringLiteral("allied"), 0, 65535) : 0;
    const int axisValue = axis ? numberOption(args, QStringLiteral("axis"), 0, 65535) : 0;

    Game game;
    LoadGame(args.positional[0], Purpose::Write, game);
    if (allied) game.doc.SetPrestige(Side::Allied, quint16(alliedValue));
    if (axis) game.doc.SetPrestige(Side::Axis, quint16(axisValue));
    FinishEdit(console, game, finishOptions(args));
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
struct MaxLimit {
    const char* key; // as the settings file names it
    FieldId field;
    int min;
    int max;
};
const MaxLimit kMaxLimits[] = {
    {"Exp", FieldId::Experience, 0, 599}, {"Str", FieldId::Strength, 0, 30}, {"Fuel", FieldId::Fuel, 0, 255},
    {"Ammo", FieldId::Ammunition, 0, 255}, {"Ent", FieldId::Entrenchment, 0, 8},
};

qint16 maxValueOf(const MaxValues& v, FieldId field)
{
    switch (field) {
    case FieldId::Experience: return v.Exp;
    case FieldId::Strength: return v.Str;
    case FieldId::Fuel: return v.Fuel;
    case FieldId::Ammunition: return v.Ammo;
    case FieldId::Entrenchment: return v.Ent;
    default: return 0;
    }
}

QString describeMaxValues(const MaxValues& v)
{
    QStringList parts;
    if (v.Relative) parts << QStringLiteral("strength from experience (relative)");
    else parts << QStringLiteral("experience %1, strength %2").arg(v.Exp).arg(v.Str);
    parts << QStringLiteral("fuel %1, ammunition %2, entrenchment %3").arg(v.Fuel).arg(v.Ammo).arg(v.Ent);
    parts << (v.Moved ? QStringLiteral("free to move (not moved)") : QStringLiteral("marked as moved"));
    return parts.join(QStringLiteral(", "));
}
} // namespace

void MaxCommand(const Console& console, const ParsedArgs& args)
{
    if (args.positional.size() != 1)
        fail(ExitUsageError, QStringLiteral("give one saved game: tarvik-cli max SAVE (--slot N | --side allied|axis)"));
    const bool bySlot = args.has(QStringLiteral("slot"));
    const bool bySide = args.has(QStringLiteral("side"));
    if (bySlot == bySide) fail(ExitUsageError, QStringLiteral("give either --slot N or --side allied|axis"));
    std::optional<Side> side;
    if (bySide) {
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
    MaxValues values = settings.MaxValues;
    const struct {
        const char* option;
        FieldId field;
        qint16 MaxValues::*member;
    } overrides[] = {
        {"exp", FieldId::Experience, &MaxValues::Exp}, {"str", FieldId::Strength, &MaxValues::Str},
        {"fuel", FieldId::Fuel, &MaxValues::Fuel},     {"ammo", FieldId::Ammunition, &MaxValues::Ammo},
        {"ent", FieldId::Entrenchment, &MaxValues::Ent},
    };
    for (const auto& o : overrides) {
        const QString name = QLatin1String(o.option);
        if (!args.has(name)) continue;
        int min = 0, max = 0;
        for (const MaxLimit& l : kMaxLimits)
            if (l.field == o.field) min = l.min, max = l.max;
        values.*o.member = qint16(numberOption(args, name, min, max));
    }
    if (args.has(QStringLiteral("moved"))) {
        const std::optional<bool> moved = ParseMoved(args.value(QStringLiteral("moved")));
        if (!moved) fail(ExitUsageError, movedError(QStringLiteral("--moved"), args.value(QStringLiteral("moved"))));
        values.Moved = !*moved; // Moved: leaves units free to move
    }
    if (relative) values.Relative = true;
    // Naming an experience or strength asks for them to be written.
    if (absolute || args.has(QStringLiteral("exp")) || args.has(QStringLiteral("str"))) values.Relative = false;

    Game game;
    LoadGame(args.positional[0], Purpose::Write, game);
    const int slot = bySlot ? ListedSlot(game, args.value(QStringLiteral("slot"))) : 0;
    if (!args.has(kJson)) console.out << "Max values: " << describeMaxValues(values) << '\n';

    // Values that only a hand-edited settings file can hold.
    QList<const MaxLimit*> outside;
    for (const MaxLimit& l : kMaxLimits) {
        if (values.Relative && (l.field == FieldId::Experience || l.field == FieldId::Strength)) continue;
        const int v = maxValueOf(values, l.field);
        if (v < l.min || v > l.max) outside << &l;
    }

    if (bySlot) {
        TroupRecord rec = game.unit(slot);
        std::vector<FieldOffer> refused;
        MaxUnitFields(rec, values, &refused);
        for (const FieldOffer& r : refused) {
            QString what;
            for (const UnitField& f : UnitFields())
                if (f.id == r.field) what = QLatin1String(f.name);
            console.warn(QStringLiteral("%1 %2 is outside the field's limits; the unit keeps its %1, as in the editor")
                             .arg(what).arg(r.value));
        }
        game.setUnit(slot, rec);
    } else {
        for (const MaxLimit* l : outside)
            console.warn(QStringLiteral("the settings' %1=%2 lies outside %3 to %4; Max all stores its low 8 bits, as in the editor")
                             .arg(QLatin1String(l->key))
                             .arg(maxValueOf(values, l->field))
                             .arg(l->min)
                             .arg(l->max));
        for (int slot = 1; slot <= game.slotCount(); ++slot) {
            TroupRecord rec = game.unit(slot);
            if (SideOfSlot(slot) != *side || !IsListed(rec)) continue;
            MaxUnitRecord(rec, values);
            game.setUnit(slot, rec);
        }
    }
    FinishEdit(console, game, finishOptions(args));
}

} // namespace tarvik::cli
