// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the fuzz targets share: a scratch folder in memory (/dev/shm when
// there is one) for the few steps that need a real file, and the way a
// broken property is reported.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace tarvik::fuzz {

inline QString scratchDir()
{
    // Made on first use, removed with everything in it when the run ends.
    struct Scratch {
        QString path;
        Scratch()
        {
            const QString base = QDir(QStringLiteral("/dev/shm")).exists()
                ? QStringLiteral("/dev/shm") : QDir::tempPath();
            path = QStringLiteral("%1/tarvik-fuzz-%2").arg(base).arg(::getpid());
            QDir().mkpath(path);
        }
        ~Scratch() { QDir(path).removeRecursively(); }
    };
    static const Scratch scratch;
    return scratch.path;
}

// Writes the input to a file of the given name in the scratch folder.
inline QString writeInput(const QString& name, const uint8_t* data, size_t size)
{
    const QString path = scratchDir() + QLatin1Char('/') + name;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    if (size && f.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) std::abort();
    f.close();
    return path;
}

inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// A finding that is not a crash: stop with a message so libFuzzer keeps the
// input as a crash artefact.
[[noreturn]] inline void fail(const char* what)
{
    fprintf(stderr, "fuzz property failed: %s\n", what);
    std::abort();
}

} // namespace tarvik::fuzz
