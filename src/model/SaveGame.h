#pragma once
// Writing a saved game back in place, after a backup copy of it was made.
// No window code here: the main window and the command-line tool both drive
// the same steps, the window showing its progress notice between Open and
// MakeBackup.
//
//   SaveSession s;
//   if (!s.Open(fileName, scenario)) return;   // "Error writing file." shown
//   ... progress notice ...
//   s.MakeBackup();
//   s.WritePrestige(allied, axis);
//   s.WriteUnits(list);
//   s.Finish();
//
// After a successful Open every I/O error throws IoError out of the step; a
// failed backup is reported and the save goes on.

#include "model/TroupList.h"
#include "core/GameFile.h"

#include <QString>
#include <QtGlobal>

namespace tarvik {

// The backup's name: the last four characters replaced by ".VDB". A name that
// already ends in ".VDB" (any case) gets ".VDB" appended instead, so that the
// backup never is the saved game itself. The characters taken off never reach
// past the last "/", "\" or ":" into the directory part.
QString BackupName(const QString& fileName);

// Copies `source` to `destination` in blocks of 32768 bytes. The copy goes to
// a temporary file beside the destination, is pushed to the disk and only
// then takes the destination's name, so an earlier backup survives any
// failure. Reports its own failures and returns nothing:
//   source cannot be opened            "Error reading file."
//   copy cannot be created, a short or
//   failed copy, rename refused        "Error writing Backup-file."
// In the second case the temporary file is removed. Returns true when the
// backup was made (for callers that care; the save goes on either way).
bool MakeBackup(const QString& source, const QString& destination);

class SaveSession {
public:
    SaveSession() = default;
    ~SaveSession() = default;
    SaveSession(const SaveSession&) = delete;
    SaveSession& operator=(const SaveSession&) = delete;

    // Opens the saved game as an existing file for reading and writing. On
    // failure (or a scenario without a unit table, or a file that has become
    // too short for its unit table and prestige) shows "Error writing file."
    // and returns false; nothing else happens then.
    bool Open(const QString& fileName, int scenario);
    // Copies the saved game to BackupName(fileName) while it stays open here.
    bool MakeBackup();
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

// All steps in a row, without a progress notice; for programs without
// windows. False when the saved game could not be opened.
bool SaveSavedGame(const QString& fileName, int scenario, quint16 allied, quint16 axis,
                   const TTroupList& list);

} // namespace tarvik
