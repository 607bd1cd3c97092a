// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Block file access in the shape the editor's readers and writers need:
// opening reports failure by its Outcome (kind OpenFile, the system's text),
// everything after a successful open throws IoError carrying the system's
// message. The bytes
// move through the active FileLayer.

#include "core/Errors.h"

#include <QIODevice>
#include <QString>
#include <QtGlobal>
#include <memory>
#include <stdexcept>

class QFile;

namespace tarvik {

class OpenFolder;
struct NativeStat;

class GameFile {
public:
    enum class Access { ReadOnly, ReadWrite };

    GameFile();
    ~GameFile();
    GameFile(const GameFile&) = delete;
    GameFile& operator=(const GameFile&) = delete;

    // Opens an existing file; never creates or truncates. Fails when it
    // cannot be opened (missing, not a regular file, no permission), with
    // the system's text.
    Outcome openExisting(const QString& path, Access access = Access::ReadWrite);
    // Creates a file for writing, replacing one of that name.
    Outcome create(const QString& path);
    // Creates a new file for writing; fails when the name exists in any
    // form (a file, a folder, a symbolic link, dangling or not).
    Outcome createNew(const QString& path);
    // The same two by a name inside a folder held open: a symbolic link at
    // that name is never followed.
    Outcome openExistingIn(const OpenFolder& folder, const QString& name, Access access = Access::ReadWrite);
    Outcome createNewIn(const OpenFolder& folder, const QString& name);
    // The open file's own facts (its size, its hard links).
    NativeStat stat() const;
    // Cuts the open file to `size` bytes.
    void truncate(qint64 size);
    // The system's handle of the open file, -1 when none.
    int handle() const;

    void seek(qint64 pos);
    qint64 pos() const;
    qint64 size() const;
    // Reads up to n bytes; returns the count actually read (0 at the end).
    qint64 read(void* buffer, qint64 n);
    // Writes n bytes; returns the count actually written.
    qint64 write(const void* buffer, qint64 n);
    bool atEnd() const;
    // Pushes what was written down to the disk (fsync).
    void flush();
    void close();
    bool isOpen() const;
    QString path() const;

private:
    Outcome takeIn(const OpenFolder& folder, const QString& name, QIODevice::OpenMode mode);
    [[noreturn]] void fail(const QString& what, const QString& reason) const;
    Outcome take(std::unique_ptr<QFile> file, QIODevice::OpenMode mode, const QString& path);
    std::unique_ptr<QFile> file_;
    QString path_; // the name it was opened by (a QFile on a handle knows none)
};

} // namespace tarvik
