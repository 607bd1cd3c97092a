#pragma once
// Earlier states of saved games, kept in the user's data folder so that the
// file as it was before any save can be had back: every save hands the
// bytes the file held before it to Keep. Each saved game (by its absolute
// path) has a folder of its own, named by a hash of the path, holding an
// index (the path and one line per generation) and the generations. At most
// `Capacity` generations are kept per saved game, the oldest dropped first.
//
// Generations are numbered from 1 upwards per saved game and keep their
// number while they are kept, so a number names the same file even after
// later saves.

#include "core/Errors.h"

#include <QByteArray>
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
    // (else ~/.local/share/...), the application data folder on Windows.
    BackupGenerations();
    // A store in a folder of the caller's choice.
    explicit BackupGenerations(const QString& folder);

    QString Folder() const { return folder_; }

    // Keeps `bytes` as the newest generation of the saved game at `savedGamePath`
    // and drops the oldest beyond Capacity; bytes equal to the newest
    // generation's are kept already. Fails (kind WriteGeneration) when they
    // could not be written.
    Outcome Keep(const QString& savedGamePath, const QByteArray& bytes);
    // The generations of a saved game, newest first.
    std::vector<Generation> List(const QString& savedGamePath) const;
    // The bytes of a generation; empty optional when they cannot be read.
    std::optional<QByteArray> Read(const Generation& entry) const;

    // The folder of one saved game's generations.
    QString FolderOf(const QString& savedGamePath) const;

private:
    QString folder_;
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

// Puts a backup back: the present bytes of the saved game are kept as a
// generation first (so the restore can be undone), then `bytes` are written
// over the file in place and the file is cut to their length. A file that
// cannot be opened for writing gives "Error writing file."; a file that no
// longer holds `present` (another program wrote it) is left alone; an I/O
// error while writing throws IoError. Saves of the same file wait meanwhile.
Outcome RestoreSavedGame(BackupGenerations& store, const QString& savedGamePath, const QByteArray& present, const QByteArray& bytes);

} // namespace tarvik
