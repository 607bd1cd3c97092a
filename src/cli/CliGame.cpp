#include "cli/CliGame.h"

#include "cli/CliError.h"
#include "cli/UnitFields.h"
#include "model/SaveGame.h"
#include "core/GameFile.h"
#include "gui/MessageBox.h"
#include "settings/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

namespace tarvik::cli {

void Console::warn(const QString& text) const
{
    err << "tarvik-cli: warning: " << text << Qt::endl;
}

// --- message boxes ---------------------------------------------------------

namespace {
QStringList& captured()
{
    static QStringList lines;
    return lines;
}

// A box's text may hold line breaks; stderr gets one line per failure.
QString oneLine(const QString& text) { return text.simplified(); }
} // namespace

MessageCapture::MessageCapture() : wasScripted_(MessageBox::isScripted())
{
    // The scripted mode of the tests would take the boxes before the
    // handler does; the command's own lines must come out all the same.
    MessageBox::setScripted(false);
    captured().clear();
    MessageBox::setHandler([](const ShownMessage& box) {
        captured().append(oneLine(box.text));
        return box.answer;
    });
}

MessageCapture::~MessageCapture()
{
    MessageBox::setHandler({});
    MessageBox::setScripted(wasScripted_);
    captured().clear();
}

QString MessageCapture::take()
{
    const QString text = captured().join(QStringLiteral("; "));
    captured().clear();
    return text;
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
    bool loadFailed = false;
    MessageCapture::take();
    ReadEquipment(path, equipment.list, loadFailed);
    if (loadFailed) {
        const QString line = path + QStringLiteral(": ") + MessageCapture::take();
        if (required || !explicitPath.isEmpty()) fail(ExitFileError, line);
        console.warn(line + QStringLiteral(" Class and transport names are left out."));
        return;
    }
    equipment.path = path;
}

// --- saved games -------------------------------------------------------------

TroupRecord Game::unit(int slot) const { return list.At(slot - 1).rec; }

void Game::setUnit(int slot, const TroupRecord& rec)
{
    list.FindBySlot(qint16(slot));
    list.SetCurrent(rec, qint16(slot));
}

void LoadGame(const QString& path, Purpose purpose, Game& game)
{
    const QFileInfo info(path);
    if (!info.exists()) fail(ExitFileError, path + QStringLiteral(": no such file"));
    if (!info.isFile()) fail(ExitFileError, path + QStringLiteral(": not a saved game (not a file)"));

    // The editor's reader, like its save, opens the file for writing too.
    QString readPath = path;
    std::unique_ptr<QTemporaryDir> copyDir;
    {
        GameFile probe;
        if (!probe.openExisting(path, GameFile::Access::ReadWrite)) {
            const QString why = probe.errorString();
            GameFile readable;
            if (!readable.openExisting(path, GameFile::Access::ReadOnly))
                fail(ExitFileError, path + QStringLiteral(": cannot be read (") + readable.errorString() +
                                        QLatin1Char(')'));
            if (purpose == Purpose::Write)
                fail(ExitFileError, path + QStringLiteral(": the file is read-only (") + why +
                                        QStringLiteral("); nothing written"));
            // Only to look at it: read a private copy, so that the reader
            // works on a file it may open as it always does.
            copyDir = std::make_unique<QTemporaryDir>();
            readPath = copyDir->filePath(QStringLiteral("copy.sav"));
            if (!copyDir->isValid() || !QFile::copy(path, readPath) ||
                !QFile::setPermissions(readPath, QFile::ReadOwner | QFile::WriteOwner))
                fail(ExitFileError, path + QStringLiteral(": cannot be read (no room for a copy)"));
        }
    }

    MessageCapture::take();
    if (!ReadSavedGame(readPath, game.list, game.info, {}))
        fail(ExitFileError, path + QStringLiteral(": ") + MessageCapture::take());
    game.path = path;
    game.original.clear();
    for (qint32 i = 0; i < game.list.Count(); ++i) game.original.push_back(game.list.At(i).rec);
    game.originalAllied = game.info.AlliedPrestige;
    game.originalAxis = game.info.AxisPrestige;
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
    for (qint32 i = 0; i < game.list.Count(); ++i) {
        const TroupRecord& before = game.original.at(size_t(i));
        const TroupRecord& after = game.list.At(i).rec;
        const int n = bytesDiffer(before.ToBytes(), after.ToBytes());
        if (n == 0) continue;
        bytes += n;
        const int slot = game.list.At(i).slot;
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
    if (allied != game.originalAllied) {
        bytes += prestigeBytes(allied, game.originalAllied);
        console.out << QStringLiteral("prestige Allied: %1 -> %2\n").arg(game.originalAllied).arg(allied);
    }
    if (axis != game.originalAxis) {
        bytes += prestigeBytes(axis, game.originalAxis);
        console.out << QStringLiteral("prestige Axis: %1 -> %2\n").arg(game.originalAxis).arg(axis);
    }
    return bytes;
}

void FinishEdit(const Console& console, Game& game, quint16 allied, quint16 axis, bool dryRun, Equipment* equipment)
{
    const int bytes = ReportChanges(console, game, allied, axis, equipment);
    if (bytes == 0) {
        // Saving would only replace the backup with a copy of the same file.
        console.out << "Nothing to change: " << game.path << " already holds these values; not written.\n";
        return;
    }
    if (dryRun) {
        console.out << "Dry run: " << bytes << (bytes == 1 ? " byte" : " bytes") << " would change in "
                    << game.path << "; nothing written.\n";
        return;
    }

    MessageCapture::take();
    SaveSession session;
    if (!session.Open(game.path, game.info.Scenario))
        fail(ExitFileError, game.path + QStringLiteral(": ") + MessageCapture::take() +
                                QStringLiteral(" Nothing written."));
    const QString backup = BackupName(game.path);
    const bool backedUp = session.MakeBackup();
    if (!backedUp)
        console.warn(backup + QStringLiteral(": ") + MessageCapture::take() +
                     QStringLiteral(" The file is saved without a backup, as the editor does."));
    try {
        session.WritePrestige(allied, axis);
        session.WriteUnits(game.list);
        session.Finish();
    } catch (const IoError& e) {
        fail(ExitFileError, e.message() +
                                (backedUp ? QStringLiteral("; %1 holds the file as it was before").arg(backup)
                                          : QString()));
    }
    game.info.AlliedPrestige = allied;
    game.info.AxisPrestige = axis;
    console.out << "Saved " << game.path << ": " << bytes << (bytes == 1 ? " byte" : " bytes") << " changed";
    if (backedUp) console.out << "; backup " << backup;
    console.out << ".\n";
}

} // namespace tarvik::cli
