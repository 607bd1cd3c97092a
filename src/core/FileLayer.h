// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The layer under GameFile that moves the bytes: every open, read and write
// of a game file goes through the active layer. The program uses the real
// one, which passes each call to QFile; a test can put a layer of its own in
// place (a disk that fills up, a file that vanishes) and take it away again.

#include <QIODevice>
#include <QString>
#include <QtGlobal>

class QFile;

namespace tarvik {

// Where a file is opened: by its path as it stands, or by a name inside a
// folder held open (its handle), with no link followed at that name.
struct OpenAt {
    int folder = -1; // -1: the file's name is a path
    // The name inside the folder. The QFile then carries no name, since Qt
    // reads some names (":x") as its own resources.
    QString name;
};

class FileLayer {
public:
    virtual ~FileLayer();

    // Opens file in the given mode. False when refused; error then holds
    // the system's text.
    virtual bool open(QFile& file, QIODevice::OpenMode mode, QString& error, const OpenAt& at);
    // Reads up to n bytes: the count read (0 at the end), or -1 with error
    // set.
    virtual qint64 read(QFile& file, char* data, qint64 n, QString& error);
    // Writes up to n bytes: the count written, which may be short, or -1
    // with error set.
    virtual qint64 write(QFile& file, const char* data, qint64 n, QString& error);

    // The layer in use: the real one unless another was installed.
    static FileLayer& active();
    // Makes layer the active one (nullptr: the real one again) and returns
    // the one it replaces, so that the caller can put it back.
    static FileLayer* install(FileLayer* layer);
};

} // namespace tarvik
