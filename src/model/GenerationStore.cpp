// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/GenerationStore.h"

#include "core/GameFile.h"
#include "core/NativePath.h"
#include "core/OpenFolder.h"
#include "core/ReplaceFile.h"
#include "core/Sha256.h"
#include "core/WindowsFiles.h"
#include "core/WholeFile.h"
#include "model/SavedGame.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>
#include <map>

#ifndef Q_OS_WIN
#include <unistd.h>
#endif

namespace tarvik {

const QString kIndexName = QStringLiteral("index");
const QString kSetAsideName = QStringLiteral("index.bad");
const QByteArray kIndexHeader = QByteArrayLiteral("tarvik-generations 2");

namespace {

// An index of ours holds Capacity lines of some 40 bytes: anything much
// larger is not ours and is not read.
constexpr qint64 kIndexLimit = 64 * 1024;
// Far above the size of any saved game: a generation file larger than this
// is not read to learn its scenario.
constexpr qint64 kLargestGeneration = 16 * 1024 * 1024;

} // namespace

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
    // Case folded, as NTFS compares names: SAVE01.SAV and save01.sav are one
    // file, and so one store of generations, however the name was typed.
    return QDir::cleanPath(QFileInfo(savedGamePath).absoluteFilePath()).toCaseFolded().toUtf8();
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

const QString kOwnerName = QStringLiteral("owner");
const QString kOwnerSetAsideName = QStringLiteral("owner.bad");
const QByteArray kOwnerHeader = QByteArrayLiteral("tarvik-generations-owner 1");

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

bool replace(const OpenFolder& folder, const QString& name, const QByteArray& bytes, Push push)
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

const QString kNotePrefix = QStringLiteral("backup-");

QString notePrefix(const QByteArray& backupPath)
{
    return kNotePrefix + hashOf(backupPath) + QLatin1Char('-');
}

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

} // namespace tarvik
