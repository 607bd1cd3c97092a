#include "cli/Cli.h"

#include "cli/CliError.h"
#include "cli/Commands.h"
#include "model/UnitFields.h"
#include "core/GameFile.h"
#include "settings/Settings.h"

#include <QDir>

#include <new>

namespace tarvik::cli {

namespace {

QString settingsNote()
{
    return QStringLiteral("The equipment file and the Max values come from the editor's settings file,\n"
                          "  %1\n").arg(QDir::toNativeSeparators(SettingsFilePath()));
}

const char* const kExitCodes =
    "Exit codes: 0 done; 1 the file could not be used (missing, not a saved game,\n"
    "unknown scenario, too short, read-only, an I/O error); 2 a wrong command line\n"
    "(unknown command, option or field, a value out of range, an unknown or\n"
    "unlisted slot). On an error one line goes to stderr and nothing is written;\n"
    "only an I/O error in the middle of a save can leave a file half written, and\n"
    "then its backup holds the file as it was.\n";

const char* const kSaving =
    "Saving is the editor's own: the saved game is first copied to its backup\n"
    "(SAVE01.SAV -> SAVE01.VDB), then the changed values are written in place;\n"
    "no other byte changes. --dry-run shows what would change and writes nothing.\n"
    "When no byte would change, nothing is written (the backup stays as it was).\n";

QString mainHelp()
{
    return QStringLiteral(
               "Usage: tarvik-cli COMMAND ARGUMENTS [OPTIONS]\n"
               "\n"
               "Looks at and changes saved games of Tarvik (*.sav) without a window, with\n"
               "the reading and saving code of Tarvik Editor.\n"
               "\n"
               "Commands:\n"
               "  show SAVE [--json]                         scenario, prestige and all listed units\n"
               "  set SAVE SLOT FIELD=VALUE...               change values of one unit\n"
               "  prestige SAVE [--allied N] [--axis N]      change the prestige of a side\n"
               "  max SAVE (--slot N | --side allied|axis)   Max unit / Max all\n"
               "  restore SAVE [--undo]                      put the backup back\n"
               "  help [COMMAND]                             this text, or a command's\n"
               "\n"
               "Every command takes --help.\n"
               "\n") +
           QLatin1String(kSaving) + QLatin1Char('\n') + settingsNote() +
           QStringLiteral("--equipment PATH (show, set) names another equipment file.\n\n") +
           QLatin1String(kExitCodes);
}

QString commandHelp(const QString& command)
{
    if (command == QLatin1String("show"))
        return QStringLiteral(
                   "Usage: tarvik-cli show SAVE [--json] [--equipment PATH]\n"
                   "\n"
                   "Shows the scenario (number and name), the prestige of both sides and every\n"
                   "listed unit: slot, side, name, alive or dead, class and transport (number,\n"
                   "and name when an equipment file is known), strength, experience,\n"
                   "entrenchment, fuel, ammunition, X and Y, moved, movement.\n"
                   "\n"
                   "  --json              JSON for scripts instead of the table\n"
                   "  --equipment PATH    the equipment file for class and transport names\n"
                   "\n") +
               settingsNote() + QLatin1Char('\n') + QLatin1String(kExitCodes);
    if (command == QLatin1String("set"))
        return QStringLiteral(
                   "Usage: tarvik-cli set SAVE SLOT FIELD=VALUE... [--dry-run] [--equipment PATH]\n"
                   "\n"
                   "Changes values of the unit in SLOT (1 to 413; it must be a listed unit),\n"
                   "with the limits of the editor's fields:\n"
                   "  strength (str)        0 to 30\n"
                   "  experience (exp)      0 to 599\n"
                   "  entrenchment (ent)    0 to 8\n"
                   "  fuel                  0 to 255\n"
                   "  ammunition (ammo)     0 to 255\n"
                   "  x, y                  0 to 255\n"
                   "  moved                 0 or 1\n"
                   "  class                 an equipment number; the unit's movement becomes the\n"
                   "                        class's movement (MVT), as the editor's chooser does\n"
                   "  transport             an equipment number\n"
                   "class and transport need the equipment file (settings or --equipment).\n"
                   "\n"
                   "Example: tarvik-cli set SAVE01.SAV 5 strength=15 exp=250 moved=0\n"
                   "\n") +
               QLatin1String(kSaving) + QLatin1Char('\n') + settingsNote() + QLatin1Char('\n') +
               QLatin1String(kExitCodes);
    if (command == QLatin1String("prestige"))
        return QStringLiteral(
                   "Usage: tarvik-cli prestige SAVE [--allied N] [--axis N] [--dry-run]\n"
                   "\n"
                   "Sets the prestige of the Allied side, the Axis side or both (0 to 65535).\n"
                   "\n") +
               QLatin1String(kSaving) + QLatin1Char('\n') + QLatin1String(kExitCodes);
    if (command == QLatin1String("max"))
        return QStringLiteral(
                   "Usage: tarvik-cli max SAVE (--slot N | --side allied|axis) [OPTIONS] [--dry-run]\n"
                   "\n"
                   "  --slot N              Max unit: the unit in slot N gets the Max values; a\n"
                   "                        value outside a field's limits (from a settings file\n"
                   "                        edited by hand) is refused and the unit keeps its own\n"
                   "  --side allied|axis    Max all: every listed unit of that side gets them\n"
                   "\n"
                   "The Max values are the editor's (its Preferences). To override them:\n"
                   "  --relative            strength from experience: experience div 100 + 10,\n"
                   "                        experience kept\n"
                   "  --absolute            write the experience and strength values\n"
                   "  --exp N               experience, 0 to 599 (implies --absolute)\n"
                   "  --str N               strength, 0 to 30 (implies --absolute)\n"
                   "  --fuel N              fuel, 0 to 255\n"
                   "  --ammo N              ammunition, 0 to 255\n"
                   "  --ent N               entrenchment, 0 to 8\n"
                   "  --moved 0|1           1 marks the units as moved, 0 leaves them free to move\n"
                   "\n") +
               QLatin1String(kSaving) + QLatin1Char('\n') + settingsNote() + QLatin1Char('\n') +
               QLatin1String(kExitCodes);
    if (command == QLatin1String("restore"))
        return QStringLiteral(
                   "Usage: tarvik-cli restore SAVE [--undo] [--dry-run]\n"
                   "\n"
                   "Puts the backup back: SAVE gets the bytes of its backup (SAVE01.SAV gets\n"
                   "those of SAVE01.VDB). Before that, the present file is kept as SAVE.undo\n"
                   "(SAVE01.SAV.undo), replacing an earlier one.\n"
                   "\n"
                   "  --undo       undoes a restore: puts SAVE.undo back, and keeps the present\n"
                   "               file as SAVE.undo in turn (so a second --undo swaps back)\n"
                   "  --dry-run    shows what would change and writes nothing\n"
                   "\n"
                   "The backup stays as it is. Only a file the editor can read as a saved game\n"
                   "is put back; when SAVE already equals it, nothing is written.\n"
                   "\n") +
               QLatin1String(kExitCodes);
    return QString();
}

struct Command {
    const char* name;
    QList<OptionRule> (*options)();
    void (*run)(const Console&, const ParsedArgs&);
};

const Command kCommands[] = {
    {"show", ShowOptions, ShowCommand},
    {"set", SetOptions, SetCommand},
    {"prestige", PrestigeOptions, PrestigeCommand},
    {"max", MaxOptions, MaxCommand},
    {"restore", RestoreOptions, RestoreCommand},
};

int runCommand(const Console& console, const QStringList& args)
{
    if (args.isEmpty()) {
        console.err << mainHelp();
        return ExitUsageError;
    }
    const QString name = args.first();
    if (name == QLatin1String("--help") || name == QLatin1String("-h")) {
        console.out << mainHelp();
        return ExitOk;
    }
    if (name == QLatin1String("help")) {
        if (args.size() == 1) {
            console.out << mainHelp();
            return ExitOk;
        }
        const QString help = commandHelp(args[1]);
        if (help.isEmpty()) fail(ExitUsageError, QStringLiteral("help: unknown command \"%1\"").arg(args[1]));
        console.out << help;
        return ExitOk;
    }
    for (const Command& c : kCommands) {
        if (name != QLatin1String(c.name)) continue;
        const ParsedArgs parsed = ParseArgs(name, args.mid(1), c.options());
        if (parsed.help) {
            console.out << commandHelp(name);
            return ExitOk;
        }
        c.run(console, parsed);
        return ExitOk;
    }
    fail(ExitUsageError, QStringLiteral("unknown command \"%1\" (commands: show, set, prestige, max, restore, help)").arg(name));
}

} // namespace

int RunCli(const QStringList& args, QTextStream& out, QTextStream& err)
{
    const Console console{out, err};
    int code = ExitOk;
    try {
        code = runCommand(console, args);
    } catch (const CliError& e) {
        code = e.code;
        QString line = e.message;
        if (e.code == ExitUsageError && !args.isEmpty() && commandHelp(args.first()).size())
            line += QStringLiteral(" (see tarvik-cli %1 --help)").arg(args.first());
        err << "tarvik-cli: " << line << Qt::endl;
    } catch (const IoError& e) {
        code = ExitFileError;
        err << "tarvik-cli: " << e.message() << Qt::endl;
    } catch (const std::bad_alloc&) {
        code = ExitFileError;
        err << "tarvik-cli: out of memory" << Qt::endl;
    } catch (const std::exception& e) {
        code = ExitFileError;
        err << "tarvik-cli: " << QString::fromUtf8(e.what()) << Qt::endl;
    }
    out.flush();
    err.flush();
    return code;
}

} // namespace tarvik::cli
