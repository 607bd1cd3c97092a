// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a program run by a test gave back: its exit code (-1 when it did not
// end normally or in time) and its two outputs.

#include <QProcess>
#include <QString>

namespace tarvik::test {

struct ProgramResult {
    int code = -1;
    QString out;
    QString err;
};

// Waits for a started process and collects what it gave back.
inline ProgramResult Finish(QProcess& p, int timeoutMs = 30000)
{
    ProgramResult r;
    if (!p.waitForFinished(timeoutMs)) return r;
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace tarvik::test
