#pragma once
// How a window of the editor was left (its size, its columns, its sort), in
// a section of its own of the settings file, so that it opens as it was.

#include <QString>

namespace tarvik {

// The value of `key` in section `section` of the settings file; empty when
// it is not there.
QString ReadViewState(const QString& section, const QString& key);
// Writes it into the settings file when there is one; a settings file that cannot be written throws AppError, as
// every write of the settings does.
void WriteViewState(const QString& section, const QString& key, const QString& value);

} // namespace tarvik
