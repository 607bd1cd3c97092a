// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writing a small file as a whole, so that a crash or a refused write leaves
// either the old file or the new one, never a mix or a short file.

#include "core/Errors.h"

#include <QByteArray>
#include <QString>

namespace tarvik {

class GameFile;

// Makes the file's folder when it is missing, then replaces the file's
// content as ReplaceFileContent does (a fresh new file beside it, pushed to
// the disk, renamed over it). False when the system refuses any step or the
// folder takes no new file (kind WriteFile, with the system's text); the old
// file, if any, is then untouched.
Outcome WriteWholeFile(const QString& path, const QByteArray& bytes);

// Reads an open file from its start to its end, at most `maxBytes`: a file
// larger than that is refused after reading one byte beyond, never read on
// to its end, and so is one whose size changed while it was read (a writer
// at work). An I/O error throws IoError.
struct BoundedRead {
    enum class Problem { None, TooLarge, Changed };
    QByteArray bytes;
    Problem problem = Problem::None;
    bool ok() const { return problem == Problem::None; }
};
BoundedRead ReadOpenFile(GameFile& file, qint64 maxBytes);

} // namespace tarvik
