// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The on-disk layout of the generations' store: the names of its files, the
// index and owner file of a saved game's folder, read and written, whose the
// folder is, and the generations it holds. Internal to the model: used by
// BackupGenerations and the restore of a saved game.

#include "core/NativePath.h"
#include "core/OpenFolder.h"
#include "core/ReplaceFile.h"
#include "model/BackupGenerations.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <vector>

namespace tarvik {

extern const QString kIndexName;
// Numbers far beyond what saves ever reach are not ours either; below this
// bound, largest + 1 can never overflow.
constexpr qint64 kLargestNumber = 100'000'000;

// The store's folder when none is given.
QString defaultFolder();

// The absolute path as the system's bytes; a relative path is taken from
// the working folder, without Qt's conversion of either.
QByteArray absolutePathOf(const QString& savedGamePath);

QString generationFileName(qint64 number);

// The number of a generation's file name, 0 when it is none.
qint64 numberOfFileName(const QString& name);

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

Index readIndex(const OpenFolder& folder);

QByteArray indexText(const QByteArray& path, const std::vector<Generation>& entries);

// The owner of a saved game's folder: whose generations it holds, and the
// first number that is that saved game's (the files below it are another
// path's, from before the folder was taken over). Written once, pushed to
// the disk, when the folder is first used or taken over:
//   tarvik-generations-owner 1
//   path <the path's bytes in hex>
//   from <number>
extern const QString kOwnerName;

struct Owner {
    bool present = false;
    bool trusted = false; // read whole and of our form
    QByteArray path;
    qint64 from = 1;
};

Owner readOwner(const OpenFolder& folder);

QByteArray ownerText(const QByteArray& path, qint64 from);

// The numbered generation files in a folder (regular files only), by number.
std::map<qint64, NativeStat> generationFiles(const OpenFolder& folder);

// Who a saved game's folder belongs to, as far as its files tell.
struct Ownership {
    bool ours = false;      // the owner file, or an index of an earlier form, names our path
    bool fromOwner = false; // told by a trusted owner file of ours
    qint64 from = 1;         // our first number
};

Ownership ownershipOf(const Owner& owner, const Index& index, const QByteArray& path);

// The generations of ours: every generation file from `from` on, with the
// time and scenario the index gives for it where the index is ours and
// fits its size; otherwise its time of change, and the scenario of its
// bytes. Oldest first.
std::vector<Generation> generationsOf(const OpenFolder& folder, const Index& index, const QByteArray& path,
                                      qint64 from, const std::map<qint64, NativeStat>& files);

// Writes a file of the folder whole, in one step; false when it cannot.
bool replace(const OpenFolder& folder, const QString& name, const QByteArray& bytes, Push push = Push::FileAndFolder);

// The folder of one saved game inside the store's folder, made when
// `make`; never a link.
OpenFolder openGameFolder(const QString& store, const QString& hash, bool make, QString& why);

// The name of a saved game's folder: a hash of its path.
QString hashOf(const QByteArray& path);

// A backup's note: an empty file in the folder of the saved game whose
// backup it is, its name telling the backup (a hash of its path), a hash of
// the bytes the backup was written with, and when (milliseconds since the
// epoch). Being a name alone, it is on the disk with the folder's next push.
// The start of the names of the notes of the backup at backupPath.
QString notePrefix(const QByteArray& backupPath);

// The folder as it stands, and ours: one not ours to go by (its owner file
// or index another path's, a hash shared by two paths, or not ours at all)
// is taken over: what tells whose it was is set aside, as are the notes of
// its backups; its generations' files stay, and our numbers go above them.
struct Claim {
    Index index;
    std::map<qint64, NativeStat> files;
    Ownership own;
};

bool claimFolder(const OpenFolder& folder, const QByteArray& path, Claim& claim, QString& why);

} // namespace tarvik
