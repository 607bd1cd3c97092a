#pragma once
// The command line of one tarvik-cli command: positional words and options.
// Options are "--name VALUE", "--name=VALUE" or a plain flag; "--" ends them.

#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace tarvik::cli {

struct OptionRule {
    QString name;    // without the dashes
    bool takesValue;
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

} // namespace tarvik::cli
