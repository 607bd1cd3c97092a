// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BackupGenerations.h"

#include "core/GameFile.h"
#include "core/NativePath.h"
#include "core/OpenFolder.h"
#include "core/ReplaceFile.h"
#include "core/Sha256.h"
#include "core/WholeFile.h"
#include "model/GenerationStore.h"
#include "model/SavedGame.h"

#include <QDir>

#include <algorithm>
#include <map>

namespace tarvik {

BackupGenerations::BackupGenerations() : folder_(defaultFolder()) {}

BackupGenerations::BackupGenerations(const QString& folder) : folder_(QDir::cleanPath(folder)) {}

QString BackupGenerations::FolderOf(const QString& savedGamePath) const
{
    return folder_ + QLatin1Char('/') + hashOf(absolutePathOf(savedGamePath));
}

namespace {
QByteArray sha256(QByteArrayView bytes)
{
    return Sha256(bytes).toHex();
}

// Writes the note that the backup at `backupPath` holds `bytes` into the
// claimed folder of the saved game `path`: its owner file first when it has
// none of ours yet (the owner tells whose backup the note is of), then the
// note's name; the notes of the backup's earlier bytes go. False, saying
// why, when the note cannot be written.
bool noteIn(const OpenFolder& folder, Claim& claim, const QByteArray& path, const QString& backupPath,
            QByteArrayView bytes, QString& why)
{
    if (!claim.own.fromOwner) {
        if (!replace(folder, kOwnerName, ownerText(path, claim.own.from), Push::FileOnly)) {
            why = QStringLiteral("%1 cannot be written").arg(folder.pathOf(kOwnerName));
            return false;
        }
        claim.own.fromOwner = true;
    }
    const QString prefix = notePrefix(absolutePathOf(backupPath));
    const QString name = prefix + QString::fromLatin1(sha256(bytes)) + QLatin1Char('-') +
                         QString::number(QDateTime::currentMSecsSinceEpoch());
    GameFile note;
    if (note.createNewIn(folder, name).failed() && !folder.stat(name).isFile) {
        why = QStringLiteral("%1 cannot be written").arg(folder.pathOf(name));
        return false;
    }
    note.close();
    // The notes of this backup's earlier bytes are of no use any more.
    for (const QString& other : folder.names(4096))
        if (other.startsWith(prefix) && other != name) folder.remove(other);
    return true;
}
} // namespace

Outcome BackupGenerations::Keep(const QString& savedGamePath, const QByteArray& bytes, const QString& backupPath)
{
    // Why not, as the second line of the failure.
    const auto notKept = [&](QString why) {
        // The reason as a sentence of its own.
        if (!why.isEmpty()) why[0] = why[0].toUpper();
        if (!why.endsWith(QLatin1Char('.'))) why += QLatin1Char('.');
        return Outcome(Failure::Kind::WriteGeneration,
                       QStringLiteral("The earlier state of %1 could not be kept in %2.\n%3")
                           .arg(QDir::toNativeSeparators(savedGamePath), QDir::toNativeSeparators(folder_), why));
    };
    QString why;
    const QByteArray path = absolutePathOf(savedGamePath);
    const OpenFolder folder = openGameFolder(folder_, hashOf(path), true, why);
    if (!folder.isOpen()) return notKept(why);
    // What a killed keep of ours left behind, and the temporary files of
    // an earlier form of the store.
    RemoveStaleTemporaries(folder, QStringLiteral("index\\.[A-Za-z0-9]{6}"));

    Claim claim;
    if (!claimFolder(folder, path, claim, why)) return notKept(why);
    // The backup's note is a help to restore (which compares the bytes
    // where it is missing): one that cannot be written is gone without.
    if (!backupPath.isEmpty()) {
        QString noteWhy;
        if (noteIn(folder, claim, path, backupPath, bytes, noteWhy)) notePending_ = path;
    }
    const Index& index = claim.index;
    const std::map<qint64, NativeStat>& files = claim.files;
    const qint64 largestFile = files.empty() ? 0 : files.rbegin()->first;
    const Ownership& own = claim.own;
    std::vector<Generation> entries = generationsOf(folder, index, path, own.from, files);

    // A save of an unchanged file keeps nothing new: the newest generation
    // holds these bytes already, and older ones are not pushed out by it.
    if (!entries.empty()) {
        GameFile newest;
        if (newest.openExistingIn(folder, NameOfPath(entries.back().file), GameFile::Access::ReadOnly).ok()) {
            try {
                if (newest.stat().size == bytes.size() && ReadOpenFile(newest, bytes.size()).bytes == bytes) {
                    // Its bytes went to the disk before it took its name;
                    // the folder's push makes sure of the name (and of a
                    // backup's note) before the caller goes on, as a new
                    // generation's would.
                    folder.sync();
                    if (notePending_ == path) notePending_.clear();
                    return {};
                }
            } catch (const IoError&) {
            }
        }
    }
    // Above every file there, ours or not, so that a number never names
    // two files.
    const qint64 largest = qMax(largestFile, own.from - 1);
    if (largest >= kLargestNumber) {
        return notKept(QStringLiteral("%1: the generations' numbers are used up").arg(folder.path()));
    }

    Generation g;
    g.number = int(largest + 1);
    g.time = QDateTime::currentDateTimeUtc();
    g.scenario = ScenarioOfBytes(bytes);
    g.size = bytes.size();
    g.file = folder.pathOf(generationFileName(g.number));
    // The owner file, when the folder has none of ours yet, comes first and
    // is pushed to the disk: it tells which files are generations of this
    // saved game, so none is ever without it. The generation's bytes are
    // pushed to the disk before it takes its name. The folder is pushed
    // once, after the last name below.
    if (!own.fromOwner && !replace(folder, kOwnerName, ownerText(path, own.from), Push::FileOnly)) {
        return notKept(QStringLiteral("%1 cannot be written").arg(folder.pathOf(kOwnerName)));
    }
    if (!replace(folder, generationFileName(g.number), bytes, Push::FileOnly)) {
        if (!own.fromOwner) folder.remove(kOwnerName);
        return notKept(QStringLiteral("%1 cannot be written").arg(g.file));
    }
    entries.push_back(g);
    // The oldest beyond Capacity go, all in one step.
    const size_t drop = entries.size() > size_t(Capacity) ? entries.size() - size_t(Capacity) : 0;
    const std::vector<Generation> dropped(entries.begin(), entries.begin() + qsizetype(drop));
    entries.erase(entries.begin(), entries.begin() + qsizetype(drop));
    // The index can be made again from the files (a crash that cuts it off
    // loses no generation), so it is not pushed to the disk on its own.
    if (!replace(folder, kIndexName, indexText(path, entries), Push::Nothing)) {
        folder.remove(generationFileName(g.number));
        folder.sync();
        return notKept(QStringLiteral("%1 cannot be written").arg(folder.pathOf(kIndexName)));
    }
    // One push of the folder gives the generation, the owner file, the index
    // and a backup's note their names on the disk, before the caller
    // replaces the saved game.
    folder.sync();
    if (notePending_ == path) notePending_.clear();
    // The index no longer names them; their files go last.
    for (const Generation& d : dropped) folder.remove(NameOfPath(d.file));
    return {};
}

namespace {
const QString kOriginsName = QStringLiteral("origins");
const QByteArray kOriginHeader = QByteArrayLiteral("tarvik-backup-origin 1");
} // namespace

BackupGenerations::~BackupGenerations()
{
    // A note that no keep has pushed to the disk yet.
    if (notePending_.isEmpty()) return;
    QString why;
    openGameFolder(folder_, hashOf(notePending_), false, why).sync();
}

Outcome BackupGenerations::NoteBackup(const QString& backupPath, const QString& savedGamePath, QByteArrayView bytes)
{
    const auto notNoted = [](const QString& why) {
        return Outcome(Failure::Kind::WriteGeneration, QStringLiteral("The backup's note could not be kept.\n%1").arg(why));
    };
    QString why;
    const QByteArray path = absolutePathOf(savedGamePath);
    const OpenFolder folder = openGameFolder(folder_, hashOf(path), true, why);
    if (!folder.isOpen()) return notNoted(why);
    Claim claim;
    if (!claimFolder(folder, path, claim, why) || !noteIn(folder, claim, path, backupPath, bytes, why))
        return notNoted(why);
    // Its name goes to the disk with the push of the keep that follows (or
    // at the latest when this store is done with).
    notePending_ = path;
    return {};
}

std::optional<QString> BackupGenerations::OriginOf(const QString& backupPath, const QByteArray& bytes) const
{
    // The newest note of these bytes in any saved game's folder, told by
    // that folder's owner (or by its index, in a store of an earlier form).
    const QString prefix = notePrefix(absolutePathOf(backupPath)) + QString::fromLatin1(sha256(bytes)) + QLatin1Char('-');
    const OpenFolder root = OpenFolder::Open(folder_);
    qint64 newest = -1;
    QByteArray origin;
    for (const QString& game : root.names(4096)) {
        if (game == kOriginsName) continue;
        const OpenFolder folder = root.openFolder(game);
        if (!folder.isOpen()) continue;
        for (const QString& name : folder.names(4096)) {
            if (!name.startsWith(prefix)) continue;
            bool ok = false;
            const qint64 time = name.mid(prefix.size()).toLongLong(&ok);
            if (!ok || time <= newest || !folder.stat(name).isFile) continue;
            const Owner owner = readOwner(folder);
            QByteArray path;
            if (owner.trusted) {
                path = owner.path;
            } else if (!owner.present) {
                const Index index = readIndex(folder);
                if (index.trusted) path = index.path;
            }
            if (path.isEmpty()) continue;
            newest = time;
            origin = path;
        }
    }
    if (newest >= 0) return PathFromNative(origin);

    // A note of an earlier form of the store: a file of its own in the
    // folder "origins", named by a hash of the backup's path.
    QString why;
    const OpenFolder folder = openGameFolder(folder_, kOriginsName, false, why);
    GameFile file;
    if (file.openExistingIn(folder, hashOf(absolutePathOf(backupPath)), GameFile::Access::ReadOnly).failed())
        return std::nullopt;
    BoundedRead read;
    try {
        read = ReadOpenFile(file, 4096);
    } catch (const IoError&) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = read.bytes.split('\n');
    if (!read.ok() || lines.size() < 3 || lines[0] != kOriginHeader || !lines[1].startsWith("of ") ||
        lines[2] != "sha256 " + sha256(bytes))
        return std::nullopt;
    return PathFromNative(QByteArray::fromHex(lines[1].mid(3)));
}

std::vector<Generation> BackupGenerations::List(const QString& savedGamePath) const
{
    const QByteArray path = absolutePathOf(savedGamePath);
    QString why;
    const OpenFolder folder = openGameFolder(folder_, hashOf(path), false, why);
    if (!folder.isOpen()) return {};
    const Index index = readIndex(folder);
    const Ownership own = ownershipOf(readOwner(folder), index, path);
    if (!own.ours) return {};
    // Only generations whose file is there are offered, and every one that
    // is, whether the index names it or not.
    std::vector<Generation> out = generationsOf(folder, index, path, own.from, generationFiles(folder));
    std::reverse(out.begin(), out.end());
    return out;
}

std::optional<QByteArray> BackupGenerations::Read(const Generation& entry) const
{
    // Through the store's folders, with no link followed on the way.
    const OpenFolder root = OpenFolder::Open(folder_);
    const OpenFolder folder = root.openFolder(NameOfPath(FolderOfPath(entry.file)));
    GameFile file;
    if (file.openExistingIn(folder, NameOfPath(entry.file), GameFile::Access::ReadOnly).failed()) return std::nullopt;
    try {
        return ReadWholeFile(file);
    } catch (const IoError&) {
        return std::nullopt;
    }
}

} // namespace tarvik
