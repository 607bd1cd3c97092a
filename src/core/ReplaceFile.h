#pragma once
// Replacing a file's whole content so that a crash at any moment leaves the
// old file or the new one, byte for byte, and never writes through a name
// that someone else planted: the new content goes to a new file with a
// fresh unique name in the same folder (created exclusively, so an existing
// name or a symbolic link there is never opened), is pushed to the disk,
// takes the file's name, and the folder is pushed to the disk as well.

#include "core/Errors.h"

#include <QByteArrayView>
#include <QString>

namespace tarvik {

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

// The path a save writes to: a symbolic link's final target, else `path`.
QString ResolvedTarget(const QString& path);

// Pushes a folder's entries to the disk (after a rename in it). Does
// nothing where the system has no such call.
void SyncFolderOf(const QString& path);

// An advisory lock for saving one file: held on the file's folder, a name
// that survives the file being replaced, from construction to destruction.
// Two saves into one folder wait for each other; a folder that cannot be
// locked leaves the save unlocked rather than refused.
class SaveLock {
public:
    explicit SaveLock(const QString& path);
    ~SaveLock();
    SaveLock(const SaveLock&) = delete;
    SaveLock& operator=(const SaveLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

} // namespace tarvik
