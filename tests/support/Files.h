// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whole-file reads and writes of the tests' fixtures.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tarvik::test {

// The file's bytes; empty when it cannot be read.
inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Writes a fixture file into a temporary folder; a fixture that cannot be
// written ends the test program.
inline QString writeFixture(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    if (!writeBytes(path, bytes)) qFatal("cannot write fixture %s", qPrintable(path));
    return path;
}

} // namespace tarvik::test
