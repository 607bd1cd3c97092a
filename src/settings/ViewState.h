// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a window of the editor was left (its size, its columns, its sort), in
// a section of its own of the settings file, so that it opens as it was.

#include <QString>
#include <QStringList>

namespace tarvik {

// The values of `keys` in section `section` of the settings file, read at
// once; an empty text for a key that is not there.
QStringList ReadViewState(const QString& section, const QStringList& keys);
// Writes it into the settings file when there is one; a settings file that
// cannot be written throws AppError, as every write of the settings does.
void WriteViewState(const QString& section, const QString& key, const QString& value);

} // namespace tarvik
