// SPDX-License-Identifier: GPL-3.0-or-later
// tarvik-cli restore: puts a backup of a saved game back: the backup file
// beside it, or one of the generations the saves keep in the user's data
// folder. The present file is first kept under a name of its own and as a
// generation, so that the restore can be undone.
#include "cli/Cli.h"
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "core/GameFile.h"
#include "core/NativePath.h"
#include "core/ReplaceFile.h"
#include "model/BackupGenerations.h"
#include "model/ChangeRows.h"
#include "model/SaveGame.h"
#include "model/SavedGame.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tarvik::cli {

QString KeptName(const QString& saveFile) { return saveFile + QStringLiteral(".undo"); }

QList<OptionRule> RestoreOptions()
{
    return {{QStringLiteral("undo"), false},
            {QStringLiteral("dry-run"), false},
            {QStringLiteral("list"), false},
            {QStringLiteral("generation"), true},
            {QStringLiteral("json"), false}};
}

namespace {
void printJson(const Console& console, QJsonObject root)
{
    root.insert(QStringLiteral("format"), kJsonFormat);
    console.writeData(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)));
}

QString localTime(const QDateTime& t) { return t.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString differText(int n)
{
    if (n < 0) return QStringLiteral("not comparable");
    return QStringLiteral("%1 %2 differ").arg(n).arg(n == 1 ? QStringLiteral("unit") : QStringLiteral("units"));
}

// --list: the backup file and the generations, newest first.
void listBackups(const Console& console, const QString& path, bool json)
{
    const QByteArray present = ReadFileOrFail(path);
    QJsonArray rows;
    const std::vector<BackupSource> sources = BackupSources(BackupGenerations(), path, present);
    bool any = false;
    for (const BackupSource& source : sources) {
        // Whatever can be read is listed; what cannot is told and left out.
        if (!source.readable) {
            if (source.generation == 0)
                console.warn(source.file + QStringLiteral(": cannot be read") +
                             (source.error.isEmpty() ? QString() : QStringLiteral(": ") + source.error));
            else
                console.warn(QStringLiteral("generation %1 (%2) cannot be read").arg(source.generation).arg(source.file));
            continue;
        }
        any = true;
        const QString kind = source.generation > 0 ? QStringLiteral("generation") : QStringLiteral("backup");
        if (json) {
            QJsonObject o{{QStringLiteral("kind"), kind},
                          {QStringLiteral("file"), source.file},
                          {QStringLiteral("time"), source.time.toUTC().toString(Qt::ISODate)},
                          {QStringLiteral("scenario"), source.scenario >= 0 ? QJsonValue(source.scenario) : QJsonValue()},
                          {QStringLiteral("size"), double(source.bytes.size())},
                          {QStringLiteral("units_differ"),
                           source.unitsDiffer >= 0 ? QJsonValue(source.unitsDiffer) : QJsonValue()}};
            if (source.generation > 0) o.insert(QStringLiteral("number"), source.generation);
            rows.append(o);
            continue;
        }
        QStringList parts{source.generation > 0 ? QStringLiteral("generation %1").arg(source.generation)
                                                : QStringLiteral("backup"),
                          localTime(source.time)};
        if (source.generation == 0) parts << source.file;
        parts << (source.scenario >= 0 ? QStringLiteral("scenario %1").arg(source.scenario)
                                       : QStringLiteral("no saved game"))
              << QStringLiteral("%1 bytes").arg(source.bytes.size()) << differText(source.unitsDiffer);
        console.out << parts.join(QStringLiteral("  ")) << '\n';
    }
    if (json) {
        printJson(console, QJsonObject{{QStringLiteral("file"), path}, {QStringLiteral("backups"), rows}});
    } else if (!any) {
        console.out << "No backups of " << path << " (a save makes them).\n";
    }
}
} // namespace

void RestoreCommand(const Console& console, const ParsedArgs& args)
{
    if (args.positional.size() != 1)
        fail(ExitUsageError, QStringLiteral("restore: give one saved game: tarvik-cli restore SAVE [--undo]"));
    const QString path = args.positional[0];
    const bool undo = args.has(QStringLiteral("undo"));
    const bool list = args.has(QStringLiteral("list"));
    const bool json = args.has(QStringLiteral("json"));
    const bool byGeneration = args.has(QStringLiteral("generation"));
    if (int(undo) + int(list) + int(byGeneration) > 1)
        fail(ExitUsageError, QStringLiteral("restore: --undo, --list and --generation go one at a time"));
    if (list && args.has(QStringLiteral("dry-run")))
        fail(ExitUsageError, QStringLiteral("restore: --list writes nothing; --dry-run is not for it"));

    // By the name's own bytes, which need not be UTF-8.
    if (const QString reason = MissingFileReason(path); !reason.isEmpty()) fail(ExitFileError, path + QStringLiteral(": ") + reason);
    if (!StatPath(path).isFile) fail(ExitFileError, path + QStringLiteral(": not a saved game (not a file)"));
    if (list) {
        listBackups(console, path, json);
        return;
    }

    BackupGenerations store;
    const QString kept = KeptName(path);
    QString source = undo ? kept : BackupName(path);
    QString sourceName = source;
    if (byGeneration) {
        bool ok = false;
        const int number = args.value(QStringLiteral("generation")).toInt(&ok);
        if (!ok || number < 1)
            fail(ExitUsageError, QStringLiteral("restore: --generation takes a number (see tarvik-cli restore --list)"));
        source.clear();
        for (const Generation& g : store.List(path))
            if (g.number == number) source = g.file;
        sourceName = QStringLiteral("generation %1").arg(number);
        if (source.isEmpty())
            fail(ExitFileError, QStringLiteral("%1: there is no generation %2 (see tarvik-cli restore --list %1)")
                                    .arg(path)
                                    .arg(number));
    }
    {
        GameFile probe;
        if (const Outcome opened = probe.openExisting(path, GameFile::Access::ReadWrite); opened.failed())
            fail(ExitFileError, path + QStringLiteral(": the file is read-only (") + opened.text() +
                                    QStringLiteral("); nothing restored"));
    }
    if (!StatPath(source).ok) {
        if (undo) fail(ExitFileError, kept + QStringLiteral(": no such file; there is no restore to undo"));
        fail(ExitFileError, source + QStringLiteral(": no such file; there is no backup to restore (a save makes it)"));
    }

    // The backup and the file are read while no save of the folder is
    // under way, so that they are a pair of one moment (a save writes the
    // backup first and the file after it). The restore itself takes the
    // lock again and writes only when the file is still as read here.
    EditDocument from;
    QByteArray restored;
    QByteArray present;
    {
        const SaveLock lock(path);
        if (lock.busy()) fail(ExitFileError, path + QStringLiteral(": ") + QString::fromLatin1(kBusyText) +
                                                 QStringLiteral(" Nothing restored (run the command again)."));
        // Only a saved game the editor can read is put back.
        try {
            LoadGame(source, Purpose::Read, from);
        } catch (const CliError& e) {
            fail(e.code, e.message + (e.message.endsWith(u'.') ? QStringLiteral(" Nothing restored.")
                                                                : QStringLiteral("; nothing restored")));
        }
        restored = ReadFileOrFail(source);
        present = ReadFileOrFail(path);
    }
    // A backup name can be shared by two saved games (GAME01.SAV and
    // GAME01.OLD): the backup file is put back only onto the file it was
    // made of; a generation or the kept file only when it fits.
    const bool backupFile = !undo && !byGeneration;
    if (const Outcome fits = backupFile ? BackupFileFits(store, path, present, source, restored) : BackupFits(present, restored);
        fits.failed())
        fail(ExitFileError, QStringLiteral("%1: not a backup of %2 (%3); nothing restored").arg(sourceName, path, fits.text()));

    QJsonObject report{{QStringLiteral("file"), path},
                       {QStringLiteral("source"), byGeneration ? sourceName : source},
                       {QStringLiteral("dry_run"), args.has(QStringLiteral("dry-run"))},
                       {QStringLiteral("written"), false}};
    if (restored == present) {
        if (json) {
            report.insert(QStringLiteral("changes"), QJsonArray());
            report.insert(QStringLiteral("replaced_whole"), false);
            report.insert(QStringLiteral("bytes"), 0);
            printJson(console, report);
        } else {
            console.out << "Nothing to restore: " << path << " already equals " << sourceName << "; not written.\n";
        }
        return;
    }

    // What changes, unit by unit, when the present file is a saved game of
    // the same scenario; otherwise it is simply replaced whole.
    EditDocument now;
    bool comparable = false;
    try {
        LoadGame(path, Purpose::Read, now);
        comparable = now.Scenario() == from.Scenario();
    } catch (const CliError&) {
    }
    QJsonArray changes;
    if (comparable) {
        for (qint16 slot = 1; slot <= now.Units().Count(); ++slot) now.SetUnit(slot, from.Unit(slot));
        now.SetPrestige(Side::Allied, from.Prestige(Side::Allied));
        now.SetPrestige(Side::Axis, from.Prestige(Side::Axis));
        if (json) changes = ChangesJson(now, nullptr);
        else ReportChanges(console, now, nullptr, true);
    } else if (!json) {
        console.out << path << " is not a saved game of the same scenario; it is replaced whole.\n";
    }
    report.insert(QStringLiteral("changes"), changes);
    report.insert(QStringLiteral("replaced_whole"), !comparable);
    const int bytes = BytesThatDiffer(present, restored);
    report.insert(QStringLiteral("bytes"), bytes);
    if (args.has(QStringLiteral("dry-run"))) {
        if (json)
            printJson(console, report);
        else
            console.out << "Dry run: " << path << " would be kept as " << kept << " and " << sourceName
                        << " put back (" << bytes << (bytes == 1 ? " byte" : " bytes") << " change); nothing written.\n";
        return;
    }

    try {
        // Under the folder's lock and once the file is still the one read:
        // the present file becomes a generation and is copied to `kept`,
        // then the backup's bytes replace it.
        if (const Outcome restore = RestoreSavedGame(store, path, present, restored, kept); restore.failed()) {
            const QString text = restore.text().simplified();
            if (text.contains(kept))
                fail(ExitFileError, kept + QStringLiteral(": ") + QString::fromLatin1(kBackupError) +
                                        QStringLiteral(" The present file could not be kept; nothing restored."));
            fail(ExitFileError, path + QStringLiteral(": ") + text +
                                    (text.contains(QLatin1String("nothing restored"), Qt::CaseInsensitive)
                                         ? QString()
                                         : QStringLiteral(" Nothing restored.")));
        }
    } catch (const IoError& e) {
        // The new content is written beside the file and only then takes its
        // name, so mostly the file is as it was; tell which.
        const std::optional<QByteArray> now = ReadWholeFile(path);
        if (now && *now == present) fail(ExitFileError, e.message() + QStringLiteral("; %1 is unchanged").arg(path));
        fail(ExitFileError, e.message() + QStringLiteral("; %1 holds the file as it was before").arg(kept));
    }
    if (json) {
        report.insert(QStringLiteral("written"), true);
        report.insert(QStringLiteral("kept"), kept);
        printJson(console, report);
        return;
    }
    console.out << "Restored " << path << " from " << sourceName << " (" << bytes
                << (bytes == 1 ? " byte" : " bytes") << " changed); the file as it was is kept as " << kept
                << " and as the newest generation.\n";
    console.out << (undo ? "Run it again to swap back: tarvik-cli restore --undo "
                         : "To undo: tarvik-cli restore --undo ")
                << path << '\n';
}

} // namespace tarvik::cli
