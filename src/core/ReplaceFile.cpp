// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ReplaceFile.h"

#include "core/Errors.h"
#include "core/GameFile.h"
#include "core/NativePath.h"
#include "core/OpenFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <cstdlib>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvik {

namespace {

// A name beside `name` that nobody is expected to use: hidden, with a
// random part, so that a name planted in advance cannot be guessed.
// RemoveStaleTemporaries knows this form.
QString freshName(const QString& name)
{
    return QLatin1Char('.') + name + QLatin1Char('.') +
           QString::number(QRandomGenerator::system()->generate64(), 36) + QStringLiteral(".tmp");
}

// The new file takes the permission bits and, where the process may, the
// owner of the file it replaces.
void copyPermissions(GameFile& file, const NativeStat& model)
{
#ifndef Q_OS_WIN
    // The owner first: changing it may clear set-id bits, which the mode
    // then puts back where the process may.
    if (::fchown(file.handle(), uid_t(model.owner), gid_t(model.group)) != 0) {
        // Only the owner or root may hand a file to another user; the new
        // file stays the process's own then.
    }
    if (::fchmod(file.handle(), mode_t(model.mode & 07777)) != 0)
        throw IoError(QStringLiteral("I/O error writing %1: cannot set its permissions").arg(file.path()));
#else
    Q_UNUSED(file);
    Q_UNUSED(model);
#endif
}

Outcome replaceIn(const OpenFolder& folder, const QString& name, QByteArrayView bytes, const NativeStat* model,
                  Push push = Push::FileAndFolder)
{
    if (!folder.isOpen()) return Outcome(Failure::Kind::OpenFile, folder.error());
    GameFile file;
    QString temp;
    // Created exclusively: a name that exists already (a file, a link) is
    // never opened; another fresh name is tried instead.
    for (int attempt = 0;; ++attempt) {
        temp = freshName(name);
        const Outcome created = file.createNewIn(folder, temp);
        if (created.ok()) break;
        const NativeStat planted = folder.stat(temp);
        if (attempt >= 16 || !planted.ok) return created;
    }
    const QString target = folder.pathOf(name);
    try {
        if (model && model->ok && model->isFile) copyPermissions(file, *model);
        if (file.write(bytes.data(), bytes.size()) != bytes.size())
            throw IoError(QStringLiteral("I/O error writing %1: No space left on device").arg(file.path()));
        // The file is written unbuffered: without the push, closing it
        // leaves nothing behind in the process.
        if (push != Push::Nothing) file.flush();
        file.close();
        QString error;
        if (!folder.rename(temp, name, error)) throw IoError(QStringLiteral("I/O error writing %1: %2").arg(target, error));
    } catch (const IoError& e) {
        file.close();
        // Best effort: the write's own error is the one to report.
        folder.remove(temp);
        // The user knows the file by its own name, not by the new file's.
        throw IoError(QString(e.message()).replace(folder.pathOf(temp), target));
    } catch (...) {
        file.close();
        folder.remove(temp);
        throw;
    }
    if (push == Push::FileAndFolder) folder.sync();
    return {};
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
    OpenFolder::Open(FolderOfPath(path)).sync();
}

Outcome ReplaceInFolder(const OpenFolder& folder, const QString& name, QByteArrayView bytes,
                              const NativeStat* permissions, Push push)
{
    if (permissions) return replaceIn(folder, name, bytes, permissions, push);
    const NativeStat own = folder.stat(name);
    return replaceIn(folder, name, bytes, &own, push);
}

Outcome ReplaceFileContent(const QString& path, QByteArrayView bytes, const ReplaceOptions& options)
{
    const QString target = options.followLink ? ResolvedTarget(path) : path;
    const OpenFolder folder = OpenFolder::Open(FolderOfPath(target));
    const QString name = NameOfPath(target);
    NativeStat model;
    if (options.keepPermissions)
        model = options.permissionsFrom.isEmpty() ? folder.stat(name) : StatPath(options.permissionsFrom);
    return replaceIn(folder, name, bytes, options.keepPermissions ? &model : nullptr);
}

// --- The lock -------------------------------------------------------------------

namespace {
int defaultWaitMs = 0;

#ifndef Q_OS_WIN
// A folder of this user's own, made when missing: an existing one must be a
// real folder (not a link) owned by this user.
bool ownFolder(const QByteArray& path)
{
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) return false;
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

QByteArray lockFolder()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/')) {
        struct stat st {};
        if (::stat(runtime.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()) {
            const QByteArray mine = runtime + "/tarvik-editor";
            if (ownFolder(mine)) return mine;
        }
    }
    QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (!cache.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/')) return QByteArray();
        cache = home + "/.cache";
    }
    if (::mkdir(cache.constData(), 0700) != 0 && errno != EEXIST) return QByteArray();
    const QByteArray base = cache + "/tarvik-editor";
    if (::mkdir(base.constData(), 0700) != 0 && errno != EEXIST) return QByteArray();
    const QByteArray locks = base + "/locks";
    return ownFolder(locks) ? locks : QByteArray();
}
#endif
} // namespace

QString SaveLock::LockFileOf(const QString& path)
{
#ifndef Q_OS_WIN
    struct stat st {};
    if (::stat(NativeFromPath(FolderOfPath(ResolvedTarget(path))).constData(), &st) != 0) return QString();
    const QByteArray folder = lockFolder();
    if (folder.isEmpty()) return QString();
    return PathFromNative(folder + '/' + QByteArray::number(quint64(st.st_dev)) + '-' +
                          QByteArray::number(quint64(st.st_ino)) + ".lock");
#else
    // Named after the folder's full path, case folded as NTFS compares
    // names, in the user's local application data folder.
    const QString folder =
        QDir::cleanPath(QFileInfo(FolderOfPath(ResolvedTarget(path))).absoluteFilePath()).toCaseFolded();
    const QString base = windows::UserFolder(false);
    if (base.isEmpty() || !QDir().mkpath(base + QStringLiteral("/locks"))) return QString();
    const QByteArray key = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha1).toHex();
    return base + QStringLiteral("/locks/") + QString::fromLatin1(key) + QStringLiteral(".lock");
#endif
}

void SaveLock::SetDefaultWait(int waitMs) { defaultWaitMs = waitMs; }

SaveLock::SaveLock(const QString& path, int waitMs)
{
#ifndef Q_OS_WIN
    if (waitMs == DefaultWaitMs && defaultWaitMs > 0) waitMs = defaultWaitMs;
    const QString file = LockFileOf(path);
    if (file.isEmpty()) return;
    fd_ = ::open(NativeFromPath(file).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd_ < 0) return;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK || waited.elapsed() >= waitMs) break;
        QThread::msleep(20);
    }
    busy_ = errno == EWOULDBLOCK;
    ::close(fd_);
    fd_ = -1;
#else
    if (waitMs == DefaultWaitMs && defaultWaitMs > 0) waitMs = defaultWaitMs;
    const QString file = LockFileOf(path);
    if (file.isEmpty()) return;
    busy_ = lock_.lock(file, waitMs) == windows::FileLock::Result::Busy;
#endif
}

SaveLock::~SaveLock()
{
#ifndef Q_OS_WIN
    if (fd_ >= 0) ::close(fd_); // closing releases the lock
#endif
}

} // namespace tarvik
