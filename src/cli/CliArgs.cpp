#include "cli/CliArgs.h"

#include "cli/CliError.h"

namespace tarvik::cli {

ParsedArgs ParseArgs(const QString& command, const QStringList& args, const QList<OptionRule>& rules)
{
    ParsedArgs parsed;
    parsed.command = command;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        if (optionsEnded || !arg.startsWith(u'-') || arg == u'-') {
            parsed.positional << arg;
            continue;
        }
        if (arg == QLatin1String("--")) {
            optionsEnded = true;
            continue;
        }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            parsed.help = true;
            continue;
        }
        if (!arg.startsWith(QLatin1String("--")))
            fail(ExitUsageError, QStringLiteral("%1: unknown option \"%2\"").arg(command, arg));
        QString name = arg.mid(2);
        QString value;
        bool inlineValue = false;
        if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        const OptionRule* rule = nullptr;
        for (const OptionRule& s : rules)
            if (s.name == name) rule = &s;
        if (!rule) fail(ExitUsageError, QStringLiteral("%1: unknown option \"--%2\"").arg(command, name));
        if (parsed.has(name)) fail(ExitUsageError, QStringLiteral("%1: --%2 is given twice").arg(command, name));
        if (rule->takesValue) {
            if (!inlineValue) {
                if (i + 1 >= args.size())
                    fail(ExitUsageError, QStringLiteral("%1: --%2 needs a value").arg(command, name));
                value = args[++i];
            }
            parsed.values.insert(name, value);
        } else {
            if (inlineValue)
                fail(ExitUsageError, QStringLiteral("%1: --%2 takes no value").arg(command, name));
            parsed.flags.insert(name);
        }
    }
    return parsed;
}

} // namespace tarvik::cli
