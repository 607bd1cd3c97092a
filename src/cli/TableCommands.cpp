// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli export, import and batch: the units table's CSV files and its
// batch edit, on the same model code as the editor's windows. import and
// batch work out every change first and refuse the whole input at its first
// problem; nothing is written then.
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "cli/UnitJson.h"
#include "model/BatchEdit.h"
#include "model/UnitColumns.h"
#include "model/UnitTableText.h"
#include "core/NativePath.h"
#include "model/SaveGame.h"

#include <QFile>

#include <filesystem>

namespace tarvik::cli {

namespace {
// Shared by the option rules and the lookups of all three commands, so that the spelling declared
// and the spelling read cannot drift apart.
const QString kEquipment = QStringLiteral("equipment");

// A refusal of the input (not of the command line): exit code 2, no hint.
[[noreturn]] void refuse(const QString& text) { throw CliError{ExitUsageError, text, false}; }

// Gathers the switches that import and batch hand to FinishEdit. The equipment pointer is stored,
// not the object, so the caller's Equipment must outlive the options; both callers keep it as a
// local until FinishEdit returns.
FinishOptions finishOptions(const ParsedArgs& args, Equipment* equipment)
{
    FinishOptions options;
    options.dryRun = args.has(QStringLiteral("dry-run"));
    options.json = args.has(QStringLiteral("json"));
    options.noBackup = args.has(QStringLiteral("no-backup"));
    options.equipment = equipment;
    return options;
}

// The units as show --json gives them, so that apply takes them back.
QByteArray unitsJson(const EditDocument& doc, const Equipment& equipment)
{
    // The index is built from the document's own catalogue, so ExportCommand must have copied the
    // loaded list into doc before calling this; otherwise the names would be looked up in whatever
    // doc held before.
    const EquipmentIndex index(doc.Equipment());
    std::vector<std::pair<int, TroupRecord>> units;
    for (const qint16 slot : ListedSlots(doc)) units.emplace_back(slot, doc.Unit(slot));
    JsonText j;
    WriteJsonHead(j, equipment.known() ? &equipment.path : nullptr, doc.FileName());
    // Ends the head's last member. Units follow at once here, without the prestige and scenario
    // members that show puts between them.
    j.raw(",\n");
    WriteUnitsJson(j, units, equipment.known() ? &index : nullptr);
    j.raw("\n}\n");
    return j.bytes();
}

// Returns the raw bytes of the CSV, whichever way they come in. Failures leave through fail() with
// the file exit code, unlike problems in the content, which ImportCommand refuses later with the
// usage code.
QByteArray readInput(const Console& console, const QString& name)
{
    if (name == QLatin1String("-")) return console.in->readAll();
    // An empty reason means that the name can be read further. Asking this first gives a missing
    // file its own message before the pipe and plain file branches try to open it.
    if (const QString reason = MissingFileReason(name); !reason.isEmpty())
        fail(ExitFileError, name + QStringLiteral(": ") + reason);
    // A pipe (the shell's <(...)) is read as standard input is.
    if (IsPipe(name)) {
        QFile pipe(name);
        if (!pipe.open(QIODevice::ReadOnly))
            fail(ExitFileError, name + QStringLiteral(": cannot be read (") + pipe.errorString() + QLatin1Char(')'));
        // Reads until the writing side closes the pipe, since a pipe has no size to ask for
        // beforehand.
        return pipe.readAll();
    }
    return ReadFileOrFail(name);
}

// Windows paths go through wide characters and others through the native byte form, so that names
// outside ASCII reach the filesystem library unchanged.
std::filesystem::path fsPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(NativeFromPath(path).toStdString());
#endif
}

// Whether two names reach one file (also through links or another spelling).
bool sameFile(const QString& a, const QString& b)
{
    // This overload reports trouble through the error code instead of throwing. A path that cannot
    // be compared, such as an output file not yet created or a backup that does not exist,
    // therefore counts as a different file.
    std::error_code error;
    return std::filesystem::equivalent(fsPath(a), fsPath(b), error) && !error;
}
} // namespace

// --- export ------------------------------------------------------------------

QList<OptionRule> ExportOptions()
{
    // Both format switches are declared although CSV is the default, so that --csv can be given
    // explicitly and ExportCommand can refuse it together with --json. The output rule also sets
    // the short form -o.
    return {{QStringLiteral("csv"), false},
            {QStringLiteral("json"), false},
            {QStringLiteral("output"), true, u'o'},
            {kEquipment, true}};
}

// Loads the game for reading, formats the complete table in memory and then picks the destination.
// A failure while loading or formatting thus comes before an existing output file has been opened
// and emptied.
void ExportCommand(const Console& console, const ParsedArgs& args)
{
    if (args.positional.size() != 1)
        fail(ExitUsageError, QStringLiteral("give one saved game: tarvik-cli export SAVE [--csv|--json] [-o FILE]"));
    if (args.has(QStringLiteral("csv")) && args.has(QStringLiteral("json")))
        fail(ExitUsageError, QStringLiteral("give --csv or --json, not both"));
    EditDocument doc;
    LoadGame(args.positional[0], Purpose::Read, doc);
    Equipment equipment;
    LoadEquipment(console, args.value(kEquipment), false, equipment);
    // Must come before the formatting below: ExportCsv receives nothing but doc, and unitsJson
    // builds its name index from this list.
    doc.Equipment() = equipment.list;
    const QByteArray bytes = args.has(QStringLiteral("json")) ? unitsJson(doc, equipment) : ExportCsv(doc);

    // "-" is standard output, as it is standard input for import and apply.
    if (!args.has(QStringLiteral("output")) || args.value(QStringLiteral("output")) == QLatin1String("-")) {
        // The same bytes as with --output: the CSV's and JSON's own line ends.
        console.writeData(QString::fromUtf8(bytes));
        // Standard output is done here, so the comparison with the saved game below deals with
        // real file names alone.
        return;
    }
    // The comparison goes by the file reached and not by the spelling, so ./SAVE01.SAV is refused
    // for SAVE01.SAV too. It has to precede the open below, because opening with Truncate already
    // empties the file.
    const QString path = args.value(QStringLiteral("output"));
    // The table is never written over the saved game or its backup.
    for (const QString& own : {args.positional[0], BackupName(args.positional[0])})
        if (sameFile(path, own))
            fail(ExitUsageError, QStringLiteral("%1 is %2; give another file for -o (nothing written)")
                                     .arg(path, own == args.positional[0] ? QStringLiteral("the saved game itself")
                                                                          : QStringLiteral("the saved game's backup")));
    QFile file(path);
    // The tests run from left to right and stop at the first failure. Comparing the count catches
    // a short write, and the flush brings out errors, such as a full disk, that buffered data
    // would otherwise hide until the file closes.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        fail(ExitFileError, path + QStringLiteral(": cannot be written (") + file.errorString() + QLatin1Char(')'));
}

// --- import ------------------------------------------------------------------

QList<OptionRule> ImportOptions() { return WriteOptions() << OptionRule{kEquipment, true}; }

// Runs in a fixed order: load the game, read the CSV, attach the catalogue, plan, apply, finish.
// Planning needs both the units and the catalogue, and FinishEdit receives the document with the
// plan already applied.
void ImportCommand(const Console& console, const ParsedArgs& args)
{
    if (args.positional.size() != 2)
        fail(ExitUsageError, QStringLiteral("give a saved game and a CSV file (- for standard input): "
                                            "tarvik-cli import SAVE FILE.csv|-"));
    const QString name = args.positional[1];
    EditDocument doc;
    LoadGame(args.positional[0], Purpose::Write, doc);
    const QByteArray csv = readInput(console, name);
    Equipment equipment;
    LoadEquipment(console, args.value(kEquipment), false, equipment);
    // PlanImport gets its class and transport entries through doc, so the list has to be in place
    // before planning. It stays without entries to match when no catalogue is known, which the
    // hint below explains to the user.
    doc.Equipment() = equipment.list;

    UnitPlan plan;
    // The hint depends on the words "equipment file" occurring in the planner's message, so a
    // change of that wording must be carried over here. It is added when no catalogue is known and
    // stays empty otherwise.
    if (const Outcome planned = PlanImport(doc, csv, plan); planned.failed()) {
        // Without a catalogue no class or transport can be found.
        const QString hint = !equipment.known() && planned.text().contains(QLatin1String("equipment file"))
                                 ? QStringLiteral(" (") + NoEquipmentText() + u')'
                                 : QString();
        refuse((name == QLatin1String("-") ? QStringLiteral("standard input") : name) + QStringLiteral(": ") +
               planned.text() + hint + QStringLiteral("; nothing written"));
    }
    ApplyPlan(doc, plan);
    FinishEdit(console, doc, finishOptions(args, &equipment));
}

// --- batch -------------------------------------------------------------------

QList<OptionRule> BatchOptions()
{
    return WriteOptions() << OptionRule{QStringLiteral("where"), true} << OptionRule{kEquipment, true};
}

// Works from the cheapest check to the costliest: arguments, filter and settings are parsed before
// the game is opened. Mistakes on the command line go through fail(), while a plan that the game's
// units do not allow goes through refuse().
void BatchCommand(const Console& console, const ParsedArgs& args)
{
    // The filter is demanded even when every unit is meant, so that leaving out --where cannot
    // change the whole army by accident; an empty filter has to be written out.
    if (args.positional.size() < 2 || !args.has(QStringLiteral("where")))
        fail(ExitUsageError, QStringLiteral("give a saved game, --where FILTER and at least one FIELD=VALUE "
                                            "(--where \"\" for every unit)"));
    UnitFilter filter;
    // Parse returns an error or nothing, so a filled optional is the failure case and filter is
    // ready for use after this line.
    if (const std::optional<FilterError> error = UnitFilter::Parse(args.value(QStringLiteral("where")), filter))
        fail(ExitUsageError, QStringLiteral("--where: ") + error->message);
    std::vector<BatchSetting> settings;
    // The first positional argument is the saved game; mid(1) passes on the FIELD=VALUE arguments
    // after it.
    if (const Outcome parsed = ParseBatchSettings(args.positional.mid(1), settings); parsed.failed())
        fail(ExitUsageError, parsed.text());
    // Becomes true as soon as one part of the request depends on the catalogue. With --where
    // side=axis, the setting fuel=cap needs it for the capacity, while exp=300 alone does not. A
    // new setting kind that reads the catalogue has to be added to this test.
    bool needsEquipment = filter.NeedsCatalogue();
    for (const BatchSetting& s : settings)
        needsEquipment = needsEquipment || s.field == FieldId::Class || s.field == FieldId::Transport ||
                         s.kind == BatchSetting::Kind::Cap;

    EditDocument doc;
    LoadGame(args.positional[0], Purpose::Write, doc);
    Equipment equipment;
    // A path given by the user is loaded even if nothing here depends on it. The third argument is
    // true just when the request cannot be worked out without a catalogue, where import and export
    // pass false.
    if (needsEquipment || args.has(kEquipment)) LoadEquipment(console, args.value(kEquipment), needsEquipment, equipment);
    doc.Equipment() = equipment.list;

    // The slots are chosen from the units as loaded, before anything changes, so a setting cannot
    // alter which units the filter matches.
    const std::vector<qint16> matching = MatchingSlots(doc, filter);
    UnitPlan plan;
    if (const Outcome planned = PlanBatch(doc, matching, settings, plan); planned.failed())
        refuse(planned.text() + QStringLiteral("; nothing written"));
    // Under --json this text is left out, as it would break the JSON document on the same output;
    // the same facts go into jsonExtra below.
    if (!args.has(QStringLiteral("json"))) {
        // The two counts can differ, since a matching unit may end up with no change. Three
        // matches, two changed units and one held value print "3 units match, 2 would change; 1
        // value stays as it is outside its range."
        console.out << matching.size() << (matching.size() == 1 ? " unit matches" : " units match") << ", "
                    << plan.units.size() << " would change";
        if (!plan.held.empty())
            console.out << "; " << plan.held.size()
                        << (plan.held.size() == 1 ? " value stays as it is outside its range"
                                                  : " values stay as they are outside their ranges");
        console.out << ".\n";
        for (const HeldValue& h : plan.held) {
            const UnitField& f = FieldOf(h.field);
            // All eight values go into a single arg() call, which replaces the markers in one
            // pass. With chained calls, a unit name that contains %4 would itself be taken for a
            // marker.
            console.out << QStringLiteral("slot %1 %2 \"%3\": %4 %5 is outside its range %6\u2013%7; %8 leaves it as it is\n")
                               .arg(QString::number(h.slot), SideName(h.slot),
                                    PrintableName(doc.Unit(h.slot).Name()), QLatin1String(f.name),
                                    QString::number(h.value), QString::number(f.min), QString::number(f.max),
                                    h.setting);
        }
    }
    FinishOptions finish = finishOptions(args, &equipment);
    if (args.has(QStringLiteral("json"))) {
        // What the text tells before the changes: how many units matched
        // and the values a step left as they are.
        QJsonArray held;
        // Names go in unaltered here, because the JSON writer does its own escaping; the text
        // report passes them through PrintableName instead.
        for (const HeldValue& h : plan.held) {
            const UnitField& f = FieldOf(h.field);
            held.append(QJsonObject{{QStringLiteral("slot"), h.slot},
                                    {QStringLiteral("side"), SideKey(SideOfSlot(h.slot))},
                                    {QStringLiteral("name"), doc.Unit(h.slot).Name()},
                                    {QStringLiteral("field"), QLatin1String(f.name)},
                                    {QStringLiteral("value"), h.value},
                                    {QStringLiteral("min"), f.min},
                                    {QStringLiteral("max"), f.max},
                                    {QStringLiteral("setting"), h.setting}});
        }
        // The cast picks one QJsonValue constructor; a plain size_t would be ambiguous between the
        // number types.
        finish.jsonExtra.insert(QStringLiteral("matched"), qint64(matching.size()));
        finish.jsonExtra.insert(QStringLiteral("held"), held);
    }
    // Comes after both reports, which read unit names from doc and so describe the state before
    // the change. FinishEdit then gets the edited document and the options, including the extra
    // JSON members.
    ApplyPlan(doc, plan);
    FinishEdit(console, doc, finish);
}

} // namespace tarvik::cli

namespace tarvik::cli {

// The caller supplies writeOptions and saving, which import and batch splice into their texts
// because they change the saved game; export has no use for either.
QString TableCommandHelp(const QString& command, const QString& writeOptions, const QString& saving)
{
    // The texts are fixed strings, so a change to an option rule, a column or a default above has
    // to be repeated here by hand.
    if (command == QLatin1String("export"))
        return QStringLiteral(
            "Usage: tarvik-cli export SAVE [--csv|--json] [-o FILE] [--equipment PATH]\n"
            "\n"
            "Writes every listed unit as the editor's Units Table shows it, the Allied\n"
            "units in slot order, then the Axis units.\n"
            "\n"
            "  --csv               CSV, the default: RFC 4180, UTF-8, a header line with\n"
            "                      the table's columns and \"Class No.\" and \"Transport No.\"\n"
            "                      after Class and Transport (names can repeat in a\n"
            "                      catalogue, numbers cannot); import takes it back\n"
            "  --json              JSON in the shape of show --json; apply takes it back\n"
            "  -o, --output FILE   writes FILE instead of standard output (- is standard\n"
            "                      output); never the saved game or its backup\n"
            "  --equipment PATH    the equipment file for class and transport names\n"
            "\n"
            "Example: tarvik-cli export SAVE01.SAV -o army.csv\n");
    if (command == QLatin1String("import"))
        return QStringLiteral(
                   "Usage: tarvik-cli import SAVE FILE.csv|- [OPTIONS]\n"
                   "\n"
                   "Takes the values of a CSV file (or standard input for -) in the shape that\n"
                   "export writes: a header line naming columns of export (any of them, in any\n"
                   "order, Slot among them), then one line per unit, matched by its slot.\n"
                   "Values have the limits of the editor's fields. A class or transport is\n"
                   "taken by its number when \"Class No.\" or \"Transport No.\" is there, else by\n"
                   "its name, which must name one entry of the equipment file. Side must be the\n"
                   "slot's; Name, Movement and Dead follow the unit and are not read. A value\n"
                   "equal to the unit's present one is left as it is, so that an export always\n"
                   "imports back unchanged. All or nothing: the first bad line or cell refuses\n"
                   "the whole file, e.g. \"line 4, Fuel: Value must be between 0 and 255\n"
                   "('300')\" (exit code 2).\n"
                   "\n") +
               writeOptions +
               QStringLiteral("  --equipment PATH      the equipment file for class and transport\n"
                              "\n"
                              "Example: tarvik-cli export SAVE01.SAV -o army.csv; (edit army.csv);\n"
                              "         tarvik-cli import SAVE01.SAV army.csv\n"
                              "\n") +
               saving;
    if (command == QLatin1String("batch"))
        return QStringLiteral(
                   "Usage: tarvik-cli batch SAVE --where FILTER FIELD=VALUE... [OPTIONS]\n"
                   "\n"
                   "Sets values of every listed unit that passes FILTER (--where \"\" for all),\n"
                   "all or nothing.\n"
                   "\n"
                   "FILTER: terms separated by blanks, all of which must hold. A term is\n"
                   "FIELD OP VALUE, OP one of = != < <= > >= ~ (~ contains, case ignored), FIELD\n"
                   "one of side name slot class transport type str exp ent fuel ammo x y moved\n"
                   "dead (type: the unit type of the class, e.g. Tank); a bare word means the\n"
                   "name contains it; quotes hold blanks. Examples: 'side=axis type=Tank\n"
                   "fuel<20', 'dead=no exp<100', 'wolves', 'name~\"iron w\"'.\n"
                   "\n"
                   "FIELD=VALUE: the fields of set (str exp ent fuel ammo x y moved class\n"
                   "transport, or their long names); VALUE is a number, +N or -N (added or\n"
                   "taken, kept within the field's limits), max (the field's largest value) or,\n"
                   "for fuel and ammo, cap (the capacity of the unit's class in the equipment\n"
                   "file).\n"
                   "\n"
                   "The report names how many units match and each value that a step (+N, -N)\n"
                   "leaves as it is because it lies outside its field's limits already; --json\n"
                   "gives them as \"matched\" and \"held\" (slot, side, name, field, value, min,\n"
                   "max, setting).\n"
                   "\n") +
               writeOptions +
               QStringLiteral("  --where FILTER        the units to change\n"
                              "  --equipment PATH      the equipment file for type, class, transport and cap\n"
                              "\n"
                              "Example: every Axis tank gets experience 300 and full fuel:\n"
                              "  tarvik-cli batch SAVE01.SAV --where 'side=axis type=Tank' exp=300 fuel=cap\n"
                              "\n") +
               saving;
    // A command that is not one of the three gets an empty string, so a caller can tell that the
    // help lies elsewhere.
    return QString();
}

} // namespace tarvik::cli
