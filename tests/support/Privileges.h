// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the tests run with the rights of root, who may write any file and
// folder. On Windows that is asked of the system itself: a file made
// read-only that can still be opened for writing (as under Wine run by root).

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <QFile>
#include <QTemporaryDir>
#else
#include <unistd.h>
#endif

namespace tarvik::test {

inline bool RunsAsRoot()
{
#ifdef Q_OS_WIN
    static const bool overrides = [] {
        QTemporaryDir dir;
        QFile probe(dir.filePath(QStringLiteral("probe")));
        if (!probe.open(QIODevice::WriteOnly)) return false;
        probe.close();
        QFile::setPermissions(probe.fileName(), QFile::ReadOwner);
        const bool writable = probe.open(QIODevice::ReadWrite);
        probe.close();
        QFile::setPermissions(probe.fileName(), QFile::ReadOwner | QFile::WriteOwner);
        return writable;
    }();
    return overrides;
#else
    return ::geteuid() == 0;
#endif
}

} // namespace tarvik::test
