// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WindowsFiles.h"

#ifdef Q_OS_WIN

#include <QDeadlineTimer>
#include <QDir>
#include <QThread>

#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace tarvik::windows {

namespace {

// Wraps the Win32 calls for opening, replacing, probing and locking files, and for the user's
// folders and command line, behind functions that take and give Qt types. Paths go through wide(),
// which turns forward slashes into backslashes and gives UTF-16 for the W calls. OpenShared and
// ReplaceByName hand failures back as text made by ErrorText, and read the last error code before
// any clean-up call could change it. Only FileLock keeps state between calls: the handle of the
// file it has locked.
std::wstring wide(const QString& path) { return QDir::toNativeSeparators(path).toStdWString(); }

} // namespace

QString ErrorText(unsigned long code)
{
    // FORMAT_MESSAGE_ALLOCATE_BUFFER makes the system allocate the text and store its address
    // here, hence the cast below and the LocalFree. No arguments are passed for placeholders such
    // as %1, so IGNORE_INSERTS must leave them alone.
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                       | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    QString message = n ? QString::fromWCharArray(text, int(n)).trimmed() : QString();
    if (text) LocalFree(text);
    // Trimming came first because system texts end in a line break: "Access is denied.\r\n"
    // becomes "Access is denied".
    if (message.endsWith(u'.')) message.chop(1);
    return message.isEmpty() ? QStringLiteral("Windows error %1").arg(code) : message;
}

int OpenShared(const QString& path, QIODevice::OpenMode mode, QString& error)
{
    const bool reads = mode & QIODevice::ReadOnly;
    const bool writes = mode & QIODevice::WriteOnly;
    DWORD disposition = OPEN_EXISTING;
    // Without writing, the file must exist. With it, NewOnly wins over the other flags: WriteOnly
    // | Truncate gives CREATE_ALWAYS, adding ExistingOnly gives TRUNCATE_EXISTING, and WriteOnly
    // alone gives OPEN_ALWAYS, which keeps the old content.
    if (writes) {
        if (mode & QIODevice::NewOnly) disposition = CREATE_NEW;
        else if (mode & QIODevice::ExistingOnly) disposition = (mode & QIODevice::Truncate) ? TRUNCATE_EXISTING : OPEN_EXISTING;
        else disposition = (mode & QIODevice::Truncate) ? CREATE_ALWAYS : OPEN_ALWAYS;
    }
    HANDLE h = CreateFileW(wide(path).c_str(), (reads ? GENERIC_READ : 0) | (writes ? GENERIC_WRITE : 0),
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        error = ErrorText(GetLastError());
        return -1;
    }
    int flags = _O_BINARY | (reads && writes ? _O_RDWR : writes ? _O_WRONLY : _O_RDONLY);
    if (mode & QIODevice::Append) flags |= _O_APPEND;
    // On success the descriptor owns the handle, and closing the descriptor closes both. On
    // failure the handle still belongs to this function, which has to close it.
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags);
    if (fd < 0) {
        error = ErrorText(GetLastError());
        CloseHandle(h);
    }
    return fd;
}

bool ReplaceByName(const QString& from, const QString& to, QString& error)
{
    const std::wstring source = wide(from);
    const std::wstring target = wide(to);
    const DWORD attributes = GetFileAttributesW(target.c_str());
    // A folder at the name stays: only a file is replaced.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // No call has failed at this point, so the code is chosen here instead of read from
        // GetLastError.
        error = ErrorText(ERROR_ACCESS_DENIED);
        return false;
    }
    // The new file carries the old one's attributes (hidden, system,
    // archive), as ReplaceFileW would give them. ReplaceFileW itself is not
    // used: it takes the old file away before the new one has its name, and
    // a crash in between leaves no file at all (the kill drill meets that
    // under Wine). A rename with replace is one step on NTFS.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        constexpr DWORD kept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE
                             | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        if (attributes & kept) SetFileAttributesW(source.c_str(), attributes & kept);
    }
    // MOVEFILE_WRITE_THROUGH: the call returns once the rename is on the
    // disk, which takes the place of pushing the folder to the disk.
    if (MoveFileExW(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    error = ErrorText(GetLastError());
    return false;
}

QString UserFolder(bool roaming)
{
    wchar_t* path = nullptr;
    const HRESULT hr = SHGetKnownFolderPath(roaming ? FOLDERID_RoamingAppData : FOLDERID_LocalAppData,
                                            KF_FLAG_CREATE, nullptr, &path);
    QString folder = SUCCEEDED(hr) && path ? QString::fromWCharArray(path) : QString();
    // The buffer has to be freed whether or not the call succeeded; a null pointer is accepted.
    CoTaskMemFree(path);
    if (folder.isEmpty()) return folder;
    return QDir::cleanPath(QDir::fromNativeSeparators(folder) + QStringLiteral("/Tarvik Editor"));
}

QString WindowsDirectory()
{
    wchar_t buffer[MAX_PATH + 1] = {};
    const UINT n = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    // On success n leaves out the terminating null. If the buffer were too small, n would be the
    // size needed, which is above MAX_PATH, and the buffer would not hold the path.
    return n == 0 || n > MAX_PATH ? QString() : QString::fromWCharArray(buffer, int(n));
}

bool MayWriteFile(const QString& path)
{
    const std::wstring name = wide(path);
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return false;
    // Opened for writing and closed again: nothing of the file changes.
    HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return true;
    }
    // Only a refusal of access counts as "may not write". A sharing violation gives true, and so
    // does a path where no file exists.
    return GetLastError() != ERROR_ACCESS_DENIED;
}

QStringList CommandLineArguments()
{
    QStringList args;
    int count = 0;
    wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!list) return args;
    // Starts at 1 because entry 0 is the program's name. The list and its strings are one block,
    // so a single LocalFree releases them.
    for (int i = 1; i < count; ++i) args << QString::fromWCharArray(list[i]);
    LocalFree(list);
    return args;
}

FileLock::~FileLock() { release(); }

FileLock::Result FileLock::lock(const QString& path, int waitMs)
{
    // An object holds at most one lock: an earlier one is given up first, even if the new one is
    // then not obtained.
    release();
    HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Result::NoFile;
    const QDeadlineTimer deadline(waitMs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(waitMs));
    for (;;) {
        OVERLAPPED at{};
        // Fails at once instead of blocking, so that the loop can keep to the deadline: with
        // waitMs 50 it tries at about 0, 20, 40 and 60 ms, then gives Busy; with 0 it tries once.
        // The range starts at offset 0 and has the greatest length, so an empty file can be locked
        // too.
        if (LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &at)) {
            handle_ = h;
            return Result::Locked;
        }
        const DWORD code = GetLastError();
        // Only a lock held elsewhere is worth waiting for; other errors end the loop at once with
        // NoFile.
        if (code != ERROR_LOCK_VIOLATION || deadline.hasExpired()) {
            CloseHandle(h);
            return code == ERROR_LOCK_VIOLATION ? Result::Busy : Result::NoFile;
        }
        QThread::msleep(20);
    }
}

void FileLock::release()
{
    // Makes a second release harmless, as when the destructor follows an explicit call. The range
    // unlocked below must match the one taken in lock().
    if (!handle_) return;
    OVERLAPPED at{};
    UnlockFileEx(handle_, 0, MAXDWORD, MAXDWORD, &at);
    CloseHandle(handle_);
    handle_ = nullptr;
}

} // namespace tarvik::windows

#endif
