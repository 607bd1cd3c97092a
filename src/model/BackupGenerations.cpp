// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/BackupGenerations.h"

#include "core/GameFile.h"
#include "core/NativePath.h"
#include "core/OpenFolder.h"
#include "core/ReplaceFile.h"
#include "core/Sha256.h"
#include "core/WindowsFiles.h"
#include "core/WholeFile.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/Scenarios.h"
#include "model/TroupList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <cstdlib>
#include <map>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace tarvik {

namespace {

const QString kIndexName = QStringLiteral("index");
const QString kSetAsideName = QStringLiteral("index.bad");
const QByteArray kIndexHeader = QByteArrayLiteral("tarvik-generations 2");
// An index of ours holds Capacity lines of some 40 bytes: anything much
// larger is not ours and is not read.
constexpr qint64 kIndexLimit = 64 * 1024;
// Numbers far beyond what saves ever reach are not ours either; below this
// bound, largest + 1 can never overflow.
constexpr qint64 kLargestNumber = 100'000'000;
// Far above the size of any saved game: a generation file larger than this
// is not read to learn its scenario.
constexpr qint64 kLargestGeneration = 16 * 1024 * 1024;

QString defaultFolder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
#ifdef Q_OS_WIN
    // The user's local application data folder, one store for the editor
    // and tarvik-cli; XDG_DATA_HOME, when set, as on Linux.
    if (base.isEmpty() || QDir::isRelativePath(base)) return windows::UserFolder(false) + QStringLiteral("/backups");
    return QDir::cleanPath(base + QStringLiteral("/tarvik-editor/backups"));
#else
    // A relative value is not a data directory and is ignored.
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/tarvik-editor/backups"));
#endif
}

// The absolute path as the system's bytes; a relative path is taken from
// the working folder, without Qt's conversion of either.
QByteArray absolutePathOf(const QString& savedGamePath)
{
#ifndef Q_OS_WIN
    QString path = savedGamePath;
    if (!path.startsWith(QLatin1Char('/'))) {
        char* cwd = ::getcwd(nullptr, 0);
        if (cwd) {
            path = PathFromNative(cwd) + QLatin1Char('/') + path;
            std::free(cwd);
        }
    }
    return NativeFromPath(QDir::cleanPath(path));
#else
    return QDir::cleanPath(QFileInfo(savedGamePath).absoluteFilePath()).toUtf8();
#endif
}

QString generationFileName(qint64 number)
{
    return QStringLiteral("%1.sav").arg(number, 6, 10, QLatin1Char('0'));
}

// The number of a generation's file name, 0 when it is none.
qint64 numberOfFileName(const QString& name)
{
    if (!name.endsWith(QLatin1String(".sav")) || name.size() < 10) return 0;
    bool ok = false;
    const qint64 n = name.left(name.size() - 4).toLongLong(&ok);
    return ok && n > 0 && n <= kLargestNumber && generationFileName(n) == name ? n : 0;
}

// The index of one saved game:
//   tarvik-generations 2
//   path <the path's bytes in hex>
// then one line per generation, oldest first: number, time (milliseconds
// since the epoch, UTC), scenario, size, separated by tabs. An index of the
// first form (the path's text on the first line) is read as well.
//
// The index is a record of what the files tell as well, and is written
// without being pushed to the disk: a crash may leave it cut off, empty or
// one keep behind. Which files are generations of the saved game is told
// by the owner file (below) and the files' names alone; the index gives their
// times and scenarios where it fits them.
struct Index {
    QByteArray path;
    std::vector<Generation> entries;
    bool present = false;
    bool trusted = true; // false: present but not ours to go by
};

Index readIndex(const OpenFolder& folder)
{
    Index index;
    GameFile f;
    if (!folder.stat(kIndexName).ok) return index;
    index.present = true;
    if (f.openExistingIn(folder, kIndexName, GameFile::Access::ReadOnly).failed()) {
        index.trusted = false; // a link, a folder, unreadable
        return index;
    }
    BoundedRead read;
    try {
        read = ReadOpenFile(f, kIndexLimit);
    } catch (const IoError&) {
        read.problem = BoundedRead::Problem::Changed;
    }
    if (!read.ok()) {
        index.trusted = false;
        return index;
    }
    const QList<QByteArray> lines = read.bytes.split('\n');
    qsizetype first = 1;
    if (lines.first() == kIndexHeader) {
        if (lines.size() < 2 || !lines[1].startsWith("path ")) {
            index.trusted = false;
            return index;
        }
        index.path = QByteArray::fromHex(lines[1].mid(5));
        first = 2;
    } else {
        index.path = lines.first();
    }
    // Lines that do not read as a generation are left out (a repair); the
    // rest are taken in the order of their numbers, each number once.
    std::map<qint64, Generation> byNumber;
    for (qsizetype i = first; i < lines.size(); ++i) {
        const QList<QByteArray> parts = lines[i].split('\t');
        if (parts.size() != 4) continue;
        bool ok[4] = {};
        const qint64 number = parts[0].toLongLong(&ok[0]);
        const qint64 ms = parts[1].toLongLong(&ok[1]);
        Generation g;
        g.scenario = parts[2].toInt(&ok[2]);
        g.size = parts[3].toLongLong(&ok[3]);
        if (!(ok[0] && ok[1] && ok[2] && ok[3])) continue;
        if (number <= 0 || number > kLargestNumber) {
            index.trusted = false;
            return index;
        }
        g.number = int(number);
        g.time = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        g.file = folder.pathOf(generationFileName(number));
        byNumber[number] = g;
    }
    for (auto& [number, g] : byNumber) index.entries.push_back(g);
    return index;
}

QByteArray indexText(const QByteArray& path, const std::vector<Generation>& entries)
{
    QByteArray text = kIndexHeader + "\npath " + path.toHex() + '\n';
    for (const Generation& g : entries)
        text += QByteArray::number(g.number) + '\t' + QByteArray::number(g.time.toMSecsSinceEpoch()) + '\t' +
                QByteArray::number(g.scenario) + '\t' + QByteArray::number(g.size) + '\n';
    return text;
}

// The owner of a saved game's folder: whose generations it holds, and the
// first number that is that saved game's (the files below it are another
// path's, from before the folder was taken over). Written once, pushed to
// the disk, when the folder is first used or taken over:
//   tarvik-generations-owner 1
//   path <the path's bytes in hex>
//   from <number>
const QString kOwnerName = QStringLiteral("owner");
const QString kOwnerSetAsideName = QStringLiteral("owner.bad");
const QByteArray kOwnerHeader = QByteArrayLiteral("tarvik-generations-owner 1");

struct Owner {
    bool present = false;
    bool trusted = false; // read whole and of our form
    QByteArray path;
    qint64 from = 1;
};

Owner readOwner(const OpenFolder& folder)
{
    Owner owner;
    if (!folder.stat(kOwnerName).ok) return owner;
    owner.present = true;
    GameFile f;
    if (f.openExistingIn(folder, kOwnerName, GameFile::Access::ReadOnly).failed()) return owner;
    BoundedRead read;
    try {
        read = ReadOpenFile(f, 16 * 1024);
    } catch (const IoError&) {
        return owner;
    }
    const QList<QByteArray> lines = read.bytes.split('\n');
    if (!read.ok() || lines.size() != 4 || lines[0] != kOwnerHeader || !lines[1].startsWith("path ") ||
        !lines[2].startsWith("from ") || !lines[3].isEmpty())
        return owner;
    bool ok = false;
    owner.from = lines[2].mid(5).toLongLong(&ok);
    if (!ok || owner.from <= 0 || owner.from > kLargestNumber) return owner;
    owner.path = QByteArray::fromHex(lines[1].mid(5));
    owner.trusted = true;
    return owner;
}

QByteArray ownerText(const QByteArray& path, qint64 from)
{
    return kOwnerHeader + "\npath " + path.toHex() + "\nfrom " + QByteArray::number(from) + '\n';
}

// The numbered generation files in a folder (regular files only), by number.
std::map<qint64, NativeStat> generationFiles(const OpenFolder& folder)
{
    std::map<qint64, NativeStat> files;
    for (const QString& name : folder.names(4096)) {
        const qint64 n = numberOfFileName(name);
        if (n == 0) continue;
        const NativeStat st = folder.stat(name);
        if (st.ok && st.isFile && !st.isLink) files.emplace(n, st);
    }
    return files;
}

// Who a saved game's folder belongs to, as far as its files tell.
struct Ownership {
    bool ours = false;      // the owner file, or an index of an earlier form, names our path
    bool fromOwner = false; // told by a trusted owner file of ours
    qint64 from = 1;         // our first number
};

Ownership ownershipOf(const Owner& owner, const Index& index, const QByteArray& path)
{
    Ownership own;
    if (owner.trusted) {
        own.ours = owner.path == path;
        own.fromOwner = own.ours;
        own.from = owner.from;
        return own;
    }
    // A store of an earlier form (no owner file yet): its index, which was
    // pushed to the disk with every keep, tells. Ours are the numbers from
    // its oldest on (one above its newest is a keep cut off before its
    // index); the files below are left over or another path's.
    if (!owner.present && index.trusted && index.path == path && !index.entries.empty()) {
        own.ours = true;
        own.from = index.entries.front().number;
    }
    return own;
}

// The generations of ours: every generation file from `from` on, with the
// time and scenario the index gives for it where the index is ours and
// fits its size; otherwise its time of change, and the scenario of its
// bytes. Oldest first.
std::vector<Generation> generationsOf(const OpenFolder& folder, const Index& index, const QByteArray& path,
                                      qint64 from, const std::map<qint64, NativeStat>& files)
{
    std::map<qint64, const Generation*> recorded;
    if (index.trusted && index.path == path)
        for (const Generation& g : index.entries) recorded[g.number] = &g;
    std::vector<Generation> out;
    for (const auto& [number, st] : files) {
        if (number < from) continue;
        const auto it = recorded.find(number);
        if (it != recorded.end() && it->second->size == st.size) {
            out.push_back(*it->second);
            continue;
        }
        Generation g;
        g.number = int(number);
        g.size = st.size;
        g.time = QDateTime::fromSecsSinceEpoch(st.modified, Qt::UTC);
        g.file = folder.pathOf(generationFileName(number));
        GameFile file;
        // A file far larger than any saved game is none; it is not read.
        if (st.size <= kLargestGeneration &&
            file.openExistingIn(folder, generationFileName(number), GameFile::Access::ReadOnly).ok()) {
            try {
                if (const std::optional<QByteArray> bytes = ReadWholeFile(file)) g.scenario = ScenarioOfBytes(*bytes);
            } catch (const IoError&) {
            }
        }
        out.push_back(g);
    }
    return out;
}

bool replace(const OpenFolder& folder, const QString& name, const QByteArray& bytes, Push push = Push::FileAndFolder)
{
    try {
        return ReplaceInFolder(folder, name, bytes, nullptr, push).ok();
    } catch (const IoError&) {
        return false;
    }
}

// The folder of one saved game inside the store's folder, made when
// `make`; never a link.
OpenFolder openGameFolder(const QString& store, const QString& hash, bool make, QString& why)
{
    if (make && !QDir().mkpath(store)) {
        why = QStringLiteral("the folder %1 cannot be made").arg(store);
        return {};
    }
    const OpenFolder root = OpenFolder::Open(store);
    if (!root.isOpen()) {
        why = QStringLiteral("%1: %2").arg(store, root.error());
        return {};
    }
    if (make && !root.makeFolder(hash)) {
        why = QStringLiteral("%1 cannot be made").arg(root.pathOf(hash));
        return {};
    }
    OpenFolder folder = root.openFolder(hash);
    if (!folder.isOpen()) why = QStringLiteral("%1: %2").arg(root.pathOf(hash), folder.error());
    return folder;
}

QString hashOf(const QByteArray& path)
{
    return QString::fromLatin1(Sha256(path).toHex().left(24));
}

// A backup's note: an empty file in the folder of the saved game whose
// backup it is, its name telling the backup (a hash of its path), a hash of
// the bytes the backup was written with, and when (milliseconds since the
// epoch). Being a name alone, it is on the disk with the folder's next push.
const QString kNotePrefix = QStringLiteral("backup-");

QString notePrefix(const QByteArray& backupPath)
{
    return kNotePrefix + hashOf(backupPath) + QLatin1Char('-');
}

// The folder as it stands, and ours: one not ours to go by (its owner file
// or index another path's, a hash shared by two paths, or not ours at all)
// is taken over: what tells whose it was is set aside, as are the notes of
// its backups; its generations' files stay, and our numbers go above them.
struct Claim {
    Index index;
    std::map<qint64, NativeStat> files;
    Ownership own;
};

bool claimFolder(const OpenFolder& folder, const QByteArray& path, Claim& claim, QString& why)
{
    claim.index = readIndex(folder);
    const Owner owner = readOwner(folder);
    claim.files = generationFiles(folder);
    const qint64 largestFile = claim.files.empty() ? 0 : claim.files.rbegin()->first;
    claim.own = ownershipOf(owner, claim.index, path);
    if (claim.own.ours) return true;
    QString error;
    if (owner.present && !folder.rename(kOwnerName, kOwnerSetAsideName, error)) {
        why = QStringLiteral("%1: %2").arg(folder.pathOf(kOwnerName), error);
        return false;
    }
    const bool indexOurs = claim.index.trusted && (claim.index.path.isEmpty() || claim.index.path == path);
    if (claim.index.present && !indexOurs && !folder.rename(kIndexName, kSetAsideName, error)) {
        why = QStringLiteral("%1: %2").arg(folder.pathOf(kIndexName), error);
        return false;
    }
    for (const QString& name : folder.names(4096))
        if (name.startsWith(kNotePrefix)) folder.remove(name);
    claim.own.from = largestFile + 1;
    return true;
}

} // namespace

BackupGenerations::BackupGenerations() : folder_(defaultFolder()) {}

BackupGenerations::BackupGenerations(const QString& folder) : folder_(QDir::cleanPath(folder)) {}

QString BackupGenerations::FolderOf(const QString& savedGamePath) const
{
    return folder_ + QLatin1Char('/') + hashOf(absolutePathOf(savedGamePath));
}

Outcome BackupGenerations::Keep(const QString& savedGamePath, const QByteArray& bytes)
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
                    if (notePending_ == path) {
                        folder.sync();
                        notePending_.clear();
                    }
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

QByteArray sha256(QByteArrayView bytes)
{
    return Sha256(bytes).toHex();
}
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
    if (!claimFolder(folder, path, claim, why)) return notNoted(why);
    // The folder's owner tells whose backup the note is of: written first
    // when the folder has none of ours yet.
    if (!claim.own.fromOwner && !replace(folder, kOwnerName, ownerText(path, claim.own.from), Push::FileOnly))
        return notNoted(QStringLiteral("%1 cannot be written").arg(folder.pathOf(kOwnerName)));
    const QString prefix = notePrefix(absolutePathOf(backupPath));
    const QString name = prefix + QString::fromLatin1(sha256(bytes)) + QLatin1Char('-') +
                         QString::number(QDateTime::currentMSecsSinceEpoch());
    GameFile note;
    if (note.createNewIn(folder, name).failed() && !folder.stat(name).isFile)
        return notNoted(QStringLiteral("%1 cannot be written").arg(folder.pathOf(name)));
    note.close();
    // The notes of this backup's earlier bytes are of no use any more.
    for (const QString& other : folder.names(4096))
        if (other.startsWith(prefix) && other != name) folder.remove(other);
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

// --- Comparing and restoring --------------------------------------------------------

namespace {
bool parse(const QByteArray& bytes, TTroupList& units, SavedGameInfo& info)
{
    return ParseSavedGame(QByteArrayView(bytes), units, info, {}).ok();
}
} // namespace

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

Outcome RestoreSavedGame(BackupGenerations& store, const QString& savedGamePath, const QByteArray& present, const QByteArray& bytes)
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
