// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splitting a path the way the editor always has: at its last "/", "\" or
// ":", whatever the system, so that a path written on another system still
// splits where its user sees the folder end.

#include <QString>

namespace tarvik {

// The position of the last "/", "\" or ":", -1 when there is none.
inline qsizetype LastSeparator(const QString& path)
{
    qsizetype last = -1;
    for (const QChar sep : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        last = qMax(last, path.lastIndexOf(sep));
    return last;
}

// The text after the last separator.
inline QString FileNamePart(const QString& path)
{
    return path.mid(LastSeparator(path) + 1);
}

// The text up to and including the last separator (empty when none).
inline QString FolderPart(const QString& path)
{
    return path.left(LastSeparator(path) + 1);
}

} // namespace tarvik
