// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Earlier states of saved games, kept in the user's data folder so that the
// file as it was before any save can be had back: every save hands the
// bytes the file held before it to Keep. Each saved game (by its absolute
// path, as the system's bytes) has a folder of its own, named by a hash of
// the path, holding its owner file (the path, written once), the
// generations, an index (one line per generation: its time and scenario),
// and the notes of its backups. The generations' bytes and names are pushed
// to the disk before a save replaces the file; the index is not, since it
// can be made again from the files: a missing, cut-off or stale index loses
// no generation. At most `Capacity` generations are kept per saved game,
// the oldest dropped first.
//
// Generations are numbered upwards per saved game (the largest kept + 1)
// and keep their number while they are kept, so a number names the same
// file even after later saves. The store's files are written through its
// folders held open, never through a link planted at any of their names; an
// index that cannot be trusted (not ours, too large, another path's) is set
// aside as "index.bad" and the store goes on afresh beside it.

#include "core/Errors.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tarvik {

struct Generation {
    int number = 0;
    QDateTime time; // when it was kept (UTC)
    int scenario = -1; // -1 when the bytes are no saved game the editor reads
    qint64 size = 0;
    QString file;   // where its bytes lie
};

class BackupGenerations {
public:
    static constexpr int Capacity = 10;

    // The store in the user's data folder: $XDG_DATA_HOME/tarvik-editor/backups
    // (else ~/.local/share/...); on Windows, without XDG_DATA_HOME, "Tarvik
    // Editor\backups" of the user's local application data folder.
    BackupGenerations();
    // A store in a folder of the caller's choice.
    explicit BackupGenerations(const QString& folder);
    ~BackupGenerations();
    BackupGenerations(const BackupGenerations&) = default;
    BackupGenerations& operator=(const BackupGenerations&) = default;

    QString Folder() const { return folder_; }

    // Keeps `bytes` as the newest generation of the saved game at `savedGamePath`
    // and drops the oldest beyond Capacity; bytes equal to the newest
    // generation's are kept already. On success the bytes are on the disk
    // under the generation's name (its file and its folder pushed) when the
    // call returns, so a caller may rely on them before it changes the saved
    // game. Fails (kind WriteGeneration, saying why) when they could not be
    // kept. With `backupPath`, the backup file there holds these same bytes:
    // they are noted as NoteBackup does, in the same look at the folder (a
    // note that cannot be written is left out).
    Outcome Keep(const QString& savedGamePath, const QByteArray& bytes, const QString& backupPath = QString());
    // The generations of a saved game, newest first.
    std::vector<Generation> List(const QString& savedGamePath) const;
    // The bytes of a generation; empty optional when they cannot be read.
    std::optional<QByteArray> Read(const Generation& entry) const;

    // The folder of one saved game's generations.
    QString FolderOf(const QString& savedGamePath) const;

    // Notes that the backup file at `backupPath` now holds `bytes`, a copy
    // of the saved game at `savedGamePath`: a small record in the store,
    // since two saved games can share one backup name (GAME01.SAV and
    // GAME01.OLD both have GAME01.VDB). The record is a name in the saved
    // game's folder of generations; the Keep that follows pushes it to the
    // disk with the generation (else this store's destruction does). Fails
    // when it cannot be written.
    Outcome NoteBackup(const QString& backupPath, const QString& savedGamePath, QByteArrayView bytes);
    // The saved game (its absolute path) the backup file at `backupPath`
    // was made of, when a note of it fits `bytes` (a backup written by
    // another program, or one whose note a crash cut off, has none); of two
    // that fit, the newer.
    std::optional<QString> OriginOf(const QString& backupPath, const QByteArray& bytes) const;

private:
    QString folder_;
    // The saved game (its absolute path's bytes) whose folder holds a note
    // not yet pushed to the disk.
    QByteArray notePending_;
};

// The scenario of a saved game's bytes, -1 when the editor would refuse them.
int ScenarioOfBytes(const QByteArray& bytes);

// How many of the 413 unit slots differ between two saved games' bytes; -1
// when either is refused or their scenarios differ.
int UnitsThatDiffer(const QByteArray& a, const QByteArray& b);

// Whether a backup's bytes may replace a saved game's. Fails (kind
// BackupMismatch, saying why) when the scenario or the size differs (a
// backup name can be shared by two saved games whose names differ only in
// case). Success when it fits, and when the saved game is no longer one the
// editor reads: then any saved game puts it right.
Outcome BackupFits(const QByteArray& savedGame, const QByteArray& backup);

// One earlier state of a saved game that can be put back: the backup file
// beside it (BackupName) or one of the generations.
struct BackupSource {
    int generation = 0; // 0 for the backup file
    QString file;       // where its bytes lie
    QDateTime time;     // the backup file's last change, or when the generation was kept
    bool readable = false;
    QString error;      // why it cannot be read, where the system tells
    QByteArray bytes;   // empty when it cannot be read
    int scenario = -1;  // ScenarioOfBytes
    int unitsDiffer = -1; // UnitsThatDiffer from the saved game's present bytes
};

// What can be put back for the saved game at `savedGamePath`, whose bytes
// are now `present`: the backup file first when there is one, then the
// generations of `store`, newest first. Unreadable ones are listed too,
// marked so, for the caller to skip or report.
std::vector<BackupSource> BackupSources(const BackupGenerations& store, const QString& savedGamePath,
                                        const QByteArray& present);

// Whether the backup file at `backupPath` may be put back onto the saved
// game at `savedGamePath`. Fails (kind BackupMismatch, saying why) when the
// store's note names another saved game, or, without a note that fits its
// bytes, when the bytes outside the unit table and prestige differ from the
// saved game's (a save changes nothing else) or its scenario or size differ.
Outcome BackupFileFits(const BackupGenerations& store, const QString& savedGamePath, const QByteArray& present,
                       const QString& backupPath, const QByteArray& backup);

// Puts a backup back: the present bytes of the saved game are kept as a
// generation first (so the restore can be undone), then `bytes` replace the
// file's content as a save does (a new file renamed over it, so a crash
// leaves the old content or the new), or, for a file with more than one hard
// link, in place. A file that cannot be opened for writing gives "Error
// writing file."; a file that no longer holds `present` (another program
// wrote it) is left alone; a folder where another program saves for longer
// than the lock's wait gives kBusyText; an I/O error while writing throws
// IoError. With `keptPath`, the present bytes are also copied there (as a
// backup is made), under the lock and after the checks above, so that a
// refused restore leaves that copy as it was; a copy that cannot be made
// gives kind WriteBackup and nothing is restored.
Outcome RestoreSavedGame(BackupGenerations& store, const QString& savedGamePath, const QByteArray& present, const QByteArray& bytes,
                         const QString& keptPath = QString());

} // namespace tarvik
