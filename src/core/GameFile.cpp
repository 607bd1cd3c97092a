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

GameFile::GameFile() = default;
GameFile::~GameFile() { close(); }

bool GameFile::openExisting(const QString& path, Access access)
{
    close();
    const NativeStat info = StatPath(path);
    if (path.isEmpty() || !info.ok) {
        error_ = QStringLiteral("No such file or directory");
        return false;
    }
    if (!info.isFile) {
        error_ = QStringLiteral("Not a regular file");
        return false;
    }
    auto f = std::make_unique<QFile>(path);
    QIODevice::OpenMode mode = QIODevice::ExistingOnly | QIODevice::Unbuffered
        | (access == Access::ReadWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    if (!FileLayer::active().open(*f, mode, error_, {})) return false;
    file_ = std::move(f);
    path_ = path;
    error_.clear();
    return true;
}

bool GameFile::create(const QString& path)
{
    close();
    if (StatPath(path).isDir) {
        error_ = QStringLiteral("Is a directory");
        return false;
    }
    auto f = std::make_unique<QFile>(path);
    if (!FileLayer::active().open(*f, QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered,
                                  error_, {}))
        return false;
    file_ = std::move(f);
    path_ = path;
    error_.clear();
    return true;
}

bool GameFile::createNew(const QString& path)
{
    close();
    auto f = std::make_unique<QFile>(path);
    if (!FileLayer::active().open(*f, QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, error_, {}))
        return false;
    file_ = std::move(f);
    path_ = path;
    error_.clear();
    return true;
}

bool GameFile::openIn(int folder, const QString& name, const QString& shown, QIODevice::OpenMode mode)
{
    close();
    auto f = folder >= 0 ? std::make_unique<QFile>() : std::make_unique<QFile>(shown);
    if (!FileLayer::active().open(*f, mode | QIODevice::Unbuffered, error_, OpenAt{folder, name})) return false;
    file_ = std::move(f);
    path_ = shown;
    error_.clear();
    return true;
}

bool GameFile::openExistingIn(const OpenFolder& folder, const QString& name, Access access)
{
    close();
    if (!folder.isOpen()) {
        error_ = folder.error();
        return false;
    }
    const NativeStat info = folder.stat(name);
    if (name.isEmpty() || !info.ok) {
        error_ = QStringLiteral("No such file or directory");
        return false;
    }
    if (!info.isFile) {
        error_ = info.isLink ? QStringLiteral("A symbolic link") : QStringLiteral("Not a regular file");
        return false;
    }
#ifndef Q_OS_WIN
    const int at = folder.handle();
#else
    const int at = -1;
#endif
    if (!openIn(at, name, folder.pathOf(name),
                QIODevice::ExistingOnly | (access == Access::ReadWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly)))
        return false;
    // The name may have been swapped between the look and the open.
    if (!stat().isFile) {
        close();
        error_ = QStringLiteral("Not a regular file");
        return false;
    }
    return true;
}

bool GameFile::createNewIn(const OpenFolder& folder, const QString& name)
{
    close();
    if (!folder.isOpen()) {
        error_ = folder.error();
        return false;
    }
#ifndef Q_OS_WIN
    const int at = folder.handle();
#else
    const int at = -1;
#endif
    return openIn(at, name, folder.pathOf(name), QIODevice::WriteOnly | QIODevice::NewOnly);
}

NativeStat GameFile::stat() const
{
    NativeStat s;
    if (!file_) return s;
#ifndef Q_OS_WIN
    struct stat st {};
    if (::fstat(file_->handle(), &st) != 0) {
        s.error = errno;
        return s;
    }
    s.ok = true;
    s.isFile = S_ISREG(st.st_mode);
    s.isDir = S_ISDIR(st.st_mode);
    s.mode = unsigned(st.st_mode);
    s.size = qint64(st.st_size);
    s.links = qint64(st.st_nlink);
    s.modified = qint64(st.st_mtime);
    s.owner = unsigned(st.st_uid);
    s.group = unsigned(st.st_gid);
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
    if (!file_->flush()) fail(QStringLiteral("writing"), file_->errorString());
#ifdef Q_OS_WIN
    if (_commit(file_->handle()) != 0)
#else
    if (::fsync(file_->handle()) != 0)
#endif
        throw IoError(QStringLiteral("I/O error writing %1: %2")
                          .arg(path_, QString::fromLocal8Bit(std::strerror(errno))));
}

void GameFile::close()
{
    if (file_) {
        file_->close();
        file_.reset();
    }
}

bool GameFile::isOpen() const { return file_ != nullptr; }

QString GameFile::path() const { return file_ ? path_ : QString(); }

QString GameFile::errorString() const { return error_; }

} // namespace tarvik
