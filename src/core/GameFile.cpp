// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GameFile.h"

#include "core/FileLayer.h"
#include "core/NativePath.h"
#include "core/OpenFolder.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvik {

// Holds at most one open file and moves blocks to and from it. The open functions first close the
// current file, then look at the name where the case needs it, and go through take() or takeIn(),
// which store the QFile and its path only once the active FileLayer has opened it. A failed open
// therefore leaves the object closed. Reads and writes go through the layer as well, whereas seek,
// size, truncate and flush work on the QFile directly.
GameFile::GameFile() = default;
// Defined here, where QFile is a complete type, as the unique_ptr needs in order to delete it.
GameFile::~GameFile() { close(); }

Outcome GameFile::take(std::unique_ptr<QFile> file, QIODevice::OpenMode mode, const QString& path)
{
    QString error;
    if (!FileLayer::active().open(*file, mode, error, {})) return Outcome(Failure::Kind::OpenFile, error);
    file_ = std::move(file);
    path_ = path;
    return {};
}

Outcome GameFile::openExisting(const QString& path, Access access)
{
    close();
    const NativeStat info = StatPath(path);
    if (path.isEmpty() || !info.ok) return Outcome(Failure::Kind::OpenFile, QStringLiteral("No such file or directory"));
    // Asked before the open, because opening a pipe, for one, can wait for its other end.
    if (!info.isFile) return Outcome(Failure::Kind::OpenFile, QStringLiteral("Not a regular file"));
    const QIODevice::OpenMode mode = QIODevice::ExistingOnly | QIODevice::Unbuffered
        | (access == Access::ReadWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    return take(std::make_unique<QFile>(path), mode, path);
}

Outcome GameFile::create(const QString& path)
{
    close();
    if (StatPath(path).isDir) return Outcome(Failure::Kind::OpenFile, QStringLiteral("Is a directory"));
    return take(std::make_unique<QFile>(path), QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered,
                path);
}

Outcome GameFile::createNew(const QString& path)
{
    close();
    // No look at the name beforehand: NewOnly leaves the check to the open itself, so there is no
    // gap between the two in which a file could appear.
    return take(std::make_unique<QFile>(path), QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                path);
}

Outcome GameFile::openExistingIn(const OpenFolder& folder, const QString& name, Access access)
{
    close();
    if (!folder.isOpen()) return Outcome(Failure::Kind::OpenFile, folder.error());
    const NativeStat info = folder.stat(name);
    if (name.isEmpty() || !info.ok) return Outcome(Failure::Kind::OpenFile, QStringLiteral("No such file or directory"));
    if (!info.isFile)
        return Outcome(Failure::Kind::OpenFile, info.isLink ? QStringLiteral("A symbolic link") : QStringLiteral("Not a regular file"));
    const Outcome opened = takeIn(folder, name,
                                  QIODevice::ExistingOnly | QIODevice::Unbuffered |
                                      (access == Access::ReadWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly));
    if (opened.failed()) return opened;
    // The name may have been swapped between the look and the open.
    if (!stat().isFile) {
        close();
        return Outcome(Failure::Kind::OpenFile, QStringLiteral("Not a regular file"));
    }
    return {};
}

Outcome GameFile::createNewIn(const OpenFolder& folder, const QString& name)
{
    close();
    if (!folder.isOpen()) return Outcome(Failure::Kind::OpenFile, folder.error());
    return takeIn(folder, name, QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered);
}

Outcome GameFile::takeIn(const OpenFolder& folder, const QString& name, QIODevice::OpenMode mode)
{
#ifndef Q_OS_WIN
    // By the name inside the folder; the QFile carries no name, since Qt
    // reads some names (":x") as its own resources.
    QString error;
    auto file = std::make_unique<QFile>();
    // Both callers check folder.isOpen() first: with a handle of -1 the layer would fall back to
    // the QFile's name, which is empty here.
    if (!FileLayer::active().open(*file, mode, error, OpenAt{folder.handle(), name}))
        return Outcome(Failure::Kind::OpenFile, error);
    file_ = std::move(file);
    path_ = folder.pathOf(name);
    return {};
#else
    return take(std::make_unique<QFile>(folder.pathOf(name)), mode, folder.pathOf(name));
#endif
}

NativeStat GameFile::stat() const
{
    NativeStat s;
    if (!file_) return s;
#ifndef Q_OS_WIN
    struct stat st {};
    // Asks the handle, not the name, so the answer is about the open file even if the name now
    // leads elsewhere.
    if (::fstat(file_->handle(), &st) != 0) {
        s.error = errno;
        return s;
    }
    s = NativeStatOf(st);
#else
    s = StatPath(path_);
#endif
    return s;
}

void GameFile::truncate(qint64 size)
{
    if (!file_) throw IoError(QStringLiteral("I/O error: file not open"));
    if (!file_->resize(size)) fail(QStringLiteral("writing"), file_->errorString());
}

int GameFile::handle() const { return file_ ? file_->handle() : -1; }

void GameFile::fail(const QString& what, const QString& reason) const
{
    const QString name = file_ ? path_ : QString();
    // One arg() call fills the three places at once, so a "%2" inside a file name stays as it is.
    // With "writing", a.sav and an empty reason the text is "I/O error writing a.sav: Unknown
    // error".
    throw IoError(QStringLiteral("I/O error %1 %2: %3")
                      .arg(what, name, reason.isEmpty() ? QStringLiteral("Unknown error") : reason));
}

void GameFile::seek(qint64 pos)
{
    if (!file_) throw IoError(QStringLiteral("I/O error: file not open"));
    if (!file_->seek(pos)) fail(QStringLiteral("seeking in"), file_->errorString());
}

qint64 GameFile::pos() const { return file_ ? file_->pos() : 0; }

qint64 GameFile::size() const { return file_ ? file_->size() : 0; }

qint64 GameFile::read(void* buffer, qint64 n)
{
    if (!file_) throw IoError(QStringLiteral("I/O error: file not open"));
    QString error;
    const qint64 got = FileLayer::active().read(*file_, static_cast<char*>(buffer), n, error);
    if (got < 0) fail(QStringLiteral("reading"), error);
    return got;
}

qint64 GameFile::write(const void* buffer, qint64 n)
{
    if (!file_) throw IoError(QStringLiteral("I/O error: file not open"));
    qint64 done = 0;
    const char* p = static_cast<const char*>(buffer);
    // The layer may take less than it was offered, so the rest is offered again. With n = 10 and
    // counts of 6 and then 0 the loop stops and 6 is returned, so the caller has to compare the
    // result with n. A negative count throws instead, though earlier parts may already be in the
    // file.
    while (done < n) {
        QString error;
        const qint64 put = FileLayer::active().write(*file_, p + done, n - done, error);
        if (put < 0) fail(QStringLiteral("writing"), error);
        if (put == 0) break;
        done += put;
    }
    return done;
}

bool GameFile::atEnd() const { return !file_ || file_->pos() >= file_->size(); }

void GameFile::flush()
{
    if (!file_) return;
    // Two stages: what QFile itself still holds goes to the system first, so that the commit after
    // it covers everything written.
    if (!file_->flush()) fail(QStringLiteral("writing"), file_->errorString());
#ifdef Q_OS_WIN
    if (_commit(file_->handle()) != 0)
#else
    if (::fsync(file_->handle()) != 0)
#endif
        throw IoError(QStringLiteral("I/O error writing %1: %2")
                          .arg(path_, QString::fromLocal8Bit(std::strerror(errno))));
}

// Does nothing when no file is open, so it may be called twice. It does not force data to the
// disk; a caller who needs that calls flush() before, since flush() returns silently once the file
// is closed.
void GameFile::close()
{
    if (file_) {
        file_->close();
        file_.reset();
    }
}

bool GameFile::isOpen() const { return file_ != nullptr; }

QString GameFile::path() const { return file_ ? path_ : QString(); }

} // namespace tarvik
