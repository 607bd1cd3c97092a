#include "cli/CliGame.h"

#include "cli/CliError.h"
#include "model/UnitFields.h"
#include "model/SaveGame.h"
#include "core/GameFile.h"
#include "settings/Settings.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

namespace tarvik::cli {

void Console::warn(const QString& text) const
{
    err << "tarvik-cli: warning: " << text << Qt::endl;
}

// --- equipment ---------------------------------------------------------------

QString Equipment::nameOf(int equipNo)
{
    if (!known() || !list.FindByNo(EquipNo(equipNo))) return QString();
    return list.NameOf(EquipNo(equipNo));
}

QString Equipment::describe(int equipNo)
{
    if (!known()) return QString::number(equipNo);
    return QString::number(equipNo) + QLatin1Char(' ') + list.NameOf(EquipNo(equipNo));
}

void LoadEquipment(const Console& console, const QString& explicitPath, bool required, Equipment& equipment)
{
    QString path = explicitPath;
    if (path.isEmpty()) {
        TSettings settings;
        bool loadFailed = true;
        if (settings.ReadSettings(loadFailed)) path = settings.PanzEquip;
    }
    if (path.isEmpty()) {
        if (required)
            fail(ExitUsageError, QStringLiteral("class and transport are equipment numbers: give the "
                                                "equipment file with --equipment PATH (the editor's "
                                                "settings name none)"));
        return;
    }
    if (const std::optional<Failure> failure = ReadEquipment(path, equipment.list)) {
        const QString line = path + QStringLiteral(": ") + failure->text.simplified();
        if (required || !explicitPath.isEmpty()) fail(ExitFileError, line);
        console.warn(line + QStringLiteral(" Class and transport names are left out."));
        return;
    }
    equipment.path = path;
}

// --- saved games -------------------------------------------------------------

void LoadGame(const QString& path, Purpose purpose, Game& game)
{
    const QFileInfo info(path);
    if (!info.exists()) fail(ExitFileError, path + QStringLiteral(": no such file"));
    if (!info.isFile()) fail(ExitFileError, path + QStringLiteral(": not a saved game (not a file)"));
    {
        GameFile readable;
        if (!readable.openExisting(path, GameFile::Access::ReadOnly))
            fail(ExitFileError, path + QStringLiteral(": cannot be read (") + readable.errorString() + QLatin1Char(')'));
    }
    if (purpose == Purpose::Write) {
        GameFile probe;
        if (!probe.openExisting(path, GameFile::Access::ReadWrite))
            fail(ExitFileError, path + QStringLiteral(": the file is read-only (") + probe.errorString() +
                                    QStringLiteral("); nothing written"));
    }
    if (const std::optional<Failure> failure = game.doc.Open(path, {}, EditDocument::Access::ReadOnly))
        fail(ExitFileError, path + QStringLiteral(": ") + failure->text.simplified());
}

int ListedSlot(const Game& game, const QString& text)
{
    const std::optional<int> slot = ParseNumber(text, 1, savlayout::SlotCount);
    if (!slot) {
        if (ParseNumber(text, 0, 999999999))
            fail(ExitUsageError, QStringLiteral("there is no slot %1: slots are numbered 1 to %2")
                                     .arg(text).arg(savlayout::SlotCount));
        fail(ExitUsageError, QStringLiteral("a slot is a number from 1 to %1, not \"%2\"")
                                 .arg(savlayout::SlotCount).arg(text));
    }
    if (!IsListed(game.unit(*slot)))
        fail(ExitUsageError, QStringLiteral("slot %1 holds no listed unit (an empty or hidden slot)").arg(*slot));
    return *slot;
}

QString SideName(int slot)
{
    return SideOfSlot(slot) == Side::Allied ? QStringLiteral("Allied") : QStringLiteral("Axis");
}

QString PrintableName(const QString& name)
{
    QString s = name;
    // Names are bytes of the file; control characters would act on the
    // terminal instead of being shown.
    for (QChar& c : s)
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0)) c = u'?';
    return s;
}

namespace {
int bytesDiffer(const QByteArray& a, const QByteArray& b)
{
    int n = 0;
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) ++n;
    return n;
}

int prestigeBytes(quint16 a, quint16 b) { return ((a & 0xFF) != (b & 0xFF)) + ((a >> 8) != (b >> 8)); }

QString valueText(FieldId id, int value, Equipment* equipment)
{
    if ((id == FieldId::Class || id == FieldId::Transport) && equipment) return equipment->describe(value);
    if (id == FieldId::Moved) return value ? QStringLiteral("yes") : QStringLiteral("no");
    return QString::number(value);
}
} // namespace

int ReportChanges(const Console& console, const Game& game, quint16 allied, quint16 axis, Equipment* equipment)
{
    int bytes = 0;
    const quint16 originalAllied = game.doc.OriginalPrestige(Side::Allied);
    const quint16 originalAxis = game.doc.OriginalPrestige(Side::Axis);
    for (int slot = 1; slot <= game.slotCount(); ++slot) {
        const TroupRecord before = game.doc.OriginalUnit(qint16(slot));
        const TroupRecord after = game.unit(slot);
        const int n = bytesDiffer(before.ToBytes(), after.ToBytes());
        if (n == 0) continue;
        bytes += n;
        QStringList changes;
        for (const UnitField& f : UnitFields()) {
            const int a = FieldValue(before, f.id);
            const int b = FieldValue(after, f.id);
            if (a != b)
                changes << QStringLiteral("%1 %2 -> %3")
                               .arg(QLatin1String(f.name), valueText(f.id, a, equipment), valueText(f.id, b, equipment));
        }
        if (changes.isEmpty()) changes << QStringLiteral("only the bytes its encoding rules set");
        console.out << QStringLiteral("slot %1 %2 \"%3\": ").arg(slot).arg(SideName(slot), PrintableName(after.Name()))
                    << changes.join(QStringLiteral(", ")) << '\n';
    }
    if (allied != originalAllied) {
        bytes += prestigeBytes(allied, originalAllied);
        console.out << QStringLiteral("prestige Allied: %1 -> %2\n").arg(originalAllied).arg(allied);
    }
    if (axis != originalAxis) {
        bytes += prestigeBytes(axis, originalAxis);
        console.out << QStringLiteral("prestige Axis: %1 -> %2\n").arg(originalAxis).arg(axis);
    }
    return bytes;
}

void FinishEdit(const Console& console, Game& game, quint16 allied, quint16 axis, bool dryRun, Equipment* equipment)
{
    const int bytes = ReportChanges(console, game, allied, axis, equipment);
    if (bytes == 0) {
        // Saving would only replace the backup with a copy of the same file.
        console.out << "Nothing to change: " << game.path() << " already holds these values; not written.\n";
        return;
    }
    if (dryRun) {
        console.out << "Dry run: " << bytes << (bytes == 1 ? " byte" : " bytes") << " would change in "
                    << game.path() << "; nothing written.\n";
        return;
    }

    // The save of the editor: a failed backup is told and the save goes on,
    // as in the editor.
    struct CliSave : SaveObserver {
        const Console* console = nullptr;
        QString backup;
        bool backedUp = true;
        bool OverwriteChangedFile() override { return false; }
        bool ContinueWithoutBackup(const Failure& failure) override
        {
            backedUp = false;
            console->warn(backup + QStringLiteral(": ") + failure.text.simplified() +
                          QStringLiteral(" The file is saved without a backup, as the editor does."));
            return true;
        }
    } save;
    save.console = &console;
    save.backup = BackupName(game.path());
    game.doc.SetPrestige(Side::Allied, allied);
    game.doc.SetPrestige(Side::Axis, axis);
    try {
        if (const std::optional<Failure> failure = game.doc.Save(save))
            fail(ExitFileError, game.path() + QStringLiteral(": ") + failure->text.simplified() +
                                    QStringLiteral(" Nothing written."));
    } catch (const IoError& e) {
        fail(ExitFileError, e.message() + (save.backedUp ? QStringLiteral("; %1 holds the file as it was before").arg(save.backup)
                                                         : QString()));
    }
    const bool backedUp = save.backedUp;
    const QString backup = save.backup;
    console.out << "Saved " << game.path() << ": " << bytes << (bytes == 1 ? " byte" : " bytes") << " changed";
    if (backedUp) console.out << "; backup " << backup;
    console.out << ".\n";
}

} // namespace tarvik::cli
