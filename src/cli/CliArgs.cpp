#include "cli/CliArgs.h"

#include "cli/CliError.h"

#include <algorithm>
#include <vector>

namespace tarvik::cli {

namespace {
// Edit distance with adjacent transpositions (optimal string alignment).
int editDistance(const QString& a, const QString& b)
{
    const qsizetype n = a.size(), m = b.size();
    std::vector<std::vector<int>> d(size_t(n + 1), std::vector<int>(size_t(m + 1)));
    for (qsizetype i = 0; i <= n; ++i) d[size_t(i)][0] = int(i);
    for (qsizetype j = 0; j <= m; ++j) d[0][size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        for (qsizetype j = 1; j <= m; ++j) {
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            int v = std::min({d[size_t(i - 1)][size_t(j)] + 1, d[size_t(i)][size_t(j - 1)] + 1,
                              d[size_t(i - 1)][size_t(j - 1)] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                v = std::min(v, d[size_t(i - 2)][size_t(j - 2)] + 1);
            d[size_t(i)][size_t(j)] = v;
        }
    }
    return d[size_t(n)][size_t(m)];
}
} // namespace

QString NearestWord(const QString& word, const QStringList& candidates)
{
    const QString w = word.toLower();
    QString best;
    int bestDistance = 0;
    for (const QString& c : candidates) {
        const int d = editDistance(w, c.toLower());
        // Short words are near only by one edit, longer ones by two; a word
        // must keep more than half of its letters.
        const int allowed = c.size() <= 4 ? 1 : 2;
        if (d == 0 || d > allowed || d * 2 >= c.size()) continue;
        if (best.isEmpty() || d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}

QString DidYouMean(const QString& word, const QStringList& candidates, const QString& otherwise)
{
    const QString nearest = NearestWord(word, candidates);
    if (nearest.isEmpty()) return otherwise;
    return QStringLiteral(" (did you mean %1?)").arg(nearest);
}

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
    auto unknown = [&rules](const QString& option) {
        QStringList names{QStringLiteral("--help")};
        for (const OptionRule& r : rules) names << QStringLiteral("--") + r.name;
        fail(ExitUsageError, QStringLiteral("unknown option \"%1\"").arg(option) + DidYouMean(option, names));
    };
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
        if (!arg.startsWith(QLatin1String("--"))) unknown(arg);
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
        if (!rule) unknown(QStringLiteral("--") + name);
        if (parsed.has(name)) fail(ExitUsageError, QStringLiteral("--%1 is given twice").arg(name));
        if (rule->takesValue) {
            if (!inlineValue) {
                if (i + 1 >= args.size()) fail(ExitUsageError, QStringLiteral("--%1 needs a value").arg(name));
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
