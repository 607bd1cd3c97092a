// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of one tarvik-cli command: positional words and options.
// Options are "--name VALUE", "--name=VALUE" or a plain flag, some also
// "-n VALUE"; "--" ends them.

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace tarvik::cli {

struct OptionRule {
    QString name;    // without the dashes
    bool takesValue;
    QChar shortName = {}; // "-o" for "--output", when it has one
};

struct ParsedArgs {
    QString command;
    QStringList positional;
    QMap<QString, QString> values;
    QSet<QString> flags;
    bool help = false;

    bool has(const QString& name) const { return values.contains(name) || flags.contains(name); }
    QString value(const QString& name) const { return values.value(name); }
};

// Fails with a usage error for an unknown option, a missing value or an
// option given twice. "--help" and "-h" are known to every command.
ParsedArgs ParseArgs(const QString& command, const QStringList& args, const QList<OptionRule>& rules);

// The candidate nearest to a mistyped word (letters swapped, one missing,
// one too many or one wrong count as one edit), or an empty text when none
// is near enough to be what was meant. Case is ignored.
QString NearestWord(const QString& word, const QStringList& candidates);
// " (did you mean X?)" for the nearest candidate, else `otherwise`.
QString DidYouMean(const QString& word, const QStringList& candidates, const QString& otherwise = QString());

// The moved flag as people write it: 0/1, no/yes, false/true (case ignored).
std::optional<bool> ParseMoved(const QString& text);

} // namespace tarvik::cli
