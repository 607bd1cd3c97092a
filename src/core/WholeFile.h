#pragma once
// Writing a small file as a whole, so that a crash or a refused write leaves
// either the old file or the new one, never a mix or a short file.

#include "core/Errors.h"

#include <QByteArray>
#include <QString>

namespace tarvik {

// Makes the file's folder when it is missing, then replaces the file's
// content as ReplaceFileContent does (a fresh new file beside it, pushed to
// the disk, renamed over it). False when the system refuses any step or the
// folder takes no new file (kind WriteFile, with the system's text); the old
// file, if any, is then untouched.
Outcome WriteWholeFile(const QString& path, const QByteArray& bytes);

} // namespace tarvik
