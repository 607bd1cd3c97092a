// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pieces a save is made of: the backup's name, the backup copy, and
// the in-place writer of the unit table and prestige. The save itself is
// EditDocument::Save, which the main window and tarvik-cli both run and
// whose header tells its steps: the file is looked at through a handle open
// for writing and compared with the bytes read at Open (another program's
// write is asked about), then, under the folder's SaveLock, the backup is
// written from those very bytes (WriteBackupIn; a failure is asked about and
// the save may go on without it), they are kept as a generation, and the new
// content replaces the file whole or, for a file with more than one hard
// link, is written in place.
//
// SaveSession is the in-place writer on its own, for whoever has a saved
// game and a unit list without a document:
//
//   SaveSession s;
//   if (const Outcome opened = s.Open(fileName, scenario); opened.failed()) ...; // "Error writing file."
//   if (const Outcome backup = s.MakeBackup(); backup.failed()) ...;            // told, may go on
//   s.WritePrestige(allied, axis);
//   s.WriteUnits(list);
//   s.Finish();
//
// After a successful Open every I/O error throws IoError out of the step.

#include "core/Errors.h"
#include "model/TroupList.h"
#include "core/GameFile.h"
#include "core/ReplaceFile.h"

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

namespace tarvik {

class OpenFolder;
struct NativeStat;

// The backup's name: the last four characters replaced by ".VDB". A name that
// already ends in ".VDB" (any case) gets ".VDB" appended instead, so that the
// backup never is the saved game itself. The characters taken off never reach
// past the last "/", "\" or ":" into the directory part.
QString BackupName(const QString& fileName);

inline const char* const kWriteError = "Error writing file.";
inline const char* const kBackupError = "Error writing Backup-file.";

// Copies `source` to `destination`. The copy goes to a temporary file
// beside the destination, is pushed to the disk and only then takes the
// destination's name, so an earlier backup survives any failure. Returns
// what went wrong:
//   source cannot be opened            "Error reading file."
//   copy cannot be created, a short or
//   failed copy, rename refused        "Error writing Backup-file."
// In the second case the temporary file is removed. tarvik-cli's restore
// keeps the file it replaces this way.
Outcome MakeBackup(const QString& source, const QString& destination);
// The same with the source's bytes at hand (a save has just read them):
// `bytes` become the backup, with the permissions of `source`.
Outcome WriteBackup(QByteArrayView bytes, const QString& source, const QString& destination);
// The same inside a folder held open: `bytes` become the file `backupName`
// there, with the permissions `permissions` (may be null). The copy is
// always pushed to the disk before it takes the name; with Push::FileOnly
// the folder is not, and the caller pushes it later (ReplaceFile.h).
Outcome WriteBackupIn(const OpenFolder& folder, const QString& backupName, QByteArrayView bytes,
                      const NativeStat* permissions, Push push = Push::FileAndFolder);

class SaveSession {
public:
    SaveSession() = default;
    ~SaveSession() = default;
    SaveSession(const SaveSession&) = delete;
    SaveSession& operator=(const SaveSession&) = delete;

    // Opens the saved game as an existing file for reading and writing. On
    // failure (or a scenario without a unit table, or a file that has become
    // too short for its unit table and prestige) gives "Error writing file."
    // (with a second line for the short file); nothing else happens then.
    Outcome Open(const QString& fileName, int scenario);
    // Copies the saved game to BackupName(fileName) while it stays open here.
    Outcome MakeBackup();
    // The two prestige words at U + 20257: Allied, then Axis.
    void WritePrestige(quint16 allied, quint16 axis);
    // Every entry of the list, one after the other from U, so that slot k
    // lands at U + 49 * (k - 1). At most the 413 slots of the table are
    // written, whatever the list holds. The list's cursor is not moved.
    void WriteUnits(const TTroupList& list);
    // Pushes everything to the disk and closes the file.
    void Finish();

    bool IsOpen() const { return file_.isOpen(); }
    QString FileName() const { return fileName_; }

private:
    GameFile file_;
    QString fileName_;
    qint64 U_ = -1;
};

} // namespace tarvik
