// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliArgs.h"

#include "cli/CliError.h"
#include "core/NearestWord.h"

namespace tarvik::cli {

// Turns the words after a command's name into a ParsedArgs in one pass from left to right, checked
// against the option rules the command hands in. ParseArgs throws through fail() at the first
// wrong word, so its caller gets a complete result or none at all. For an unknown option,
// DidYouMean adds the closest known name to the error, found through NearestWord.
QString NearestWord(const QString& word, const QStringList& candidates)
{
    return tarvik::NearestWord(word, candidates);
}

QString DidYouMean(const QString& word, const QStringList& candidates, const QString& otherwise)
{
    const QString nearest = NearestWord(word, candidates);
    if (nearest.isEmpty()) return otherwise;
    return QStringLiteral(" (did you mean %1?)").arg(nearest);
}

// An empty optional means the text is none of the six words, so callers must test for it before
// they use the value: "no" gives false, "maybe" gives nullopt.
std::optional<bool> ParseMoved(const QString& text)
{
    const QString t = text.toLower();
    if (t == QLatin1String("1") || t == QLatin1String("yes") || t == QLatin1String("true")) return true;
    if (t == QLatin1String("0") || t == QLatin1String("no") || t == QLatin1String("false")) return false;
    return std::nullopt;
}

ParsedArgs ParseArgs(const QString& command, const QStringList& args, const QList<OptionRule>& rules)
{
    ParsedArgs parsed;
    parsed.command = command;
    // Never returns, because fail() throws; the uses of rule after each !rule test rely on that.
    auto unknown = [&rules](const QString& option) {
        QStringList names{QStringLiteral("--help")};
        for (const OptionRule& r : rules) names << QStringLiteral("--") + r.name;
        fail(ExitUsageError, QStringLiteral("unknown option \"%1\"").arg(option) + DidYouMean(option, names));
    };
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // A lone "-" counts as positional, so it can stand for standard input. After "--" even a
        // word such as "-x" lands here.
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
        QString name = arg.mid(2);
        if (!arg.startsWith(QLatin1String("--"))) {
            const OptionRule* rule = nullptr;
            // The size must be exactly 2, so "-ofile" matches no short option and is reported as
            // unknown.
            for (const OptionRule& s : rules)
                if (arg.size() == 2 && !s.shortName.isNull() && s.shortName == arg[1]) rule = &s;
            if (!rule) unknown(arg);
            name = rule->name;
        }
        QString value;
        bool inlineValue = false;
        // Cut at the first "=" only: "--set=a=b" gives the name "set" and the value "a=b".
        if (const qsizetype eq = name.indexOf(u'='); eq >= 0) {
            value = name.mid(eq + 1);
            name = name.left(eq);
            inlineValue = true;
        }
        const OptionRule* rule = nullptr;
        for (const OptionRule& s : rules)
            if (s.name == name) rule = &s;
        if (!rule) unknown(QStringLiteral("--") + name);
        if (parsed.has(name)) fail(ExitUsageError, QStringLiteral("--%1 is given twice").arg(name));
        if (rule->takesValue) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) fail(ExitUsageError, QStringLiteral("--%1 needs a value").arg(name));
                // Takes the next word whatever it starts with and steps past it, so a value may
                // begin with a dash.
                value = args[++i];
            }
            parsed.values.insert(name, value);
        } else {
            if (inlineValue) fail(ExitUsageError, QStringLiteral("--%1 takes no value").arg(name));
            parsed.flags.insert(name);
        }
    }
    return parsed;
}

} // namespace tarvik::cli
