// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// File names as the system has them. On Linux a file name is bytes, and not
// every name is valid UTF-8; Qt's own conversion replaces such bytes, so the
// file could not be reached again. Here a path keeps them: each byte that is
// not part of valid UTF-8 stands in the QString as one of U+DC80..U+DCFF (a
// lone low surrogate, which no valid name contains), and goes back to the
// same byte on the way to the system. Valid UTF-8 names convert exactly as
// QFile::encodeName/decodeName do. On Windows the bytes are plain UTF-8.

#include "core/Errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#ifndef Q_OS_WIN
struct stat;
#endif

namespace tarvik {

QString PathFromNative(QByteArrayView bytes);
QByteArray NativeFromPath(const QString& path);

// stat() of a path by its native name (links followed); errno is set on
// failure. `isFile`/`isDir` tell the kind when it succeeded.
struct NativeStat {
    bool ok = false;
    int error = 0;
    bool isFile = false;
    bool isDir = false;
    bool isLink = false; // from lstat: the name itself is a symbolic link
    unsigned mode = 0;
    qint64 size = 0;
    qint64 links = 1;    // hard links to the file
    qint64 modified = 0; // seconds since the epoch
    unsigned owner = 0;  // the owning user
    unsigned group = 0;  // and group
};
NativeStat StatPath(const QString& path);
#ifndef Q_OS_WIN
// What a successful stat(), fstat() or fstatat() gave; `isLink` from its
// mode, which only a call that does not follow links can see.
NativeStat NativeStatOf(const struct ::stat& st);
#endif

// Removes a file by its native name; fails with the system's text when the
// system refuses.
Outcome RemovePath(const QString& path);

} // namespace tarvik
