// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/OpenFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_WIN
#include "core/WindowsFiles.h"
#else
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace tarvik {

namespace {
// Runs folder operations relative to one directory descriptor on POSIX and by joined path on
// Windows, chosen at compile time. Open and openFolder return an object that either holds the
// folder or carries an error text. The POSIX operations on names hand the descriptor to the
// system, so the stored path only serves as text there. Moving an object transfers the descriptor,
// and destroying it closes it. RemoveStaleTemporaries builds on names, stat and remove.
qsizetype lastSlash(const QString& path)
{
#ifdef Q_OS_WIN
    return qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
#else
    return path.lastIndexOf(QLatin1Char('/'));
#endif
}

#ifndef Q_OS_WIN
QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }
#endif
} // namespace

QString FolderOfPath(const QString& path)
{
    const qsizetype cut = lastSlash(path);
    if (cut < 0) return QStringLiteral(".");
    // For "/a" the cut is 0 and left(0) would be empty, so the root is named outright; "a/b" gives
    // "a".
    return cut == 0 ? QStringLiteral("/") : path.left(cut);
}

// Without a separator lastSlash gives -1, so mid(0) returns the whole text; a path that ends in a
// separator gives an empty name.
QString NameOfPath(const QString& path) { return path.mid(lastSlash(path) + 1); }

OpenFolder::~OpenFolder()
{
#ifndef Q_OS_WIN
    if (fd_ >= 0) ::close(fd_);
#endif
}

// The member initializers have already run, so the assignment finds no descriptor to close.
OpenFolder::OpenFolder(OpenFolder&& other) noexcept { *this = std::move(other); }

OpenFolder& OpenFolder::operator=(OpenFolder&& other) noexcept
{
    // Without this test a self-move would close the descriptor and then lose it.
    if (this == &other) return *this;
#ifndef Q_OS_WIN
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.fd_;
    // Ownership moves with the number: left in place, it would be closed a second time by the
    // other object's destructor.
    other.fd_ = -1;
#else
    open_ = other.open_;
    other.open_ = false;
#endif
    path_ = std::move(other.path_);
    error_ = std::move(other.error_);
    return *this;
}

QString OpenFolder::pathOf(const QString& name) const
{
    // The root already ends in its separator: "/" and "a" give "/a", not "//a".
    if (path_.endsWith(QLatin1Char('/'))) return path_ + name;
    return path_ + QLatin1Char('/') + name;
}

#ifndef Q_OS_WIN

OpenFolder OpenFolder::Open(const QString& path)
{
    OpenFolder f;
    f.path_ = path;
    // O_DIRECTORY makes anything but a folder fail here, and O_CLOEXEC keeps the descriptor out of
    // programs started by exec.
    f.fd_ = ::open(NativeFromPath(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (f.fd_ < 0) f.error_ = systemText(errno);
    return f;
}

bool OpenFolder::isOpen() const { return fd_ >= 0; }

NativeStat OpenFolder::stat(const QString& name) const
{
    NativeStat s;
    struct stat st {};
    if (fd_ < 0 || ::fstatat(fd_, NativeFromPath(name).constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        // With no descriptor fstatat was not called and errno means nothing, so EBADF is filled
        // in.
        s.error = fd_ < 0 ? EBADF : errno;
        return s;
    }
    return NativeStatOf(st);
}

bool OpenFolder::rename(const QString& from, const QString& to, QString& error) const
{
    // Both names resolve against the same descriptor; when it is -1, relative names fail with
    // EBADF.
    if (::renameat(fd_, NativeFromPath(from).constData(), fd_, NativeFromPath(to).constData()) == 0) return true;
    error = systemText(errno);
    return false;
}

bool OpenFolder::remove(const QString& name) const
{
    // With flags 0 a file or a link itself is removed, while a folder is refused.
    return fd_ >= 0 && ::unlinkat(fd_, NativeFromPath(name).constData(), 0) == 0;
}

bool OpenFolder::makeFolder(const QString& name) const
{
    if (fd_ < 0) return false;
    if (::mkdirat(fd_, NativeFromPath(name).constData(), 0700) == 0) return true;
    // EEXIST also comes when a file or a link has the name, so stat, which does not follow links,
    // decides.
    return errno == EEXIST && stat(name).isDir;
}

OpenFolder OpenFolder::openFolder(const QString& name) const
{
    OpenFolder f;
    f.path_ = pathOf(name);
    if (fd_ < 0) {
        f.error_ = systemText(EBADF);
        return f;
    }
    f.fd_ = ::openat(fd_, NativeFromPath(name).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (f.fd_ < 0) f.error_ = systemText(errno);
    return f;
}

void OpenFolder::sync() const
{
    if (fd_ >= 0) ::fsync(fd_);
}

QStringList OpenFolder::names(int max) const
{
    QStringList out;
    if (fd_ < 0) return out;
    // A descriptor of its own: closedir closes it, not ours.
    const int copy = ::openat(fd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0) return out;
    // On success the stream owns the copy. Opening "." anew, unlike dup, also gives it a read
    // position of its own, so each call starts at the first entry.
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        ::close(copy);
        return out;
    }
    while (out.size() < max) {
        const dirent* e = ::readdir(dir);
        // Null means the end or a read error; both end the list with the names read so far.
        if (!e) break;
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        out << PathFromNative(QByteArrayView(e->d_name, qsizetype(std::strlen(e->d_name))));
    }
    ::closedir(dir);
    return out;
}

#else

OpenFolder OpenFolder::Open(const QString& path)
{
    OpenFolder f;
    f.path_ = path;
    // No handle is held here: open_ records only that the path named a folder at this moment.
    f.open_ = QFileInfo(path).isDir();
    if (!f.open_) f.error_ = QStringLiteral("No such directory");
    return f;
}

bool OpenFolder::isOpen() const { return open_; }

NativeStat OpenFolder::stat(const QString& name) const { return StatPath(pathOf(name)); }

bool OpenFolder::rename(const QString& from, const QString& to, QString& error) const
{
    // One step that replaces (MoveFileExW with write-through): removing
    // `to` first would leave no file at all after a crash in between.
    return windows::ReplaceByName(pathOf(from), pathOf(to), error);
}

bool OpenFolder::remove(const QString& name) const { return QFile::remove(pathOf(name)); }

bool OpenFolder::makeFolder(const QString& name) const { return QDir(path_).mkpath(name); }

OpenFolder OpenFolder::openFolder(const QString& name) const
{
    // Open follows links, so a link has to be turned away before it is called.
    if (QFileInfo(pathOf(name)).isSymLink()) {
        OpenFolder f;
        f.path_ = pathOf(name);
        f.error_ = QStringLiteral("a link");
        return f;
    }
    return Open(pathOf(name));
}

void OpenFolder::sync() const {}

QStringList OpenFolder::names(int max) const
{
    // The whole folder is listed first; max shortens the result, not the reading.
    QStringList all = QDir(path_).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return all.mid(0, max);
}

#endif

void RemoveStaleTemporaries(const OpenFolder& folder, const QString& alsoPattern)
{
    // ".a.sav.1x9.tmp" matches, since the middle part may contain dots. A 64-bit number in base 36
    // has at most 13 digits, within the 14 allowed.
    static const QRegularExpression ours(QStringLiteral("^\\..+\\.[0-9a-z]{1,14}\\.tmp$"));
    // The caller's expression is compiled once and kept for its next call:
    // every keep of a generation passes the same one.
    static thread_local QString lastPattern;
    static thread_local QRegularExpression lastAlso;
    if (!alsoPattern.isEmpty() && alsoPattern != lastPattern) {
        lastPattern = alsoPattern;
        // The group makes both anchors hold for every alternative: "a|b" becomes "^(?:a|b)$",
        // whereas "^a|b$" would also match "ax".
        lastAlso = QRegularExpression(QStringLiteral("^(?:%1)$").arg(alsoPattern));
    }
    const QRegularExpression& also = lastAlso;
    // Most names are no temporary file: one that cannot be ours is passed
    // over without the expression, which is compiled on its first match.
    const auto isOurs = [](const QString& name) {
        return name.startsWith(u'.') && name.endsWith(QLatin1String(".tmp")) && ours.match(name).hasMatch();
    };
    // A younger temporary file may belong to a save that is still running.
    const qint64 hourAgo = QDateTime::currentSecsSinceEpoch() - 3600;
#ifndef Q_OS_WIN
    const unsigned me = unsigned(::geteuid());
#endif
    // A folder of many thousand names is looked at in part; the rest waits
    // for later saves.
    for (const QString& name : folder.names(4096)) {
        // The test for an empty pattern is needed because lastAlso may still hold the expression
        // of an earlier call.
        if (!isOurs(name) && (alsoPattern.isEmpty() || !also.match(name).hasMatch())) continue;
        const NativeStat s = folder.stat(name);
        if (!s.ok || !s.isFile || s.modified > hourAgo) continue;
#ifndef Q_OS_WIN
        if (s.owner != me) continue;
#endif
        folder.remove(name);
    }
}

} // namespace tarvik
