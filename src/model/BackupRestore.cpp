// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BackupGenerations.h"

#include "core/GameFile.h"
#include "core/NativePath.h"
#include "core/OpenFolder.h"
#include "core/ReplaceFile.h"
#include "core/WholeFile.h"
#include "model/GenerationStore.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "model/TroupList.h"

namespace tarvik {

// --- Comparing and restoring --------------------------------------------------------

namespace {
bool parse(const QByteArray& bytes, TTroupList& units, SavedGameInfo& info)
{
    return ParseSavedGame(QByteArrayView(bytes), units, info, {}).ok();
}
} // namespace

Outcome BackupFileFits(const BackupGenerations& store, const QString& savedGamePath, const QByteArray& present,
                       const QString& backupPath, const QByteArray& backup)
{
    const auto mismatch = [](const QString& why) { return Outcome(Failure::Kind::BackupMismatch, why); };
    const QString backupName = NameOfPath(backupPath);
    const QString savedName = NameOfPath(savedGamePath);
    if (const std::optional<QString> origin = store.OriginOf(backupPath, backup)) {
        if (NativeFromPath(*origin) != absolutePathOf(savedGamePath))
            return mismatch(QStringLiteral("%1 is the backup of %2, not of %3").arg(backupName, NameOfPath(*origin), savedName));
        return {};
    }
    TTroupList units;
    SavedGameInfo now, then;
    const bool nowRead = ParseSavedGame(present, units, now, {}).ok();
    if (ParseSavedGame(backup, units, then, {}).failed()) return mismatch(QStringLiteral("the backup is not a saved game the editor reads"));
    // A saved game the editor cannot read any more (cut short, overwritten)
    // is put right by any backup that is one.
    if (!nowRead) return {};
    if (now.Scenario != then.Scenario)
        return mismatch(QStringLiteral("the backup is of scenario %1, the saved game of scenario %2").arg(then.Scenario).arg(now.Scenario));
    if (present.size() != backup.size())
        return mismatch(QStringLiteral("the backup has %1 bytes, the saved game %2").arg(backup.size()).arg(present.size()));
    // A save changes the unit table and the prestige words alone; a backup
    // of this file differs from it nowhere else.
    const qint64 U = UnitTableOffset(now.Scenario);
    const auto outside = [U](const QByteArray& b) {
        QByteArray rest = b;
        rest.replace(U + savlayout::PrestigeOffset, 4, QByteArray(4, 0));
        rest.replace(U, savlayout::UnitTableSize, QByteArray(savlayout::UnitTableSize, 0));
        return rest;
    };
    if (outside(present) != outside(backup))
        return mismatch(QStringLiteral("%1 holds another saved game: it differs from %2 outside the units and prestige")
            .arg(backupName, savedName));
    return {};
}

int ScenarioOfBytes(const QByteArray& bytes)
{
    TTroupList units;
    SavedGameInfo info;
    return parse(bytes, units, info) ? info.Scenario : -1;
}

int UnitsThatDiffer(const QByteArray& a, const QByteArray& b)
{
    TTroupList ua, ub;
    SavedGameInfo ia, ib;
    if (!parse(a, ua, ia) || !parse(b, ub, ib) || ia.Scenario != ib.Scenario) return -1;
    int n = 0;
    for (qint32 i = 0; i < ua.Count() && i < ub.Count(); ++i)
        if (!(ua.At(i).rec == ub.At(i).rec)) ++n;
    return n;
}

Outcome BackupFits(const QByteArray& savedGame, const QByteArray& backup)
{
    const auto mismatch = [](const QString& why) { return Outcome(Failure::Kind::BackupMismatch, why); };
    const int now = ScenarioOfBytes(savedGame);
    const int then = ScenarioOfBytes(backup);
    if (then < 0) return mismatch(QStringLiteral("the backup is not a saved game the editor reads"));
    // A saved game the editor cannot read any more (cut short, overwritten)
    // is put right by any backup that is one.
    if (now < 0) return {};
    if (now != then)
        return mismatch(
            QStringLiteral("the backup is of scenario %1, the saved game of scenario %2").arg(then).arg(now));
    if (savedGame.size() != backup.size())
        return mismatch(
            QStringLiteral("the backup has %1 bytes, the saved game %2").arg(backup.size()).arg(savedGame.size()));
    return {};
}

std::vector<BackupSource> BackupSources(const BackupGenerations& store, const QString& savedGamePath,
                                        const QByteArray& present)
{
    std::vector<BackupSource> sources;
    auto add = [&](BackupSource s, const std::optional<QByteArray>& bytes) {
        s.readable = bytes.has_value();
        if (bytes) {
            s.bytes = *bytes;
            s.scenario = ScenarioOfBytes(s.bytes);
            s.unitsDiffer = UnitsThatDiffer(s.bytes, present);
        }
        sources.push_back(std::move(s));
    };
    const QString vdb = BackupName(savedGamePath);
    // By its native name, which a name that is no valid UTF-8 keeps.
    if (const NativeStat info = StatPath(vdb); info.isFile) {
        BackupSource s;
        s.file = vdb;
        s.time = QDateTime::fromSecsSinceEpoch(info.modified);
        std::optional<QByteArray> bytes;
        try {
            bytes = ReadWholeFile(vdb, &s.error);
        } catch (const IoError& e) {
            // A backup that cannot be read whole is offered as unreadable.
            s.error = e.message();
        }
        add(s, bytes);
    }
    for (const Generation& g : store.List(savedGamePath)) {
        BackupSource s;
        s.generation = g.number;
        s.file = g.file;
        s.time = g.time;
        add(s, store.Read(g));
    }
    return sources;
}

Outcome RestoreSavedGame(BackupGenerations& store, const QString& savedGamePath, const QByteArray& present, const QByteArray& bytes,
                         const QString& keptPath)
{
    const Failure writeError{Failure::Kind::WriteFile, QString::fromLatin1(kWriteError)};
    const QString target = ResolvedTarget(savedGamePath);
    // Saves of the same folder (the editor's, tarvik-cli's) wait until the
    // restore is done; one that came first is not written over unseen.
    const SaveLock lock(target);
    if (lock.busy()) return Failure{Failure::Kind::Busy, QString::fromLatin1(kBusyText)};
    const OpenFolder folder = OpenFolder::Open(FolderOfPath(target));
    const QString name = NameOfPath(target);
    GameFile file;
    if (file.openExistingIn(folder, name, GameFile::Access::ReadWrite).failed()) return writeError;
    if (ReadWholeFile(file) != std::optional<QByteArray>(present))
        return Failure{Failure::Kind::ChangedOnDisk,
                       QStringLiteral("The saved game was changed by another program; nothing restored.")};
    RemoveStaleTemporaries(folder);
    // The file as it is now becomes a generation first, so that the restore
    // itself can be undone; without it nothing is written.
    if (const Outcome kept = store.Keep(savedGamePath, present); kept.failed())
        return Failure{Failure::Kind::WriteBackup, QString::fromLatin1(kBackupError) +
                                                       QStringLiteral("\nThe file as it is now could not be kept (%1).")
                                                           .arg(kept.failure().reason())};
    // The copy beside it is written only now, under the lock and once the
    // file is known to be the one read: a restore that is refused leaves
    // the copy of an earlier restore as it was.
    if (!keptPath.isEmpty()) {
        if (WriteBackup(present, savedGamePath, keptPath).failed())
            return Failure{Failure::Kind::WriteBackup,
                           QString::fromLatin1(kBackupError) + QStringLiteral("\nThe present file could not be kept as %1.")
                                                                     .arg(keptPath)};
    }
    // A file with other hard links keeps them: it is written in place, as
    // a folder that takes no new file is.
    const bool linked = file.stat().links > 1;
#ifdef Q_OS_WIN
    // Windows gives no open file's name to another file: the handle goes
    // first, and comes back for a write in place.
    if (!linked) file.close();
#endif
    if (linked || ReplaceInFolder(folder, name, bytes).failed()) {
#ifdef Q_OS_WIN
        if (!file.isOpen()) {
            const Outcome reopened = file.openExistingIn(folder, name, GameFile::Access::ReadWrite);
            if (reopened.failed())
                throw IoError(QStringLiteral("I/O error writing %1: %2").arg(savedGamePath, reopened.text()));
        }
#endif
        file.seek(0);
        if (file.write(bytes.constData(), bytes.size()) != bytes.size())
            throw IoError(QStringLiteral("I/O error writing %1: No space left on device").arg(savedGamePath));
        if (file.stat().size > bytes.size()) file.truncate(bytes.size());
        file.flush();
    }
    return {};
}

} // namespace tarvik
