#include "core/GameFile.h"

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

GameFile::Faults& GameFile::testFaults()
{
    static Faults faults;
    return faults;
}

void GameFile::clearTestFaults() { testFaults() = Faults{}; }

GameFile::GameFile() = default;
GameFile::~GameFile() { close(); }

bool GameFile::openExisting(const QString& path, Access access)
{
    close();
    QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        error_ = QStringLiteral("No such file or directory");
        return false;
    }
    if (!info.isFile()) {
        error_ = QStringLiteral("Not a regular file");
        return false;
    }
    auto f = std::make_unique<QFile>(path);
    QIODevice::OpenMode mode = QIODevice::ExistingOnly | QIODevice::Unbuffered
        | (access == Access::ReadWrite ? QIODevice::ReadWrite : QIODevice::ReadOnly);
    if (!f->open(mode)) {
        error_ = f->errorString();
        return false;
    }
    file_ = std::move(f);
    error_.clear();
    return true;
}

bool GameFile::create(const QString& path)
{
    close();
    if (QFileInfo(path).isDir()) {
        error_ = QStringLiteral("Is a directory");
        return false;
    }
    auto f = std::make_unique<QFile>(path);
    if (!f->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
        error_ = f->errorString();
        return false;
    }
    file_ = std::move(f);
    error_.clear();
    return true;
}

bool GameFile::createNew(const QString& path)
{
    close();
    auto f = std::make_unique<QFile>(path);
    if (!f->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        error_ = f->errorString();
        return false;
    }
    file_ = std::move(f);
    error_.clear();
    return true;
}

int GameFile::handle() const { return file_ ? file_->handle() : -1; }

void GameFile::fail(const QString& what) const
{
    const QString name = file_ ? file_->fileName() : QString();
    const QString reason = file_ && !file_->errorString().isEmpty()
        ? file_->errorString() : QStringLiteral("Unknown error");
    throw IoError(QStringLiteral("I/O error %1 %2: %3").arg(what, name, reason));
}

void GameFile::seek(qint64 pos)
{
    if (!file_) throw IoError(QStringLiteral("I/O error: file not open"));
    if (!file_->seek(pos)) fail(QStringLiteral("seeking in"));
}

qint64 GameFile::pos() const { return file_ ? file_->pos() : 0; }

qint64 GameFile::size() const { return file_ ? file_->size() : 0; }

qint64 GameFile::read(void* buffer, qint64 n)
{
    if (!file_) throw IoError(QStringLiteral("I/O error: file not open"));
    Faults& faults = testFaults();
    // A failing device hands out what it has before the failing byte, and
    // the next read fails.
    if (faults.failReadsAfter >= 0 && faults.bytesRead >= faults.failReadsAfter)
        throw IoError(QStringLiteral("I/O error reading %1: Input/output error").arg(file_->fileName()));
    if (faults.failReadsAfter >= 0) n = qMin(n, faults.failReadsAfter - faults.bytesRead);
    const qint64 got = file_->read(static_cast<char*>(buffer), n);
    if (got < 0) fail(QStringLiteral("reading"));
    faults.bytesRead += got;
    return got;
}

qint64 GameFile::write(const void* buffer, qint64 n)
{
    if (!file_) throw IoError(QStringLiteral("I/O error: file not open"));
    Faults& faults = testFaults();
    if (faults.failWritesAfter >= 0 && faults.bytesWritten + n > faults.failWritesAfter)
        throw IoError(QStringLiteral("I/O error writing %1: No space left on device").arg(file_->fileName()));
    qint64 allowed = n;
    if (faults.shortWritesAfter >= 0)
        allowed = qBound<qint64>(0, faults.shortWritesAfter - faults.bytesWritten, n);
    qint64 done = 0;
    const char* p = static_cast<const char*>(buffer);
    while (done < allowed) {
        const qint64 put = file_->write(p + done, allowed - done);
        if (put < 0) fail(QStringLiteral("writing"));
        if (put == 0) break;
        done += put;
    }
    faults.bytesWritten += done;
    return done;
}

bool GameFile::atEnd() const { return !file_ || file_->pos() >= file_->size(); }

void GameFile::flush()
{
    if (!file_) return;
    if (!file_->flush()) fail(QStringLiteral("writing"));
#ifdef Q_OS_WIN
    if (_commit(file_->handle()) != 0)
#else
    if (::fsync(file_->handle()) != 0)
#endif
        throw IoError(QStringLiteral("I/O error writing %1: %2")
                          .arg(file_->fileName(), QString::fromLocal8Bit(std::strerror(errno))));
}

void GameFile::close()
{
    if (file_) {
        file_->close();
        file_.reset();
    }
}

bool GameFile::isOpen() const { return file_ != nullptr; }

QString GameFile::path() const { return file_ ? file_->fileName() : QString(); }

QString GameFile::errorString() const { return error_; }

} // namespace tarvik
