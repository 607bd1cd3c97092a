// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FileLayer.h"

#include "core/NativePath.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include "core/WindowsFiles.h"

#include <io.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvik {

namespace {

// Opens, reads and writes through QFile, behind a layer that can be swapped. active() gives the
// installed layer, or else the single real one. open() first gets a descriptor from the system and
// then hands it to the QFile, while read() and write() pass the call on and copy the error text
// when it fails.
FileLayer& realLayer()
{
    static FileLayer real;
    return real;
}

// Borrowed, not owned: a layer must stay alive for as long as it is installed, since active()
// dereferences it.
FileLayer* installed = nullptr;

} // namespace

FileLayer::~FileLayer() = default;

bool FileLayer::open(QFile& file, QIODevice::OpenMode mode, QString& error, const OpenAt& at)
{
#ifndef Q_OS_WIN
    // Opened by the file's native name (NativePath), so that a name that is
    // not UTF-8 is reached too; the QFile then works on that handle.
    int flags = O_CLOEXEC;
    // ReadWrite is both bits together, so it is compared whole and tested before WriteOnly, which
    // it contains.
    if ((mode & QIODevice::ReadWrite) == QIODevice::ReadWrite) flags |= O_RDWR;
    else if (mode & QIODevice::WriteOnly) flags |= O_WRONLY;
    else flags |= O_RDONLY;
    if (mode & QIODevice::WriteOnly) {
        if (mode & QIODevice::NewOnly) flags |= O_CREAT | O_EXCL;
        else if (!(mode & QIODevice::ExistingOnly)) flags |= O_CREAT;
        if (mode & QIODevice::Truncate) flags |= O_TRUNC;
        if (mode & QIODevice::Append) flags |= O_APPEND;
    }
    const QByteArray name = NativeFromPath(at.folder >= 0 ? at.name : file.fileName());
    const int fd = at.folder >= 0 ? ::openat(at.folder, name.constData(), flags | O_NOFOLLOW, 0666)
                                  : ::open(name.constData(), flags, 0666);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat st {};
    // The system lets a folder be opened for reading, so that case is turned down here.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        error = QString::fromLocal8Bit(std::strerror(EISDIR));
        return false;
    }
    // The flags removed here have had their effect in the open above. On success the QFile owns fd
    // and closes it; on failure it is closed below, after the error text is taken.
    if (file.open(fd, mode & ~(QIODevice::NewOnly | QIODevice::ExistingOnly | QIODevice::Truncate),
                  QFileDevice::AutoCloseHandle))
        return true;
    error = file.errorString();
    ::close(fd);
    return false;
#else
    Q_UNUSED(at);
    const int fd = windows::OpenShared(file.fileName(), mode, error);
    if (fd < 0) return false;
    if (file.open(fd, mode & ~(QIODevice::NewOnly | QIODevice::ExistingOnly | QIODevice::Truncate),
                  QFileDevice::AutoCloseHandle))
        return true;
    error = file.errorString();
    ::_close(fd);
    return false;
#endif
}

qint64 FileLayer::read(QFile& file, char* data, qint64 n, QString& error)
{
    const qint64 got = file.read(data, n);
    if (got < 0) error = file.errorString();
    return got;
}

qint64 FileLayer::write(QFile& file, const char* data, qint64 n, QString& error)
{
    const qint64 put = file.write(data, n);
    if (put < 0) error = file.errorString();
    return put;
}

FileLayer& FileLayer::active() { return installed ? *installed : realLayer(); }

FileLayer* FileLayer::install(FileLayer* layer)
{
    FileLayer* previous = installed;
    installed = layer;
    return previous;
}

} // namespace tarvik
