#include "core/ReplaceFile.h"

#include "core/Errors.h"
#include "core/GameFile.h"
#include "core/NativePath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstdlib>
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
    return std::filesystem::path(NativeFromPath(path).toStdString());
#endif
}

// The folder part and the name part of a path, split at its last "/" by
// the text alone (QFileInfo would take the name through Qt's own conversion,
// which changes bytes that are not UTF-8).
qsizetype lastSlash(const QString& path)
{
#ifdef Q_OS_WIN
    return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
#else
    return path.lastIndexOf(QLatin1Char('/'));
#endif
}

QString folderOf(const QString& path)
{
    const qsizetype cut = lastSlash(path);
    if (cut < 0) return QStringLiteral(".");
    return cut == 0 ? QStringLiteral("/") : path.left(cut);
}

// A name beside `target` that nobody is expected to use: hidden, with a
// random part, so that a name planted in advance cannot be guessed.
QString freshName(const QString& target)
{
    const qsizetype cut = lastSlash(target);
    const QString folder = cut < 0 ? QString() : target.left(cut + 1);
    return folder + QLatin1Char('.') + target.mid(cut + 1) + QLatin1Char('.') +
           QString::number(QRandomGenerator::system()->generate64(), 36) + QStringLiteral(".tmp");
}

void copyPermissions(GameFile& file, const QString& from)
{
#ifndef Q_OS_WIN
    struct stat st {};
    if (::stat(NativeFromPath(from).constData(), &st) != 0) return;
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
    if (!StatPath(path).isLink) return path;
#ifndef Q_OS_WIN
    char* real = ::realpath(NativeFromPath(path).constData(), nullptr);
    // A dangling link or a loop: the path itself, which then fails to open.
    if (!real) return path;
    const QString target = PathFromNative(real);
    std::free(real);
    return target;
#else
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() ? path : target;
#endif
}

void SyncFolderOf(const QString& path)
{
#ifndef Q_OS_WIN
    const int fd = ::open(NativeFromPath(folderOf(path)).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    Q_UNUSED(path);
#endif
}

Outcome ReplaceFileContent(const QString& path, QByteArrayView bytes, const ReplaceOptions& options)
{
    const QString target = options.followLink ? ResolvedTarget(path) : path;
    GameFile file;
    QString temp;
    // Created exclusively: a name that exists already (a file, a link) is
    // never opened; another fresh name is tried instead.
    for (int attempt = 0;; ++attempt) {
        temp = freshName(target);
        const Outcome created = file.createNew(temp);
        if (created.ok()) break;
        const NativeStat planted = StatPath(temp);
        if (attempt >= 16 || !(planted.ok || planted.isLink)) return created;
    }
    try {
        const QString model = options.permissionsFrom.isEmpty() ? target : options.permissionsFrom;
        if (options.keepPermissions && StatPath(model).ok) copyPermissions(file, model);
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
        // Best effort: the write's own error is the one to report.
        (void)RemovePath(temp);
        // The user knows the file by its own name, not by the new file's.
        throw IoError(e.message().replace(temp, target));
    } catch (...) {
        file.close();
        (void)RemovePath(temp);
        throw;
    }
    SyncFolderOf(target);
    return {};
}

SaveLock::SaveLock(const QString& path)
{
#ifndef Q_OS_WIN
    fd_ = ::open(NativeFromPath(folderOf(ResolvedTarget(path))).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
