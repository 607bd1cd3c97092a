// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replacing a file's whole content so that a crash at any moment leaves the
// old file or the new one, byte for byte, and never writes through a name
// that someone else planted: the new content goes to a new file with a
// fresh unique name in the same folder (created exclusively, so an existing
// name or a symbolic link there is never opened), is pushed to the disk,
// takes the file's name, and the folder is pushed to the disk as well.

#include "core/Errors.h"

#include "core/WindowsFiles.h"
#include <QByteArrayView>
#include <QString>

namespace tarvik {

class OpenFolder;
struct NativeStat;

struct ReplaceOptions {
    // A symbolic link at the path: true replaces the file it points to,
    // false replaces the link itself.
    bool followLink = true;
    // The new file takes the permission bits (and, where the process may
    // set it, the owner) of the file it replaces, or of `permissionsFrom`
    // when that is given.
    bool keepPermissions = true;
    QString permissionsFrom;
};

// Writes `bytes` as the whole new content of `path`. Fails (kind OpenFile,
// the system's text) when no new file can be made in the folder, and then
// nothing was changed; an I/O error while writing, pushing or renaming
// throws IoError after the new file was removed (the old file is then
// untouched).
Outcome ReplaceFileContent(const QString& path, QByteArrayView bytes, const ReplaceOptions& options = {});

// What a replace pushes to the disk. Everything by default: the new file
// before it takes the name, the folder after. A caller that gives several
// names in one folder may push the folder once, after the last (FileOnly);
// a file that can be made again from others, and whose loss or a cut-off
// content a reader notices, need not be pushed at all (Nothing).
enum class Push { FileAndFolder, FileOnly, Nothing };

// The same inside a folder held open, for `name` there: the new file is
// made, renamed and pushed to the disk through that folder alone. It takes
// the permissions of `permissions` (a file's facts), or of the file it
// replaces when that is null. Fails as ReplaceFileContent does.
Outcome ReplaceInFolder(const OpenFolder& folder, const QString& name, QByteArrayView bytes,
                              const NativeStat* permissions = nullptr, Push push = Push::FileAndFolder);

// The path a save writes to: a symbolic link's final target, else `path`.
QString ResolvedTarget(const QString& path);

// Pushes a folder's entries to the disk (after a rename in it). Does
// nothing where the system has no such call.
void SyncFolderOf(const QString& path);

// The lock that saves and restores of one folder take, so that two of them
// (the editor's, tarvik-cli's) never work on its files at the same time. It
// is a file of this user's own (in the user's runtime or cache folder, named
// after the folder's device and inode), so another user cannot hold it
// against us. Taking it waits at most `waitMs`; then busy() is true and the
// caller refuses with kBusyText. Where no lock file can be made the work
// goes on unlocked. Released on destruction.
inline const char* const kBusyText = "Another program is saving in this folder.";

class SaveLock {
public:
    static constexpr int DefaultWaitMs = 5000;
    explicit SaveLock(const QString& path, int waitMs = DefaultWaitMs);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
#ifndef Q_OS_WIN
    bool held() const { return fd_ >= 0; }
#else
    bool held() const { return lock_.held(); }
#endif
    bool busy() const { return busy_; }

    // The file that locks the folder of `path` (empty where none can be made).
    static QString LockFileOf(const QString& path);
    // For tests in one process: the wait that a lock made with the default
    // takes instead (0: the default again).
    static void SetDefaultWait(int waitMs);

private:
    int fd_ = -1;
    bool busy_ = false;
#ifdef Q_OS_WIN
    // LockFileEx on the lock file: Windows cannot lock a folder itself.
    windows::FileLock lock_;
#endif
};

} // namespace tarvik
