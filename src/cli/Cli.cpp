// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Cli.h"

#include "core/NativePath.h"
#include "core/WindowsFiles.h"

#include "cli/CliError.h"
#include "cli/Commands.h"
#include "model/UnitFields.h"
#include "core/GameFile.h"
#include "settings/Settings.h"
#include "tarvik/Version.h"

#include <QDir>
#include <QFile>

#include <new>

namespace tarvik::cli {

namespace {

// The path is asked for at run time, so the help shows the settings file that applies to the user
// who runs it, with backslashes on Windows.
QString settingsNote()
{
    return QStringLiteral("The equipment file and the Max values come from the editor's settings file,\n"
                          "  %1\n").arg(QDir::toNativeSeparators(SettingsFilePath()));
}

// This text and the two below are read through QLatin1String, one character per byte, so they must
// stay plain ASCII; a UTF-8 arrow or dash would come out as several wrong characters.
const char* const kExitCodes =
    "Exit codes: 0 done; 1 the file could not be used (missing, not a saved game,\n"
    "unknown scenario, too short, read-only, an I/O error), the backup could not\n"
    "be made, or another program changed the file since it was read; 2 a wrong\n"
    "command line or edits file (unknown command, option or field, a value out of\n"
    "range, an unknown or unlisted slot). On an error one line naming the command\n"
    "goes to stderr and nothing is written.\n"
    "check and diff answer as linters and diff do: 0 clean (the same), 1 findings\n"
    "(differences, also when the saved games are of two scenarios), 2 trouble (a\n"
    "file that cannot be read, a wrong command line).\n";

// Shared by the main help, the help of the writing commands and TableCommandHelp, so a change
// shows in all of them. It ends with one line break; a caller that wants an empty line after it
// adds another.
const char* const kSaving =
    "Saving is the editor's own: the saved game is first copied to its backup\n"
    "(SAVE01.SAV -> SAVE01.VDB), then the whole new file is written beside it and\n"
    "takes its name, so that the saved game is always whole, old or new; only the\n"
    "prestige and the unit slots differ. A backup that cannot be made stops the\n"
    "save (--no-backup saves without it), and so does a file that another program\n"
    "changed since it was read. --dry-run shows what would change and writes\n"
    "nothing; --json tells what changed as JSON. When no byte would change, nothing\n"
    "is written (the backup stays as it was).\n";

// Ends without an empty line so that a command can add its own options, such as --equipment, as
// further rows. Those rows have to keep the same column for their descriptions.
const char* const kWriteOptions =
    "  --dry-run             shows what would change and writes nothing\n"
    "  --json                what changed (or would change) as JSON: slot, field,\n"
    "                        old and new value of each\n"
    "  --no-backup           saves even when the backup cannot be made\n";

// Puts the main help together from fixed text, the shared blocks and the settings path. The
// command list in it is written by hand, so a row added to kCommands also needs a line here, and
// so do the lists of commands that take --dry-run or --equipment.
QString mainHelp()
{
    return QStringLiteral(
               "Usage: tarvik-cli COMMAND ARGUMENTS [OPTIONS]\n"
               "       tarvik-cli --help | --version\n"
               "\n"
               "Looks at and changes saved games of Tarvik (*.sav) without a window, with\n"
               "the reading and saving code of Tarvik Editor.\n"
               "\n"
               "Commands:\n"
               "  show SAVE [--json]                         scenario, prestige and all listed units\n"
               "  set SAVE SLOT FIELD=VALUE...               change values of one unit\n"
               "  prestige SAVE [--allied N] [--axis N]      change the prestige of a side\n"
               "  max SAVE (--slot N | --side allied|axis)   Max unit / Max all\n"
               "  apply SAVE EDITS.json|-                    apply edits in the JSON of show --json\n"
               "  restore SAVE [--undo|--generation N|--list] put a backup back\n"
               "  check SAVE [--json]                        units against ranges and catalogue\n"
               "  diff A B [--json]                          what differs between two saved games\n"
               "  export SAVE [--csv|--json] [-o FILE]       every listed unit as CSV or JSON\n"
               "  import SAVE FILE.csv|-                     values of units from a CSV file\n"
               "  batch SAVE --where FILTER FIELD=VALUE...   change every unit that passes FILTER\n"
               "  help [COMMAND]                             this text, or a command's\n"
               "\n"
               "Every command takes --help. The writing commands (set, prestige, max, apply,\n"
               "import, batch) take --dry-run, --json and --no-backup.\n"
               "\n") +
           QLatin1String(kSaving) + QLatin1Char('\n') + settingsNote() +
           QStringLiteral("--equipment PATH (show, set, apply, check, diff, export, import, batch)\n"
                          "names another equipment file.\n\n") +
           QLatin1String(kExitCodes);
}

// Finds the help by the command's name, which has to be spelled as in kCommands. The texts here
// are complete in themselves; a name that none of the branches knows is passed on to
// TableCommandHelp at the end. An empty result means there is no such command, and the help
// command reports it as unknown.
QString commandHelp(const QString& command)
{
    // The format number is part of the text here and in the help of check and diff, while the JSON
    // itself takes it from kJsonFormat. When the constant changes, these texts have to change with
    // it.
    if (command == QLatin1String("show"))
        return QStringLiteral(
                   "Usage: tarvik-cli show SAVE [--json] [--equipment PATH]\n"
                   "\n"
                   "Shows the scenario (number and name), the prestige of both sides and every\n"
                   "listed unit: slot, side, name, alive or dead, class and transport (number,\n"
                   "and name when an equipment file is known), strength, experience,\n"
                   "entrenchment, fuel, ammunition, X and Y, moved, movement.\n"
                   "\n"
                   "  --json              JSON for scripts instead of the table (\"format\": 2);\n"
                   "                      tarvik-cli apply takes it back\n"
                   "  --equipment PATH    the equipment file for class and transport names\n"
                   "\n") +
               settingsNote();
    // The field list comes from SetFieldHelp and is set between two fixed pieces, so the text
    // before it must end with a line break and the list must end with one too.
    if (command == QLatin1String("set"))
        return QStringLiteral(
                   "Usage: tarvik-cli set SAVE SLOT FIELD=VALUE... [OPTIONS]\n"
                   "\n"
                   "Changes values of the unit in SLOT (1 to 413; it must be a listed unit),\n"
                   "with the limits of the editor's fields:\n") +
               SetFieldHelp() +
               QStringLiteral("class and transport need the equipment file (settings or --equipment).\n"
                   "\n") +
               QLatin1String(kWriteOptions) +
               QStringLiteral("  --equipment PATH      the equipment file for class and transport\n"
                              "\n"
                              "Example: tarvik-cli set SAVE01.SAV 5 strength=15 exp=250 moved=no\n"
                              "\n") +
               QLatin1String(kSaving) + QLatin1Char('\n') + settingsNote();
    if (command == QLatin1String("prestige"))
        return QStringLiteral(
                   "Usage: tarvik-cli prestige SAVE [--allied N] [--axis N] [OPTIONS]\n"
                   "\n"
                   "Sets the prestige of the Allied side, the Axis side or both (0 to 65535).\n"
                   "\n") +
               QLatin1String(kWriteOptions) + QLatin1Char('\n') + QLatin1String(kSaving);
    // The rows for the Max values come from MaxValueHelp, between --absolute and --moved. By the
    // rule printed for --relative the division drops the remainder: experience 250 gives strength
    // 2 + 10 = 12.
    if (command == QLatin1String("max"))
        return QStringLiteral(
                   "Usage: tarvik-cli max SAVE (--slot N | --side allied|axis) [OPTIONS]\n"
                   "\n"
                   "  --slot N              Max unit: the unit in slot N gets the Max values; a\n"
                   "                        value outside a field's limits (from a settings file\n"
                   "                        edited by hand) is refused and the unit keeps its own\n"
                   "  --side allied|axis    Max all: every listed unit of that side gets them\n"
                   "\n"
                   "The Max values are the editor's (its Preferences). To override them:\n"
                   "  --relative            strength from experience: experience div 100 + 10,\n"
                   "                        experience kept\n"
                   "  --absolute            write the experience and strength values\n") +
               MaxValueHelp() +
               QStringLiteral("  --moved 0|1           1 (yes, true) marks the units as moved, 0 (no, false)\n"
                   "                        leaves them free to move\n"
                   "\n") +
               QLatin1String(kWriteOptions) + QLatin1Char('\n') + QLatin1String(kSaving) + QLatin1Char('\n') +
               settingsNote();
    // The quotes and braces of the JSON samples are escaped for C++ only; the user sees them plain
    // and can copy the jq example into a shell. Its keys, such as units, slot, fuel and side, have
    // to stay those of the JSON that show prints and apply takes back.
    if (command == QLatin1String("apply"))
        return QStringLiteral(
                   "Usage: tarvik-cli apply SAVE EDITS.json|- [OPTIONS]\n"
                   "\n"
                   "Applies the edits in a JSON file (or standard input for -) by the rules of\n"
                   "set and prestige, all or nothing. The file is the JSON that show --json\n"
                   "prints, whole or a part of it:\n"
                   "  {\"units\": [{\"slot\": 5, \"str\": 15, \"moved\": false}, ...],\n"
                   "   \"prestige\": {\"allied\": 900}}\n"
                   "Unit objects name their slot and the fields to change (the names of set,\n"
                   "long or short; class and transport as a number or as {\"number\": N}).\n"
                   "The values that follow from others (side, name, alive, movement, the names\n"
                   "of class and transport, the scenario) may stay in as show printed them, but\n"
                   "cannot be changed. The first bad slot, field or value refuses the whole file\n"
                   "with its JSON path, e.g. \"units[3].str: 45 is above 30\" (exit code 2).\n"
                   "\n") +
               QLatin1String(kWriteOptions) +
               QStringLiteral("  --equipment PATH      the equipment file for class and transport\n"
                              "\n"
                              "Example: every Axis unit gets full fuel:\n"
                              "  tarvik-cli show SAVE01.SAV --json |\n"
                              "    jq '{units: [.units[] | select(.side == \"axis\") | {slot, fuel: 255}]}' |\n"
                              "    tarvik-cli apply SAVE01.SAV -\n"
                              "\n") +
               QLatin1String(kSaving) + QLatin1Char('\n') + settingsNote();
    // Lists its options itself and leaves out kWriteOptions and kSaving, because restore has no
    // --no-backup and keeps the present file in its own way, as SAVE.undo and as a generation.
    if (command == QLatin1String("restore"))
        return QStringLiteral(
            "Usage: tarvik-cli restore SAVE [--undo | --generation N] [--dry-run] [--json]\n"
            "       tarvik-cli restore SAVE --list [--json]\n"
            "\n"
            "Puts the backup back: SAVE gets the bytes of its backup (SAVE01.SAV gets\n"
            "those of SAVE01.VDB). Before that, the present file is kept as SAVE.undo\n"
            "(SAVE01.SAV.undo), replacing an earlier one, and as the newest generation.\n"
            "Every save also keeps the file as it was before it as a generation in\n"
            "$XDG_DATA_HOME/tarvik-editor/backups (else ~/.local/share/...), ten per\n"
            "saved game, the oldest dropped first.\n"
            "\n"
            "  --undo          undoes a restore: puts SAVE.undo back, and keeps the\n"
            "                  present file as SAVE.undo in turn (a second --undo swaps back)\n"
            "  --generation N  puts generation N back instead of the backup\n"
            "  --list          lists the backup and the generations, newest first, with\n"
            "                  how many units differ from SAVE\n"
            "  --dry-run       shows what would change and writes nothing\n"
            "  --json          JSON for scripts: what changes (slot, field, old, new)\n"
            "\n"
            "The backup stays as it is. Only a file the editor can read as a saved game\n"
            "is put back, and only one of SAVE's scenario and size while SAVE is one;\n"
            "when SAVE already equals it, nothing is written.\n");
    // Has no writing options and no word on saving, since check only reads. The exit codes given
    // here are those that CheckCommand returns and asLinter enforces, so they must be changed
    // together.
    if (command == QLatin1String("check"))
        return QStringLiteral(
                   "Usage: tarvik-cli check SAVE [--json] [--equipment PATH]\n"
                   "\n"
                   "Checks every listed unit, one line per finding with its slot and name:\n"
                   "  invalid     a value above its field's range (strength 45 where 0 to 30\n"
                   "              fit); for a living unit also a class number, or a transport\n"
                   "              number other than 0 (none), that the catalogue has no entry of\n"
                   "  suspicious  a living unit's transport that is not a Land Transp., Air\n"
                   "              Transp. or Naval Trans.; its movement other than its class's\n"
                   "              MVT; fuel above the class's FUEL, ammunition above its AMM\n"
                   "The value the catalogue suggests follows in brackets. Without an equipment\n"
                   "file the class checks are skipped (a warning says so) and only the ranges\n"
                   "are checked. Nothing is written; the editor's Edit > Check Saved Game mends\n"
                   "movement, fuel and ammunition.\n"
                   "\n"
                   "  --json              the findings as JSON (\"format\": 2)\n"
                   "  --equipment PATH    the equipment file to check against\n"
                   "\n"
                   "Exits with 0 when there are no findings, 1 when there are, 2 when a file\n"
                   "cannot be read or the command line is wrong.\n"
                   "\n") +
               settingsNote();
    // The order described here, with prestige first and then the units by slot, is that of the
    // list CompareSaves returns; DiffCommand prints it without sorting.
    if (command == QLatin1String("diff"))
        return QStringLiteral(
                   "Usage: tarvik-cli diff A B [--json] [--equipment PATH]\n"
                   "\n"
                   "Shows what differs from saved game A to saved game B: prestige first, then\n"
                   "each unit by slot and name, matched by slot: killed, revived, moved from hex\n"
                   "to hex, class, transport, name and every other value, old -> new; units\n"
                   "listed in one of them only; bytes the editor does not show. Saved games of\n"
                   "two scenarios are compared slot by slot all the same, with a warning.\n"
                   "\n"
                   "  --json              the differences as JSON (\"format\": 2)\n"
                   "  --equipment PATH    the equipment file for class and transport names\n"
                   "\n"
                   "Exits with 0 when they are the same, 1 when they differ (also when they are\n"
                   "of two scenarios), 2 when a file cannot be read or the command line is wrong.\n");
    // Reached for export, import and batch, and also for a name that is no command. The shared
    // blocks are handed over so that the help there can use the same words on writing and saving.
    return TableCommandHelp(command, QLatin1String(kWriteOptions), QLatin1String(kSaving));
}

// One row of the command table. A row fills in either run or answer: run tells of failure only by
// throwing, while answer returns the exit code itself. runCommand looks at answer first, so a row
// may leave run null only when it has an answer.
struct Command {
    const char* name;
    // A function and not a finished list, so that only the options of the command that was asked
    // for are built.
    QList<OptionRule> (*options)();
    void (*run)(const Console&, const ParsedArgs&);
    // A command whose exit code tells what it found (check, diff).
    int (*answer)(const Console&, const ParsedArgs&) = nullptr;
};

// The order of the rows is the order of the names in the "unknown command" message. Rows without a
// fourth entry get a null answer from the default in Command. A new row also needs a help text
// that commandHelp can find, or its --help prints nothing.
const Command kCommands[] = {
    {"show", ShowOptions, ShowCommand},
    {"set", SetOptions, SetCommand},
    {"prestige", PrestigeOptions, PrestigeCommand},
    {"max", MaxOptions, MaxCommand},
    {"apply", ApplyOptions, ApplyCommand},
    {"restore", RestoreOptions, RestoreCommand},
    {"check", CheckOptions, nullptr, CheckCommand},
    {"diff", DiffOptions, nullptr, DiffCommand},
    {"export", ExportOptions, ExportCommand},
    {"import", ImportOptions, ImportCommand},
    {"batch", BatchOptions, BatchCommand},
};

QStringList commandNames()
{
    QStringList names;
    for (const Command& c : kCommands) names << QLatin1String(c.name);
    // help is handled by runCommand itself and has no row in the table, so it is added here to be
    // offered with the others.
    return names << QStringLiteral("help");
}

// Used both for a command that does not exist and for "help" with such a name. fail leaves by
// throwing, which is what lets this function be declared noreturn and lets runCommand end with a
// call to it.
[[noreturn]] void unknownCommand(const QString& name)
{
    fail(ExitUsageError, QStringLiteral("unknown command \"%1\"").arg(name) +
                             DidYouMean(name, commandNames(),
                                        QStringLiteral(" (commands: %1)").arg(commandNames().join(QStringLiteral(", ")))));
}

// Takes the first argument as the command and returns the exit code; errors leave as exceptions
// and are turned into a message and a code by RunCli. The options that stand without a command
// come first, then help, then the table, and only a name that none of these knows is an error.
int runCommand(Console& console, const QStringList& args)
{
    // Without arguments the help goes to stderr and the code is 2, so a script that forgot the
    // command neither takes the help for data nor goes on as if it had worked.
    if (args.isEmpty()) {
        console.err << mainHelp();
        return ExitUsageError;
    }
    const QString name = args.first();
    // Applies only to the first argument. After a command, as in "set --help", ParseArgs finds the
    // option and the command's own help is shown.
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        console.out << mainHelp();
        return ExitOk;
    }
    if (name == QLatin1String("--version")) {
        console.out << "tarvik-cli " << TARVIK_VERSION << '\n';
        return ExitOk;
    }
    if (name == QLatin1String("help")) {
        if (args.size() == 1) {
            console.out << mainHelp();
            return ExitOk;
        }
        // Set before the name is looked up, so that an error reads "tarvik-cli help: unknown
        // command ...".
        console.command = name;
        const QString help = commandHelp(args[1]);
        if (help.isEmpty()) unknownCommand(args[1]);
        console.out << help;
        return ExitOk;
    }
    for (const Command& c : kCommands) {
        if (name != QLatin1String(c.name)) continue;
        // Set before parsing, so that an error in the options already names the command. Until
        // then console.command is empty and RunCli leaves the name out.
        console.command = name;
        // mid(1) drops the command's name; the rest is checked against the options of this command
        // alone, so an option that only another command knows is not accepted.
        const ParsedArgs parsed = ParseArgs(name, args.mid(1), c.options());
        // Help is answered before the command is run, so that "set --help" needs no saved game and
        // changes nothing.
        if (parsed.help) {
            console.out << commandHelp(name);
            return ExitOk;
        }
        // For check and diff the returned number is the exit code as it stands: 0 or 1. Trouble,
        // 2, does not come this way but as an exception.
        if (c.answer) return c.answer(console, parsed);
        c.run(console, parsed);
        // A run command that could not do its work has thrown by now, so arriving here means it is
        // done.
        return ExitOk;
    }
    // A name that begins with a dash and was not recognised above is more likely a misplaced
    // option than a misspelled command, so it gets its own message and is compared with the two
    // global options instead of the command names.
    if (name.startsWith(u'-'))
        fail(ExitUsageError, QStringLiteral("unknown option \"%1\"").arg(name) +
                                 DidYouMean(name, {QStringLiteral("--help"), QStringLiteral("--version")},
                                            QStringLiteral(" (give a command first; see tarvik-cli --help)")));
    unknownCommand(name);
}

} // namespace

// Gives the arguments without the program's name, since runCommand takes the first entry as the
// command. The loop therefore begins at 1: "tarvik-cli show A.SAV" gives the two entries "show"
// and "A.SAV".
QStringList ArgumentsOf(int argc, char* argv[])
{
#ifdef Q_OS_WIN
    // The wide command line: argv has the names in the ANSI code page, which
    // loses every character outside it.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return windows::CommandLineArguments();
#else
    QStringList args;
    for (int i = 1; i < argc; ++i) {
        // The system's bytes, kept whole also where they are not UTF-8
        // (NativePath), so that every file name given reaches its file.
        const QByteArray raw(argv[i]);
        args << PathFromNative(raw);
    }
    return args;
#endif
}

// Runs one command line against the given streams and returns the exit code instead of ending the
// process, so a caller can also run it with streams and input of its own. Exceptions derived from
// std::exception, CliError and IoError are turned into one error line and a code here.
int RunCli(const QStringList& args, QTextStream& out, QTextStream& err, const CliInput& input)
{
    // Declared outside the block below because console.in keeps a pointer to it, which must stay
    // valid while the command runs.
    QFile standardInput;
    // The command's name begins empty and is filled in by runCommand as soon as it knows the
    // command.
    Console console{out, err, input.in, QString()};
    // Standard input is opened only when the caller brought no device; commands that accept "-"
    // for a file read from it.
    if (!console.in) {
        standardInput.open(stdin, QIODevice::ReadOnly);
        console.in = &standardInput;
    }
    int code = ExitOk;
    // Captures by reference, so it sees the command's name as it is when the error is reported and
    // not the empty one from the start.
    auto report = [&](const QString& message) {
        // Every error names its command; a message that already begins with
        // it keeps one.
        QString line = message;
        const QString prefix = console.command + QStringLiteral(": ");
        // For the command "set" the message "set: no such slot" loses its first five characters
        // and is printed as "tarvik-cli set: no such slot". The test for an empty name matters
        // because the prefix would then be just ": ".
        if (!console.command.isEmpty() && line.startsWith(prefix)) line = line.mid(prefix.size());
        err << "tarvik-cli" << (console.command.isEmpty() ? QString() : QLatin1Char(' ') + console.command) << ": "
            << line << Qt::endl;
    };
    try {
        code = runCommand(console, args);
    } catch (const CliError& e) {
        code = e.code;
        QString line = e.message;
        // The hint is for a wrong command line only. It is left out when the thrower turned it
        // off, as asLinter does for trouble with a file, when no command is known yet, and for
        // help, which would otherwise point to itself.
        if (e.code == ExitUsageError && e.helpHint && !console.command.isEmpty() && console.command != QLatin1String("help"))
            line += QStringLiteral(" (see tarvik-cli %1 --help)").arg(console.command);
        report(line);
    } catch (const IoError& e) {
        // Reached by the commands that do not run under asLinter; check and diff have already
        // turned an IoError into a CliError with code 2.
        code = ExitFileError;
        report(e.message());
    } catch (const std::bad_alloc&) {
        // std::bad_alloc is itself a std::exception, so its handler has to stand before the
        // general one or it would never be chosen.
        code = ExitFileError;
        report(QStringLiteral("out of memory"));
    } catch (const std::exception& e) {
        code = ExitFileError;
        // what() gives bytes, which are read as UTF-8 here.
        report(QString::fromUtf8(e.what()));
    }
    // Flushed on success and after an error alike, so that buffered output has reached its target
    // before the caller acts on the exit code.
    out.flush();
    err.flush();
    return code;
}

} // namespace tarvik::cli
