#include "core/GameFile.h"

#include "core/FileLayer.h"
#include "core/NativePath.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace tarvik {

GameFile::GameFile() = default;
GameFile::~GameFile() { close(); }

Outcome GameFile::take(std::unique_ptr<QFile> file, QIODevice::OpenMode mode, const QString& path)
{
    QString error;
    if (!FileLayer::active().open(*file, mode, error)) return Outcome(Failure::Kind::OpenFile, error);
    file_ = std::move(file);
    path_ = path;
    return {};
}

Outcome GameFile::openExisting(const QString& path, Access access)
{
    close();
    const NativeStat info = StatPath(path);
    if (path.isEmpty() || !info.ok) return Outcome(Failure::Kind::OpenFile, QStringLiteral("No such file or directory"));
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
    return take(std::make_unique<QFile>(path), QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered,
                path);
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

} // namespace tarvik
