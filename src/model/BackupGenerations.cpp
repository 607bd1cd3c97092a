#include "model/BackupGenerations.h"

#include "core/GameFile.h"
#include "core/ReplaceFile.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"
#include "model/TroupList.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace tarvik {

namespace {

const QString kIndexName = QStringLiteral("index");

QString defaultFolder()
{
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/backups");
#else
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    // A relative value is not a data directory and is ignored.
    if (base.isEmpty() || QDir::isRelativePath(base)) base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/tarvik-editor/backups"));
#endif
}

QString absolutePathOf(const QString& savedGamePath)
{
    return QDir::cleanPath(QFileInfo(savedGamePath).absoluteFilePath());
}

// The index of one saved game: its path on the first line, then one line
// per generation, oldest first: number, time (milliseconds since the epoch,
// UTC), scenario, size, separated by tabs.
struct Index {
    QString path;
    std::vector<Generation> entries;
};

QString generationFileName(int number)
{
    return QStringLiteral("%1.sav").arg(number, 6, 10, QLatin1Char('0'));
}

Index readIndex(const QString& folder)
{
    Index index;
    QFile f(folder + QLatin1Char('/') + kIndexName);
    if (!f.open(QIODevice::ReadOnly)) return index;
    const QList<QByteArray> lines = f.readAll().split('\n');
    if (lines.isEmpty()) return index;
    index.path = QString::fromUtf8(lines.first());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> parts = lines[i].split('\t');
        if (parts.size() != 4) continue;
        bool ok[4] = {};
        Generation g;
        g.number = parts[0].toInt(&ok[0]);
        const qint64 ms = parts[1].toLongLong(&ok[1]);
        g.scenario = parts[2].toInt(&ok[2]);
        g.size = parts[3].toLongLong(&ok[3]);
        if (!(ok[0] && ok[1] && ok[2] && ok[3]) || g.number <= 0) continue;
        g.time = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
        g.file = folder + QLatin1Char('/') + generationFileName(g.number);
        index.entries.push_back(g);
    }
    return index;
}

bool writeIndex(const QString& folder, const Index& index)
{
    QByteArray text = index.path.toUtf8() + '\n';
    for (const Generation& g : index.entries)
        text += QByteArray::number(g.number) + '\t' + QByteArray::number(g.time.toMSecsSinceEpoch()) + '\t'
                + QByteArray::number(g.scenario) + '\t' + QByteArray::number(g.size) + '\n';
    QSaveFile f(folder + QLatin1Char('/') + kIndexName);
    if (!f.open(QIODevice::WriteOnly)) return false;
    if (f.write(text) != text.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

} // namespace

BackupGenerations::BackupGenerations() : folder_(defaultFolder()) {}

BackupGenerations::BackupGenerations(const QString& folder) : folder_(QDir::cleanPath(folder)) {}

QString BackupGenerations::FolderOf(const QString& savedGamePath) const
{
    const QByteArray key = absolutePathOf(savedGamePath).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(24);
    return folder_ + QLatin1Char('/') + QString::fromLatin1(hash);
}

Outcome BackupGenerations::Keep(const QString& savedGamePath, const QByteArray& bytes)
{
    const Outcome notKept(Failure::Kind::WriteGeneration,
                          QStringLiteral("The earlier state of %1 could not be kept in %2.")
                              .arg(QDir::toNativeSeparators(savedGamePath), QDir::toNativeSeparators(folder_)));
    const QString folder = FolderOf(savedGamePath);
    if (!QDir().mkpath(folder)) return notKept;
    Index index = readIndex(folder);
    const QString path = absolutePathOf(savedGamePath);
    // A folder whose index names another path (a hash shared by two paths)
    // is not mixed with this saved game's generations: it starts afresh.
    if (!index.path.isEmpty() && index.path != path) index.entries.clear();
    index.path = path;
    // A save of an unchanged file keeps nothing new: the newest generation
    // holds these bytes already, and older ones are not pushed out by it.
    if (!index.entries.empty()) {
        QFile newest(index.entries.back().file);
        if (newest.open(QIODevice::ReadOnly) && newest.size() == bytes.size() && newest.readAll() == bytes) return {};
    }

    Generation g;
    g.number = index.entries.empty() ? 1 : index.entries.back().number + 1;
    g.time = QDateTime::currentDateTimeUtc();
    g.scenario = ScenarioOfBytes(bytes);
    g.size = bytes.size();
    g.file = folder + QLatin1Char('/') + generationFileName(g.number);
    if (!writeFile(g.file, bytes)) return notKept;
    index.entries.push_back(g);

    std::vector<Generation> dropped;
    while (index.entries.size() > size_t(Capacity)) {
        dropped.push_back(index.entries.front());
        index.entries.erase(index.entries.begin());
    }
    if (!writeIndex(folder, index)) {
        QFile::remove(g.file);
        return notKept;
    }
    // The index no longer names them; their files go last.
    for (const Generation& d : dropped) QFile::remove(d.file);
    return {};
}

std::vector<Generation> BackupGenerations::List(const QString& savedGamePath) const
{
    const QString folder = FolderOf(savedGamePath);
    Index index = readIndex(folder);
    if (index.path != absolutePathOf(savedGamePath)) return {};
    std::vector<Generation> out(index.entries.rbegin(), index.entries.rend());
    // Only generations whose file is there are offered.
    out.erase(std::remove_if(out.begin(), out.end(), [](const Generation& g) { return !QFileInfo(g.file).isFile(); }),
              out.end());
    return out;
}

std::optional<QByteArray> BackupGenerations::Read(const Generation& entry) const
{
    QFile f(entry.file);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) return std::nullopt;
    return bytes;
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
    if (QFileInfo(vdb).isFile()) {
        BackupSource s;
        s.file = vdb;
        s.time = QFileInfo(vdb).lastModified();
        std::optional<QByteArray> bytes;
        try {
            bytes = ReadWholeFile(vdb);
        } catch (const IoError&) {
            // A backup that cannot be read whole is offered as unreadable.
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
    // Saves of the same file (the editor's, tarvik-cli's) wait until the
    // restore is done; one that came first is not written over unseen.
    const SaveLock lock(savedGamePath);
    GameFile file;
    if (file.openExisting(savedGamePath, GameFile::Access::ReadWrite).failed())
        return Failure{Failure::Kind::WriteFile, QString::fromLatin1(kWriteError)};
    if (ReadWholeFile(savedGamePath) != std::optional<QByteArray>(present))
        return Failure{Failure::Kind::ChangedOnDisk,
                       QStringLiteral("The saved game was changed by another program; nothing restored.")};
    // The file as it is now becomes a generation first, so that the restore
    // itself can be undone; without it nothing is written.
    if (store.Keep(savedGamePath, present).failed())
        return Failure{Failure::Kind::WriteBackup, QString::fromLatin1(kBackupError)
                                                       + QStringLiteral("\nThe file as it is now could not be kept.")};
    // In place, so that the file keeps its owner, permissions and links.
    file.seek(0);
    if (file.write(bytes.constData(), bytes.size()) != bytes.size())
        throw IoError(QStringLiteral("I/O error writing %1").arg(savedGamePath));
    file.flush();
    file.close();
    if (QFileInfo(savedGamePath).size() > bytes.size() && !QFile::resize(savedGamePath, bytes.size()))
        throw IoError(QStringLiteral("I/O error writing %1: cannot shorten the file").arg(savedGamePath));
    return {};
}

} // namespace tarvik
