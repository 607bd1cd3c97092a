// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fixture file that nobody may open for writing. For an ordinary user a
// file without write permission is enough; root may write any file, so for
// root the file lies on a small memory file system mounted read-only.

#include "support/Privileges.h"
#include "support/Files.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>


namespace tarvik::test {

class ReadOnlyFile {
public:
    ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    ~ReadOnlyFile()
    {
        if (!mountPoint_.isEmpty()) run({QStringLiteral("umount"), mountPoint_});
        else if (!path_.isEmpty()) QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
    }

    // Writes `bytes` to `name` under `dir` and makes the file unwritable.
    // False, with `error` saying why, when that cannot be done here.
    bool make(const QString& dir, const QString& name, const QByteArray& bytes)
    {
        if (tarvik::test::RunsAsRoot()) {
            const QString mnt = dir + QStringLiteral("/read-only-fs");
            if (!QDir().mkpath(mnt)) return failed(QStringLiteral("cannot make the mount point"));
            if (!run({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                      QStringLiteral("size=1m"), QStringLiteral("tarvik-test"), mnt}))
                return failed(QStringLiteral("cannot mount a file system here"));
            mountPoint_ = mnt;
            path_ = mnt + QLatin1Char('/') + name;
            if (!writeBytes(path_, bytes)) return failed(QStringLiteral("cannot write the fixture"));
            if (!run({QStringLiteral("mount"), QStringLiteral("-o"), QStringLiteral("remount,ro"), mnt}))
                return failed(QStringLiteral("cannot make the file system read-only"));
        } else {
            path_ = dir + QLatin1Char('/') + name;
            if (!writeBytes(path_, bytes)) return failed(QStringLiteral("cannot write the fixture"));
            if (!QFile::setPermissions(path_, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther))
                return failed(QStringLiteral("cannot take the write permission away"));
        }
        QFile probe(path_);
        if (probe.open(QIODevice::ReadWrite)) return failed(QStringLiteral("the file can still be written"));
        return true;
    }

    QString path() const { return path_; }
    QString error() const { return error_; }

private:
    bool failed(const QString& why)
    {
        error_ = why;
        return false;
    }
    static bool run(QStringList args)
    {
        QProcess p;
        const QString program = args.takeFirst();
        p.start(program, args);
        return p.waitForFinished(20000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    QString path_;
    QString mountPoint_;
    QString error_;
};

} // namespace tarvik::test
