#include "model/SaveGame.h"

#include "core/PathParts.h"
#include "core/NativePath.h"
#include "core/OpenFolder.h"
#include "core/ReplaceFile.h"
#include "core/WholeFile.h"

#include "model/SavedGame.h"
#include "model/Scenarios.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace tarvik {

QString BackupName(const QString& fileName)
{
    static const QString Ext = QStringLiteral(".VDB");
    if (fileName.endsWith(Ext, Qt::CaseInsensitive)) return fileName + Ext;
    // Take off at most the file-name part, never a separator or what lies
    // before it.
    const qsizetype nameLength = FileNamePart(fileName).size();
    return fileName.left(fileName.size() - qMin<qsizetype>(4, nameLength)) + Ext;
}

QString BackupOriginName(const QString& backupName)
{
    return QLatin1Char('.') + backupName + QStringLiteral(".origin");
}

namespace {
const QByteArray kOriginHeader = QByteArrayLiteral("tarvik-backup-origin 1");

QByteArray sha256(QByteArrayView bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// The record: a header line, the saved game's file name as hex of its
// native bytes, and the hash of the backup's bytes.
QByteArray originRecord(const QString& savedGameName, QByteArrayView backup)
{
    return kOriginHeader + "\nof " + NativeFromPath(savedGameName).toHex() + "\nsha256 " + sha256(backup) + '\n';
}

// The saved game's file name a record names for `backup`; empty when there
// is no record, or when it was made for other bytes (written by a program
// that knew nothing of it, or cut short by a crash).
std::optional<QString> recordedOrigin(const QString& backupPath, const QByteArray& backup)
{
    GameFile file;
    const OpenFolder folder = OpenFolder::Open(FolderOfPath(backupPath));
    if (!file.openExistingIn(folder, BackupOriginName(NameOfPath(backupPath)), GameFile::Access::ReadOnly))
        return std::nullopt;
    BoundedRead read;
    try {
        read = ReadOpenFile(file, 4096);
    } catch (const IoError&) {
        return std::nullopt;
    }
    const QList<QByteArray> lines = read.bytes.split('\n');
    if (!read.ok() || lines.size() < 3 || lines[0] != kOriginHeader || !lines[1].startsWith("of ") ||
        lines[2] != "sha256 " + sha256(backup))
        return std::nullopt;
    return PathFromNative(QByteArray::fromHex(lines[1].mid(3)));
}
} // namespace

std::optional<Failure> WriteBackupIn(const OpenFolder& folder, const QString& backupName, QByteArrayView bytes,
                                     const QString& savedGameName, const NativeStat* permissions)
{
    // The backup is a file of its own: a link at its name is replaced,
    // never written through. It carries the saved game's permissions.
    try {
        if (ReplaceInFolder(folder, backupName, bytes, permissions) == ReplaceResult::Replaced) {
            // The record follows the backup; one that was not written (or
            // that a crash left naming older bytes) no longer fits the
            // backup's hash, and restore then compares the bytes instead.
            if (ReplaceInFolder(folder, BackupOriginName(backupName), originRecord(savedGameName, bytes), permissions) !=
                ReplaceResult::Replaced)
                folder.remove(BackupOriginName(backupName));
            return std::nullopt;
        }
    } catch (const IoError&) {
        folder.remove(BackupOriginName(backupName));
    }
    return Failure{Failure::Kind::WriteBackup, QString::fromLatin1(kBackupError)};
}

std::optional<Failure> WriteBackup(QByteArrayView bytes, const QString& source, const QString& destination)
{
    const OpenFolder folder = OpenFolder::Open(FolderOfPath(destination));
    const NativeStat permissions = StatPath(source);
    return WriteBackupIn(folder, NameOfPath(destination), bytes, NameOfPath(source), &permissions);
}

std::optional<QString> BackupNotOf(const QString& savedGamePath, const QByteArray& present, const QString& backupPath,
                                   const QByteArray& backup)
{
    const QString backupName = NameOfPath(backupPath);
    const QString savedName = NameOfPath(savedGamePath);
    if (const std::optional<QString> origin = recordedOrigin(backupPath, backup)) {
        if (*origin != savedName)
            return QStringLiteral("%1 is the backup of %2, not of %3").arg(backupName, *origin, savedName);
        return std::nullopt;
    }
    TTroupList units;
    SavedGameInfo now, then;
    const bool nowRead = !ParseSavedGame(present, units, now, {});
    if (ParseSavedGame(backup, units, then, {})) return QStringLiteral("the backup is not a saved game the editor reads");
    // A saved game the editor cannot read any more (cut short, overwritten)
    // is put right by any backup that is one.
    if (!nowRead) return std::nullopt;
    if (now.Scenario != then.Scenario)
        return QStringLiteral("the backup is of scenario %1, the saved game of scenario %2").arg(then.Scenario).arg(now.Scenario);
    if (present.size() != backup.size())
        return QStringLiteral("the backup has %1 bytes, the saved game %2").arg(backup.size()).arg(present.size());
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
        return QStringLiteral("%1 holds another saved game: it differs from %2 outside the units and prestige")
            .arg(backupName, savedName);
    return std::nullopt;
}

std::optional<Failure> MakeBackup(const QString& source, const QString& destination)
{
    std::optional<QByteArray> bytes;
    try {
        bytes = ReadWholeFile(source);
    } catch (const IoError&) {
        // A copy that could not be read whole is no backup.
        return Failure{Failure::Kind::WriteBackup, QString::fromLatin1(kBackupError)};
    }
    if (!bytes) return Failure{Failure::Kind::ReadFile, QString::fromLatin1(kReadError)};
    return WriteBackup(*bytes, source, destination);
}

std::optional<Failure> SaveSession::Open(const QString& fileName, int scenario)
{
    fileName_ = fileName;
    U_ = UnitTableOffset(scenario);
    if (U_ < 0 || !file_.openExisting(fileName, GameFile::Access::ReadWrite))
        return Failure{Failure::Kind::WriteFile, QString::fromLatin1(kWriteError)};
    // A file shortened since it was read no longer holds the unit table and
    // the prestige words; writing them would extend it with made-up bytes.
    if (file_.size() < U_ + savlayout::MinSizeAfterU) {
        file_.close();
        return Failure{Failure::Kind::WriteFile,
                       QString::fromLatin1(kWriteError) +
                           QStringLiteral("\nThe file is too short for a saved game of scenario %1.").arg(scenario)};
    }
    return std::nullopt;
}

std::optional<Failure> SaveSession::MakeBackup()
{
    return tarvik::MakeBackup(fileName_, BackupName(fileName_));
}

namespace {
void writeAll(GameFile& file, const void* data, qint64 n)
{
    if (file.write(data, n) != n)
        throw IoError(QStringLiteral("I/O error writing %1: No space left on device").arg(file.path()));
}
} // namespace

void SaveSession::WritePrestige(quint16 allied, quint16 axis)
{
    const uchar words[4] = {uchar(allied & 0xFF), uchar(allied >> 8), uchar(axis & 0xFF), uchar(axis >> 8)};
    file_.seek(U_ + savlayout::PrestigeOffset);
    writeAll(file_, words, 4);
}

void SaveSession::WriteUnits(const TTroupList& list)
{
    const qint32 n = qMin<qint32>(list.Count(), savlayout::SlotCount);
    // The whole table in one write.
    QByteArray table(qsizetype(n) * TroupRecord::Size, Qt::Uninitialized);
    for (qint32 i = 0; i < n; ++i)
        std::memcpy(table.data() + qsizetype(i) * TroupRecord::Size, list.At(i).rec.Data(), TroupRecord::Size);
    file_.seek(U_);
    writeAll(file_, table.constData(), table.size());
}

void SaveSession::Finish()
{
    file_.flush();
    file_.close();
}

} // namespace tarvik
