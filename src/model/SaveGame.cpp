#include "model/SaveGame.h"

#include "core/PathParts.h"

#include "model/SavedGame.h"
#include "model/Scenarios.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>
#include <vector>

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

namespace {

std::filesystem::path fsPath(const QString& path)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// Replaces `to` by `from` in one step (a rename over the old file).
bool replaceFile(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(fsPath(from), fsPath(to), ec);
    return !ec;
}

// The name of the copy in progress, beside `destination`. Always the same
// name, so a copy left behind by a crash is replaced by the next backup
// instead of piling up.
QString temporaryName(const QString& destination)
{
    return destination + QStringLiteral(".tmp");
}

} // namespace

std::optional<Failure> MakeBackup(const QString& source, const QString& destination)
{
    const Failure writeError{Failure::Kind::WriteBackup, QString::fromLatin1(kBackupError)};
    GameFile in;
    // Only read here; the save holds its own handle for writing.
    if (!in.openExisting(source, GameFile::Access::ReadOnly))
        return Failure{Failure::Kind::ReadFile, QString::fromLatin1(kReadError)};
    const QString temp = temporaryName(destination);
    // A leftover is removed rather than opened, so that whatever it is (a
    // link to the saved game, say) it is never written through.
    if (QFileInfo(temp).isSymLink() || QFileInfo::exists(temp)) QFile::remove(temp);
    GameFile out;
    if (!out.create(temp)) {
        in.close();
        return writeError;
    }

    bool complete = false;
    try {
        constexpr qint64 BlockSize = 32768;
        std::vector<char> buffer(BlockSize);
        qint64 n = 0;
        qint64 m = 0;
        do {
            n = in.read(buffer.data(), BlockSize);
            m = n > 0 ? out.write(buffer.data(), n) : 0;
        } while (n != 0 && m == n);
        // A copy that stopped short (the destination took fewer bytes than
        // offered) is no backup.
        complete = (n == 0);
        if (complete) out.flush();
    } catch (const IoError&) {
        complete = false;
    }
    out.close();
    in.close();

    if (!complete || !replaceFile(temp, destination)) {
        QFile::remove(temp);
        return writeError;
    }
    return std::nullopt;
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
    file_.seek(U_);
    for (qint32 i = 0; i < n; ++i)
        writeAll(file_, list.At(i).rec.Data(), TroupRecord::Size);
}

void SaveSession::Finish()
{
    file_.flush();
    file_.close();
}

} // namespace tarvik
