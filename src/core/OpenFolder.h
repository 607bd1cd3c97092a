// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder held open by its handle. Every file operation of one save (read,
// backup, new file, rename, push to the disk) goes through one OpenFolder,
// so a folder whose name is swapped for another (or for a link) meanwhile
// cannot send any of them elsewhere: the handle stays on the folder that was
// opened. Names given here are plain names inside the folder, never paths,
// and a symbolic link at such a name is never followed.
//
// On POSIX systems the calls are openat/renameat/unlinkat/fstatat on the
// folder's descriptor; elsewhere the same operations go by path.

#include "core/NativePath.h"

#include <QString>
#include <QStringList>

namespace tarvik {

// The folder part and the name part of a path, split at its last separator
// by the text alone, so that bytes that are not UTF-8 are kept.
QString FolderOfPath(const QString& path);
QString NameOfPath(const QString& path);

class OpenFolder {
public:
    OpenFolder() = default;
    ~OpenFolder();
    OpenFolder(OpenFolder&& other) noexcept;
    OpenFolder& operator=(OpenFolder&& other) noexcept;
    OpenFolder(const OpenFolder&) = delete;
    OpenFolder& operator=(const OpenFolder&) = delete;

    // Opens the folder at `path`; a link at the path is followed.
    static OpenFolder Open(const QString& path);

    bool isOpen() const;
    QString path() const { return path_; }
    // What the system said when opening failed.
    QString error() const { return error_; }
    // The path of a name inside, for messages.
    QString pathOf(const QString& name) const;

    // Facts of a name inside the folder; a link is told, not followed.
    NativeStat stat(const QString& name) const;
    // Gives `from` the name `to`, replacing what `to` named (a link at `to`
    // is replaced, never written through). False with `error` set on refusal.
    bool rename(const QString& from, const QString& to, QString& error) const;
    bool remove(const QString& name) const;
    // Makes a folder inside, readable by its owner alone; true when it is
    // there afterwards (made now or before).
    bool makeFolder(const QString& name) const;
    // Opens a folder inside; a link at its name is refused.
    OpenFolder openFolder(const QString& name) const;
    // Pushes the folder's entries to the disk (after a rename in it).
    void sync() const;
    // The names inside, at most `max` of them ("." and ".." left out).
    QStringList names(int max) const;

#ifndef Q_OS_WIN
    int handle() const { return fd_; }
#endif

private:
    QString path_;
    QString error_;
#ifndef Q_OS_WIN
    int fd_ = -1;
#else
    bool open_ = false;
#endif
};

// Removes the temporary files that a killed save of ours left in `folder`:
// names of the form ".NAME.RANDOM.tmp" (and those matching `alsoPattern`, a
// regular expression over the whole name), regular files of this user,
// untouched for more than an hour. Anything else is left alone.
void RemoveStaleTemporaries(const OpenFolder& folder, const QString& alsoPattern = QString());

} // namespace tarvik
