// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/KillDrill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#endif

namespace tarvik::test {

// Starts a second copy of the test program, steers it through its environment and kills it once
// its output shows the marker. The start, the marker and the end after the kill each get up to ten
// seconds, and a failed step returns its own message. The last check is on how the child ended, so
// a run that finished before the kill is not taken for a successful drill.
QString RunAndKill(const QString& function, const QString& folder, unsigned long microseconds)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TARVIK_DRILL_CHILD"), folder);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {function});
    if (!child.waitForStarted(10000)) return QStringLiteral("the child did not start");
    QElapsedTimer ready;
    ready.start();
    QByteArray out;
    // "ready" and its line end, which is CRLF on Windows.
    const auto saving = [&out] { return out.contains("ready\n") || out.contains("ready\r\n"); };
    while (!saving() && ready.elapsed() < 10000) {
        child.waitForReadyRead(100);
        // One read may stop in the middle of the word, so the pieces are joined: "rea" and then
        // "dy\n" match on the second pass.
        out += child.readAllStandardOutput();
    }
    if (!saving()) {
        child.kill();
        child.waitForFinished(10000);
        return QStringLiteral("the child did not start saving");
    }
    // The time counts from when the marker was seen here, so the child has already run slightly
    // longer.
    QThread::usleep(microseconds);
#ifdef Q_OS_WIN
    // TerminateProcess ends it at once, as a crash does: no handler of the
    // program runs, open files are closed by the system as they stand.
    constexpr DWORD kKilled = 0xDEAD;
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, DWORD(child.processId()));
    if (!process) return QStringLiteral("the child could not be opened to end it");
    const bool terminated = TerminateProcess(process, kKilled);
    CloseHandle(process);
    if (!terminated) return QStringLiteral("the child could not be ended");
    if (!child.waitForFinished(10000)) return QStringLiteral("the child did not end");
    // A terminated process reports the code handed to TerminateProcess, so a different code means
    // the child had ended before.
    if (DWORD(child.exitCode()) != kKilled)
        return QStringLiteral("the child ended by itself: %1").arg(QString::fromLocal8Bit(child.readAllStandardError()));
#else
    ::kill(pid_t(child.processId()), SIGKILL);
    if (!child.waitForFinished(10000)) return QStringLiteral("the child did not end");
    // SIGKILL shows up as CrashExit; a normal exit means the child finished its function first.
    if (child.exitStatus() != QProcess::CrashExit)
        return QStringLiteral("the child ended by itself: %1").arg(QString::fromLocal8Bit(child.readAllStandardError()));
#endif
    return QString();
}

} // namespace tarvik::test
