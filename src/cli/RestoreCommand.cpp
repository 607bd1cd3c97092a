// tarvik-cli restore: puts the backup of a saved game back. The present file
// is first kept under a name of its own, so that the restore can be undone.
#include "cli/Cli.h"
#include "cli/CliError.h"
#include "cli/Commands.h"
#include "model/SaveGame.h"
#include "core/GameFile.h"

#include <QFile>
#include <QFileInfo>

namespace tarvik::cli {

QString KeptName(const QString& saveFile) { return saveFile + QStringLiteral(".undo"); }

QList<OptionRule> RestoreOptions() { return {{QStringLiteral("undo"), false}, {QStringLiteral("dry-run"), false}}; }

namespace {
QByteArray readWhole(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(ExitFileError, path + QStringLiteral(": cannot be read (") + file.errorString() + QLatin1Char(')'));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        fail(ExitFileError, path + QStringLiteral(": ") + file.errorString());
    return bytes;
}

int bytesDiffer(const QByteArray& a, const QByteArray& b)
{
    int n = int(qAbs(a.size() - b.size()));
    for (qsizetype i = 0; i < qMin(a.size(), b.size()); ++i)
        if (a[i] != b[i]) ++n;
    return n;
}

// Writes `bytes` into the existing file in place and makes it exactly that
// long. The file keeps its identity (owner, permissions, links).
void putBack(const QString& path, const QByteArray& bytes, qint64 oldSize)
{
    GameFile file;
    if (!file.openExisting(path, GameFile::Access::ReadWrite))
        fail(ExitFileError, path + QStringLiteral(": cannot be written (") + file.errorString() + QLatin1Char(')'));
    file.seek(0);
    if (file.write(bytes.constData(), bytes.size()) != bytes.size())
        throw IoError(QStringLiteral("I/O error writing %1: No space left on device").arg(path));
    file.flush();
    file.close();
    if (oldSize > bytes.size() && !QFile::resize(path, bytes.size()))
        throw IoError(QStringLiteral("I/O error writing %1: cannot shorten the file").arg(path));
}
} // namespace

void RestoreCommand(const Console& console, const ParsedArgs& args)
{
    if (args.positional.size() != 1)
        fail(ExitUsageError, QStringLiteral("restore: give one saved game: tarvik-cli restore SAVE [--undo]"));
    const QString path = args.positional[0];
    const bool undo = args.has(QStringLiteral("undo"));
    const QString kept = KeptName(path);
    const QString source = undo ? kept : BackupName(path);

    const QFileInfo info(path);
    if (!info.exists()) fail(ExitFileError, path + QStringLiteral(": no such file"));
    if (!info.isFile()) fail(ExitFileError, path + QStringLiteral(": not a saved game (not a file)"));
    {
        GameFile probe;
        if (!probe.openExisting(path, GameFile::Access::ReadWrite))
            fail(ExitFileError, path + QStringLiteral(": the file is read-only (") + probe.errorString() +
                                    QStringLiteral("); nothing restored"));
    }
    if (!QFileInfo::exists(source)) {
        if (undo) fail(ExitFileError, kept + QStringLiteral(": no such file; there is no restore to undo"));
        fail(ExitFileError, source + QStringLiteral(": no such file; there is no backup to restore (a save makes it)"));
    }

    // Only a saved game the editor can read is put back.
    Game from;
    try {
        LoadGame(source, Purpose::Read, from);
    } catch (const CliError& e) {
        fail(e.code, e.message + (e.message.endsWith(u'.') ? QStringLiteral(" Nothing restored.")
                                                            : QStringLiteral("; nothing restored")));
    }
    const QByteArray restored = readWhole(source);
    const QByteArray present = readWhole(path);
    if (restored == present) {
        console.out << "Nothing to restore: " << path << " already equals " << source << "; not written.\n";
        return;
    }

    // What changes, unit by unit, when the present file is a saved game of
    // the same scenario; otherwise it is simply replaced whole.
    Game now;
    bool comparable = false;
    try {
        LoadGame(path, Purpose::Read, now);
        comparable = now.scenario() == from.scenario();
    } catch (const CliError&) {
    }
    if (comparable) {
        for (int slot = 1; slot <= now.slotCount(); ++slot) now.setUnit(slot, from.unit(slot));
        ReportChanges(console, now, from.doc.Prestige(Side::Allied), from.doc.Prestige(Side::Axis), nullptr);
    } else {
        console.out << path << " is not a saved game of the same scenario; it is replaced whole.\n";
    }
    const int bytes = bytesDiffer(present, restored);
    if (args.has(QStringLiteral("dry-run"))) {
        console.out << "Dry run: " << path << " would be kept as " << kept << " and " << source << " put back ("
                    << bytes << (bytes == 1 ? " byte" : " bytes") << " change); nothing written.\n";
        return;
    }

    if (const std::optional<Failure> failure = MakeBackup(path, kept))
        fail(ExitFileError, kept + QStringLiteral(": ") + failure->text.simplified() +
                                QStringLiteral(" The present file could not be kept; nothing restored."));
    try {
        putBack(path, restored, present.size());
    } catch (const IoError& e) {
        fail(ExitFileError, e.message() + QStringLiteral("; %1 holds the file as it was before").arg(kept));
    }
    console.out << "Restored " << path << " from " << source << " (" << bytes << (bytes == 1 ? " byte" : " bytes")
                << " changed); the file as it was is kept as " << kept << ".\n";
    console.out << (undo ? "Run it again to swap back: tarvik-cli restore --undo "
                         : "To undo: tarvik-cli restore --undo ")
                << path << '\n';
}

} // namespace tarvik::cli
