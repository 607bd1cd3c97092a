// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Windows build does through the system's own wide-character API
// where the portable code goes through POSIX: replacing a file on NTFS, the
// lock of a save, the user's folders and the command line. Every name goes
// to the system as UTF-16, so names outside the ANSI code page are reached.
// Declared on Windows only.

#include <QtGlobal>

#ifdef Q_OS_WIN

#include <QIODevice>
#include <QString>
#include <QStringList>

namespace tarvik::windows {

// Gives `from` (a file just written and pushed to the disk) the name `to`
// in one step (MoveFileExW, replacing, with write-through), with the
// attributes of the file it replaces. A folder at `to` is never replaced.
// False with `error` (the system's text) when the file could not take the
// name; `from` and `to` are then as they were.
bool ReplaceByName(const QString& from, const QString& to, QString& error);

// Opens a file by its UTF-16 name for QFile::open(int fd, ...), shared for
// reading, writing and deleting: a save may then give another file this
// one's name while it is still open, as on POSIX systems (QFile's own open
// does not share deleting). `mode` as for QFile (NewOnly, ExistingOnly,
// Truncate, Append). -1 with `error` set on refusal.
int OpenShared(const QString& path, QIODevice::OpenMode mode, QString& error);

// The system's text for a Windows error code.
QString ErrorText(unsigned long code);

// A known folder of the user: the roaming application data folder
// (settings) or the local one (data kept on this machine), with
// "\Tarvik Editor" appended. Empty when the system has none.
QString UserFolder(bool roaming);

// The Windows directory ("C:\Windows").
QString WindowsDirectory();

// False when this user may not write the existing file `path`: it is
// read-only, or the system refuses to open it for writing (access denied,
// as in the Windows directory for a normal user). Another program that
// has it open just now does not count: that passes.
bool MayWriteFile(const QString& path);

// The program's arguments (without its name), from the wide command line.
QStringList CommandLineArguments();

// An exclusive lock (LockFileEx) on the whole of a lock file, which is made
// when missing. Taking it waits up to `waitMs` (negative: as long as it
// takes). Released by release() or the destructor, and by the system when
// the process ends, however it ends.
class FileLock {
public:
    FileLock() = default;
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    enum class Result { Locked, Busy, NoFile };
    Result lock(const QString& path, int waitMs);
    void release();
    bool held() const { return handle_ != nullptr; }

private:
    void* handle_ = nullptr;
};

} // namespace tarvik::windows

#endif
