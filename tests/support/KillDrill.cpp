// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/KillDrill.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace tarvik::test {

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
    while (!out.contains("ready\n") && ready.elapsed() < 10000) {
        child.waitForReadyRead(100);
        out += child.readAllStandardOutput();
    }
    if (!out.contains("ready\n")) {
        child.kill();
        child.waitForFinished(10000);
        return QStringLiteral("the child did not start saving");
    }
    QThread::usleep(microseconds);
    ::kill(pid_t(child.processId()), SIGKILL);
    if (!child.waitForFinished(10000)) return QStringLiteral("the child did not end");
    if (child.exitStatus() != QProcess::CrashExit)
        return QStringLiteral("the child ended by itself: %1").arg(QString::fromLocal8Bit(child.readAllStandardError()));
    return QString();
}

} // namespace tarvik::test
