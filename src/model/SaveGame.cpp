// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/SaveGame.h"

#include "core/PathParts.h"
#include "core/NativePath.h"
#include "core/OpenFolder.h"
#include "core/ReplaceFile.h"
#include "core/WholeFile.h"

#include "model/SavedGame.h"
#include "model/Scenarios.h"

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

Outcome WriteBackupIn(const OpenFolder& folder, const QString& backupName, QByteArrayView bytes,
                      const NativeStat* permissions, Push push)
{
    // The copy's own bytes always reach the disk before its name does.
    if (push == Push::Nothing) push = Push::FileOnly;
    // The backup is a file of its own: a link at its name is replaced,
    // never written through. It carries the saved game's permissions.
    try {
        if (ReplaceInFolder(folder, backupName, bytes, permissions, push).ok()) return {};
    } catch (const IoError&) {
    }
    return Failure{Failure::Kind::WriteBackup, QString::fromLatin1(kBackupError)};
}

Outcome WriteBackup(QByteArrayView bytes, const QString& source, const QString& destination)
{
    const OpenFolder folder = OpenFolder::Open(FolderOfPath(destination));
    const NativeStat permissions = StatPath(source);
    return WriteBackupIn(folder, NameOfPath(destination), bytes, &permissions);
}

Outcome MakeBackup(const QString& source, const QString& destination)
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

Outcome SaveSession::Open(const QString& fileName, int scenario)
{
    fileName_ = fileName;
    U_ = UnitTableOffset(scenario);
    if (U_ < 0 || file_.openExisting(fileName, GameFile::Access::ReadWrite).failed())
        return Failure{Failure::Kind::WriteFile, QString::fromLatin1(kWriteError)};
    // A file shortened since it was read no longer holds the unit table and
    // the prestige words; writing them would extend it with made-up bytes.
    if (file_.size() < U_ + savlayout::MinSizeAfterU) {
        file_.close();
        return Failure{Failure::Kind::WriteFile,
                       QString::fromLatin1(kWriteError) +
                           QStringLiteral("\nThe file is too short for a saved game of scenario %1.").arg(scenario)};
    }
    return {};
}

Outcome SaveSession::MakeBackup()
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
