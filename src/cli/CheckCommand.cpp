// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli check and diff: the checks of one saved game against the
// field ranges and the catalogue, and the differences of two saved games.
// Both answer as linters and diff do: 0 clean or same, 1 findings or
// differences, 2 trouble (a file that cannot be read, a wrong command line).
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "model/SaveComparison.h"
#include "model/Scenarios.h"
#include "model/UnitChecks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarvik::cli {

// The flag in each rule says whether the option takes a value: --json stands alone, while
// --equipment is followed by a path. The names have to match the strings that CheckCommand passes
// to args.has and args.value.
QList<OptionRule> CheckOptions() { return {{QStringLiteral("json"), false}, {QStringLiteral("equipment"), true}}; }
QList<OptionRule> DiffOptions() { return {{QStringLiteral("json"), false}, {QStringLiteral("equipment"), true}}; }

namespace {

// Has the same number as a file error in the other commands, so asLinter must turn file errors
// into 2 before they leave check or diff; a script could not tell them from findings otherwise.
constexpr int ExitFound = 1;

// Runs `body`; a file that cannot be used is trouble (2) here, not 1, which
// tells of findings.
template <typename Body>
int asLinter(Body body)
{
    try {
        return body();
    } catch (CliError& e) {
        // Only the file error gets a new code; the message stays as it was. The false keeps RunCli
        // from adding its "--help" hint, which it gives for exit code 2 and which would not help
        // with a file that cannot be read.
        if (e.code == ExitFileError) throw CliError{ExitTrouble, e.message, false};
        // Other codes, such as a usage error, go on unchanged.
        throw;
    } catch (const IoError& e) {
        // Left alone, an IoError would reach RunCli and end as ExitFileError, which for these two
        // commands reads as "found something".
        throw CliError{ExitTrouble, e.message(), false};
    }
}

QString sideText(Side side) { return side == Side::Allied ? QStringLiteral("Allied") : QStringLiteral("Axis"); }

QJsonObject scenarioJson(int scenario)
{
    return QJsonObject{{QStringLiteral("number"), scenario}, {QStringLiteral("name"), ScenarioName(scenario)}};
}

QString unitLabel(qint16 slot, Side side, const QString& name)
{
    // The side and the name go in through one arg call, which fills both places in a single pass,
    // so a "%1" inside a unit's name is printed as it is and not taken for a placeholder.
    return QStringLiteral("slot %1 %2 \"%3\"").arg(slot).arg(sideText(side), PrintableName(name));
}

} // namespace

int CheckCommand(const Console& console, const ParsedArgs& args)
{
    // Stands outside asLinter because a usage error already has the right code, and comes first so
    // that no file is opened for a wrong command line.
    if (args.positional.size() != 1)
        fail(ExitUsageError, QStringLiteral("give one saved game: tarvik-cli check SAVE [--json] [--equipment PATH]"));
    return asLinter([&] {
        EditDocument doc;
        LoadGame(args.positional[0], Purpose::Read, doc);
        Equipment equipment;
        LoadEquipment(console, args.value(QStringLiteral("equipment")), false, equipment);
        // Having no equipment file is not an error here: the warning is given, CheckUnits gets a
        // null list and checks the ranges only, and the JSON says class_checks false with a null
        // equipment path.
        const bool classChecks = equipment.known();
        if (!classChecks)
            console.warn(QStringLiteral("no equipment file (--equipment PATH, or the editor's settings): the class "
                                        "checks were skipped; only the ranges of the values were checked"));
        const std::vector<Finding> findings = CheckUnits(doc.Units(), classChecks ? &equipment.list : nullptr);

        if (args.has(QStringLiteral("json"))) {
            QJsonArray rows;
            for (const Finding& f : findings)
                rows.append(QJsonObject{
                    {QStringLiteral("slot"), f.slot},
                    {QStringLiteral("side"), SideKey(f.side)},
                    {QStringLiteral("name"), f.unitName},
                    {QStringLiteral("grade"), GradeName(f.grade)},
                    {QStringLiteral("kind"), KindName(f.kind)},
                    {QStringLiteral("field"), QLatin1String(FieldOf(f.field).name)},
                    {QStringLiteral("found"), f.found},
                    {QStringLiteral("suggested"), f.suggested ? QJsonValue(*f.suggested) : QJsonValue()},
                    {QStringLiteral("text"), f.text},
                });
            const QJsonObject root{
                {QStringLiteral("format"), kJsonFormat},
                {QStringLiteral("file"), doc.FileName()},
                {QStringLiteral("scenario"), scenarioJson(doc.Scenario())},
                {QStringLiteral("equipment"), classChecks ? QJsonValue(equipment.path) : QJsonValue()},
                {QStringLiteral("class_checks"), classChecks},
                {QStringLiteral("findings"), rows},
            };
            console.writeData(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)));
        } else {
            int invalid = 0;
            for (const Finding& f : findings) {
                // The comparison adds 1 for an invalid finding and 0 for another.
                invalid += f.grade == Grade::Invalid;
                console.out << unitLabel(f.slot, f.side, f.unitName) << ": " << GradeName(f.grade) << ": "
                            << PrintableName(f.text);
                if (f.suggested) console.out << " (suggested: " << *f.suggested << ')';
                console.out << '\n';
            }
            if (findings.empty()) {
                console.out << "No findings.\n";
            } else {
                // Whatever is not invalid counts as suspicious, so a further grade would be
                // counted here too. Three findings with one invalid give "3 findings: 1 invalid, 2
                // suspicious."
                const int suspicious = int(findings.size()) - invalid;
                console.out << findings.size() << (findings.size() == 1 ? " finding: " : " findings: ") << invalid
                            << " invalid, " << suspicious << " suspicious.\n";
            }
        }
        // A single finding of either grade is enough for 1, in text and in JSON alike. Skipped
        // class checks do not change the code by themselves.
        return findings.empty() ? int(ExitOk) : ExitFound;
    });
}

namespace {

// Loads the game as check does, so an unusable file is refused in the same way, and then builds
// the snapshot from the bytes the document holds. It has to be called inside asLinter, which turns
// its ExitFileError into 2.
SaveSnapshot snapshotOf(const QString& path)
{
    EditDocument doc;
    LoadGame(path, Purpose::Read, doc);
    SaveSnapshot snapshot;
    // simplified() folds line breaks and runs of spaces, so that the error stays on one line
    // behind the path.
    if (const Outcome read = SnapshotFromBytes(path, doc.BytesRead(), snapshot); read.failed())
        fail(ExitFileError, path + QStringLiteral(": ") + read.text().simplified());
    return snapshot;
}

// These strings are what scripts see as "kind", so changing one changes the JSON format. Some
// differ from the enumerator: Position is "moved", while MovedFlag is "moved_flag". The switch has
// no default, which lets a compiler warn about a kind that has no key yet.
QString kindKey(DiffKind kind)
{
    switch (kind) {
    case DiffKind::Prestige: return QStringLiteral("prestige");
    case DiffKind::Appeared: return QStringLiteral("appears");
    case DiffKind::Gone: return QStringLiteral("gone");
    case DiffKind::Renamed: return QStringLiteral("name");
    case DiffKind::Killed: return QStringLiteral("killed");
    case DiffKind::Revived: return QStringLiteral("revived");
    case DiffKind::Value: return QStringLiteral("value");
    case DiffKind::Position: return QStringLiteral("moved");
    case DiffKind::MovedFlag: return QStringLiteral("moved_flag");
    case DiffKind::Class: return QStringLiteral("class");
    case DiffKind::Transport: return QStringLiteral("transport");
    case DiffKind::OtherUnitBytes: return QStringLiteral("other_unit_bytes");
    case DiffKind::OtherFileBytes: return QStringLiteral("other_file_bytes");
    }
    return QString();
}

// Goes from the least specific kind to the most: file bytes have no side, prestige has a side but
// no unit, and what remains belongs to a unit with slot and name. The early returns keep keys that
// mean nothing for a kind out of its object.
QJsonObject differenceJson(const Difference& d)
{
    QJsonObject o{{QStringLiteral("kind"), kindKey(d.kind)}, {QStringLiteral("text"), d.Text()}};
    if (d.kind == DiffKind::OtherFileBytes) {
        o.insert(QStringLiteral("bytes"), d.newValue);
        return o;
    }
    o.insert(QStringLiteral("side"), SideKey(d.side));
    if (d.kind == DiffKind::Prestige) {
        o.insert(QStringLiteral("old"), d.oldValue);
        o.insert(QStringLiteral("new"), d.newValue);
        return o;
    }
    o.insert(QStringLiteral("slot"), d.slot);
    o.insert(QStringLiteral("name"), d.unitName);
    switch (d.kind) {
    case DiffKind::Position:
        // For a position the value pair holds X, and Y has members of its own.
        o.insert(QStringLiteral("old"), QJsonObject{{QStringLiteral("x"), d.oldValue}, {QStringLiteral("y"), d.oldY}});
        o.insert(QStringLiteral("new"), QJsonObject{{QStringLiteral("x"), d.newValue}, {QStringLiteral("y"), d.newY}});
        break;
    case DiffKind::MovedFlag:
        // The flag is kept as a number; comparing it with 0 makes it a JSON true or false.
        o.insert(QStringLiteral("old"), d.oldValue != 0);
        o.insert(QStringLiteral("new"), d.newValue != 0);
        break;
    case DiffKind::Renamed:
        // The text of a rename has the name between two enclosing characters, which are cut off
        // here: a text of 5 characters gives mid(1, 3), the 3 in the middle.
        o.insert(QStringLiteral("old"), d.oldText.mid(1, d.oldText.size() - 2));
        o.insert(QStringLiteral("new"), d.newText.mid(1, d.newText.size() - 2));
        break;
    // The kind alone tells what happened, so there is no old or new value to add.
    case DiffKind::Appeared:
    case DiffKind::Gone: break;
    case DiffKind::OtherUnitBytes: o.insert(QStringLiteral("bytes"), d.newValue); break;
    default:
        // Killed, revived, value, class and transport come here. The field is optional and is left
        // out when the difference names none.
        if (d.field) o.insert(QStringLiteral("field"), QLatin1String(FieldOf(*d.field).name));
        o.insert(QStringLiteral("old"), d.oldValue);
        o.insert(QStringLiteral("new"), d.newValue);
        break;
    }
    return o;
}

QJsonObject fileJson(const SaveSnapshot& s)
{
    return QJsonObject{{QStringLiteral("file"), s.path}, {QStringLiteral("scenario"), scenarioJson(s.scenario)}};
}

} // namespace

int DiffCommand(const Console& console, const ParsedArgs& args)
{
    if (args.positional.size() != 2)
        fail(ExitUsageError, QStringLiteral("give two saved games: tarvik-cli diff A B [--json]"));
    return asLinter([&] {
        const SaveSnapshot first = snapshotOf(args.positional[0]);
        // The order of the arguments gives the direction: the first file supplies the old values
        // and the second the new ones.
        const SaveSnapshot second = snapshotOf(args.positional[1]);
        Equipment equipment;
        LoadEquipment(console, args.value(QStringLiteral("equipment")), false, equipment);
        const SaveComparison c = CompareSaves(first, second, equipment.known() ? &equipment.list : nullptr);
        // The comparison goes on after the warning. With --json the same text is also put under
        // "warning", so that a script need not read the warning line.
        if (!c.SameScenario()) console.warn(c.ScenarioWarning());

        if (args.has(QStringLiteral("json"))) {
            QJsonArray rows;
            for (const Difference& d : c.differences) rows.append(differenceJson(d));
            const QJsonObject root{
                {QStringLiteral("format"), kJsonFormat},
                {QStringLiteral("a"), fileJson(first)},
                {QStringLiteral("b"), fileJson(second)},
                {QStringLiteral("same"), c.Same()},
                {QStringLiteral("warning"), c.SameScenario() ? QJsonValue() : QJsonValue(c.ScenarioWarning())},
                {QStringLiteral("differences"), rows},
            };
            console.writeData(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)));
        } else {
            for (const Difference& d : c.differences) {
                // Prestige and file bytes belong to no unit, so they are printed without the slot
                // label that begins the other lines.
                if (d.kind == DiffKind::Prestige)
                    console.out << "prestige " << sideText(d.side) << ": " << d.oldText << " \u2192 " << d.newText << '\n';
                else if (d.kind == DiffKind::OtherFileBytes)
                    console.out << d.Text() << '\n';
                else
                    console.out << unitLabel(d.slot, d.side, d.unitName) << ": " << PrintableName(d.Text()) << '\n';
            }
            if (c.Same()) console.out << "No differences.\n";
        }
        // Same() decides the exit code, the "same" key and the "No differences." line, so the
        // three cannot disagree.
        return c.Same() ? int(ExitOk) : ExitFound;
    });
}

} // namespace tarvik::cli
