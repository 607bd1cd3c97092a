#include "core/ReplaceFile.h"

#include "core/Errors.h"
#include "core/GameFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <system_error>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvik {

namespace {

std::filesystem::path fsPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

QString folderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    return folder.isEmpty() ? QStringLiteral(".") : folder;
}

// A name beside `target` that nobody is expected to use: hidden, with a
// random part, so that a name planted in advance cannot be guessed.
QString freshName(const QString& target)
{
    const QFileInfo info(target);
    return info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.') +
           QString::number(QRandomGenerator::system()->generate64(), 36) + QStringLiteral(".tmp");
}

void copyPermissions(GameFile& file, const QString& from)
{
#ifndef Q_OS_WIN
    struct stat st {};
    if (::stat(QFile::encodeName(from).constData(), &st) != 0) return;
    // The owner first: changing it may clear set-id bits, which the mode
    // then puts back where the process may.
    if (::fchown(file.handle(), st.st_uid, st.st_gid) != 0) {
        // Only the owner or root may hand a file to another user; the new
        // file stays the process's own then.
    }
    if (::fchmod(file.handle(), st.st_mode & 07777) != 0)
        throw IoError(QStringLiteral("I/O error writing %1: cannot set its permissions").arg(file.path()));
#else
    QFile::setPermissions(file.path(), QFile::permissions(from));
#endif
}

} // namespace

QString ResolvedTarget(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isSymLink()) return path;
    const QString target = info.canonicalFilePath();
    // A dangling link or a loop: the path itself, which then fails to open.
    return target.isEmpty() ? path : target;
}

void SyncFolderOf(const QString& path)
{
#ifndef Q_OS_WIN
    const int fd = ::open(QFile::encodeName(folderOf(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    Q_UNUSED(path);
#endif
}

ReplaceResult ReplaceFileContent(const QString& path, QByteArrayView bytes, const ReplaceOptions& options)
{
    const QString target = options.followLink ? ResolvedTarget(path) : path;
    GameFile file;
    QString temp;
    // Created exclusively: a name that exists already (a file, a link) is
    // never opened; another fresh name is tried instead.
    for (int attempt = 0;; ++attempt) {
        temp = freshName(target);
        if (file.createNew(temp)) break;
        const QFileInfo planted(temp);
        if (attempt >= 16 || !(planted.exists() || planted.isSymLink())) return ReplaceResult::NoNewFile;
    }
    try {
        const QString model = options.permissionsFrom.isEmpty() ? target : options.permissionsFrom;
        if (options.keepPermissions && QFileInfo::exists(model)) copyPermissions(file, model);
        if (file.write(bytes.data(), bytes.size()) != bytes.size())
            throw IoError(QStringLiteral("I/O error writing %1: No space left on device").arg(temp));
        file.flush();
        file.close();
        std::error_code ec;
        std::filesystem::rename(fsPath(temp), fsPath(target), ec);
        if (ec)
            throw IoError(QStringLiteral("I/O error writing %1: %2").arg(target, QString::fromLocal8Bit(ec.message())));
    } catch (const IoError& e) {
        file.close();
        QFile::remove(temp);
        // The user knows the file by its own name, not by the new file's.
        throw IoError(e.message().replace(temp, target));
    } catch (...) {
        file.close();
        QFile::remove(temp);
        throw;
    }
    SyncFolderOf(target);
    return ReplaceResult::Replaced;
}

SaveLock::SaveLock(const QString& path)
{
#ifndef Q_OS_WIN
    fd_ = ::open(QFile::encodeName(folderOf(ResolvedTarget(path))).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        ::close(fd_);
        fd_ = -1;
        return;
    }
#else
    Q_UNUSED(path);
#endif
}

SaveLock::~SaveLock()
{
#ifndef Q_OS_WIN
    if (fd_ >= 0) ::close(fd_); // closing releases the lock
#endif
}

} // namespace tarvik
