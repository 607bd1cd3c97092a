// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliGame.h"

#include "core/NativePath.h"

#include "cli/Cli.h"
#include "cli/CliError.h"
#include "model/ChangeRows.h"
#include "model/UnitFields.h"
#include "model/SaveGame.h"
#include "core/GameFile.h"
#include "settings/Settings.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <charconv>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace tarvik::cli {

// Carries a command's work on a saved game from the file to the final report. LoadGame checks the
// path and opens the EditDocument, the slot helpers turn typed numbers into listed units, and
// FinishEdit reports the changes, saves them and tells the outcome. Errors leave as a CliError
// thrown by fail(), while warnings go to the error stream and let the command continue. An
// equipment list is optional for the reports: with none loaded they show class and transport as
// bare numbers.
void Console::warn(const QString& text) const
{
    err << "tarvik-cli" << (command.isEmpty() ? QString() : QLatin1Char(' ') + command) << ": warning: " << text
        << Qt::endl;
}

void Console::writeData(const QString& text) const
{
    // The device's text mode is what adds CR on Windows; it is off for the
    // data alone.
    out.flush();
    // A QTextStream that writes into a QString has no device; then there is no text mode to
    // switch.
    QIODevice* device = out.device();
    const bool textMode = device && device->isTextModeEnabled();
    if (textMode) device->setTextModeEnabled(false);
    out << text;
    // Must come before text mode is turned back on: the stream buffers, and text still held in it
    // would be converted when it is written later.
    out.flush();
    if (textMode) device->setTextModeEnabled(true);
}

// --- equipment ---------------------------------------------------------------

QString Equipment::nameOf(int equipNo)
{
    // An empty result means either that no list is loaded or that the list lacks this number;
    // callers that need to tell them apart must ask known() first.
    if (!known() || !list.FindByNo(EquipNo(equipNo))) return QString();
    return list.NameOf(EquipNo(equipNo));
}

// The number always comes first, so the text stays useful without a list: "12" alone, or "12"
// followed by the name.
QString Equipment::describe(int equipNo)
{
    if (!known()) return QString::number(equipNo);
    return QString::number(equipNo) + QLatin1Char(' ') + list.NameOf(EquipNo(equipNo));
}

QString NoEquipmentText()
{
    return QStringLiteral("class and transport are equipment numbers: give the equipment file with --equipment "
                          "PATH (the editor's settings name none)");
}

// An explicit path wins over the one in the editor's settings. When neither exists and the list is
// not required, the function returns quietly and leaves equipment untouched.
void LoadEquipment(const Console& console, const QString& explicitPath, bool required, Equipment& equipment)
{
    QString path = explicitPath;
    if (path.isEmpty()) {
        TSettings settings;
        bool loadFailed = true;
        if (settings.ReadSettings(loadFailed)) path = settings.PanzEquip;
    }
    if (path.isEmpty()) {
        if (required) fail(ExitUsageError, NoEquipmentText());
        return;
    }
    if (const Outcome read = ReadEquipment(path, equipment.list); read.failed()) {
        const QString line = path + QStringLiteral(": ") + read.text().simplified();
        // A file the user named must be readable even when the command could do without it. Only a
        // path taken from the settings is let off with a warning, and only when the list is
        // optional.
        if (required || !explicitPath.isEmpty()) fail(ExitFileError, line);
        console.warn(line + QStringLiteral(" Class and transport names are left out."));
        return;
    }
    equipment.path = path;
}

// --- saved games -------------------------------------------------------------

QString MissingFileReason(const QString& path)
{
#ifdef Q_OS_WIN
    // By the UTF-16 name: the ANSI one loses what its code page cannot say.
    return StatPath(path).ok ? QString() : QStringLiteral("no such file");
#else
    // stat() follows symbolic links, so a link whose target is gone is reported as "no such file"
    // too.
    struct stat st;
    if (::stat(NativeFromPath(path).constData(), &st) == 0) return QString();
    // Copied at once, since later library calls may overwrite errno.
    const int error = errno;
    if (error == ENOENT) return QStringLiteral("no such file");
    // The system's own words, as in "too many levels of symbolic links".
    QString text = QString::fromLocal8Bit(std::strerror(error));
    // The text follows "path: " in the message, hence the small first letter. The test for empty
    // keeps text[0] within the string.
    if (!text.isEmpty()) text[0] = text[0].toLower();
    return text;
#endif
}

bool IsPipe(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return false;
#else
    const NativeStat st = StatPath(path);
    // ok is tested first, so a path that cannot be looked up counts as no pipe instead of having
    // its mode examined.
    return st.ok && S_ISFIFO(st.mode);
#endif
}

QByteArray ReadFileOrFail(const QString& path)
{
    GameFile file;
    if (const Outcome opened = file.openExisting(path, GameFile::Access::ReadOnly); opened.failed())
        fail(ExitFileError, path + QStringLiteral(": cannot be read (") + opened.text() + QLatin1Char(')'));
    QString why;
    const std::optional<QByteArray> bytes = ReadWholeFile(file, &why);
    // Only a missing optional is a failure; an empty byte array is passed on to the caller as a
    // valid result.
    if (!bytes) fail(ExitFileError, path + QStringLiteral(": cannot be read") + (why.isEmpty() ? QString() : QStringLiteral(": ") + why));
    return *bytes;
}

// The checks run from general to specific, so that the user gets the most fitting message:
// missing, not a file, unreadable, read-only, and last whatever the document itself objects to.
// Each one throws, so doc is opened only after all the others have passed.
void LoadGame(const QString& path, Purpose purpose, EditDocument& doc)
{
    if (const QString reason = MissingFileReason(path); !reason.isEmpty())
        fail(ExitFileError, path + QStringLiteral(": ") + reason);
    // A directory passes the check for a missing file and is stopped here.
    if (!StatPath(path).isFile) fail(ExitFileError, path + QStringLiteral(": not a saved game (not a file)"));
    {
        GameFile readable;
        if (const Outcome opened = readable.openExisting(path, GameFile::Access::ReadOnly); opened.failed())
            fail(ExitFileError, path + QStringLiteral(": cannot be read (") + opened.text() + QLatin1Char(')'));
    }
    // Tried before any edit is worked out, so a read-only file fails early and not at the save.
    // The probe only opens the file and writes nothing to it.
    if (purpose == Purpose::Write) {
        GameFile probe;
        if (const Outcome opened = probe.openExisting(path, GameFile::Access::ReadWrite); opened.failed())
            fail(ExitFileError, path + QStringLiteral(": the file is read-only (") + opened.text() +
                                    QStringLiteral("); nothing written"));
    }
    // Read-only even for Purpose::Write: loading needs no more, and the writing is left to Save in
    // FinishEdit.
    if (const Outcome opened = doc.Open(path, {}, EditDocument::Access::ReadOnly); opened.failed())
        fail(ExitFileError, path + QStringLiteral(": ") + opened.text().simplified());
}

// Returns an empty text when the slot is usable, otherwise the reason why not. It does not throw,
// which leaves the choice of error to the caller.
QString ListedSlotProblem(const EditDocument& doc, qint64 slot)
{
    // The range is checked on the 64-bit value, before the cast to qint16 below. Cast first, 65537
    // would become 1 and pass as a real slot.
    if (slot < 1 || slot > savlayout::SlotCount)
        return QStringLiteral("there is no slot %1: slots are numbered 1 to %2").arg(slot).arg(savlayout::SlotCount);
    if (!IsListed(doc.Unit(qint16(slot))))
        return QStringLiteral("slot %1 holds no listed unit (an empty or hidden slot)").arg(slot);
    return QString();
}

int ListedSlot(const EditDocument& doc, const QString& text)
{
    // The bounds are wider than the real slots on purpose: 0 or 99999 still parses and gets the
    // "there is no slot" message with the valid range, while "abc" is told that a slot is a
    // number.
    const std::optional<int> slot = ParseNumber(text, 0, 999999999);
    if (!slot)
        fail(ExitUsageError, QStringLiteral("a slot is a number from 1 to %1, not \"%2\"")
                                 .arg(savlayout::SlotCount).arg(text));
    if (const QString problem = ListedSlotProblem(doc, *slot); !problem.isEmpty()) fail(ExitUsageError, problem);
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

QString SideKey(Side side) { return side == Side::Allied ? QStringLiteral("allied") : QStringLiteral("axis"); }

namespace {

// Numbers as QString::number writes them.
void appendNumber(QString& text, qint64 value)
{
    // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
    // room and its error code needs no check. It writes no terminator, which is why the length
    // comes from the end pointer.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(QLatin1StringView(digits, end - digits));
}

// PrintableName's text, appended.
void appendPrintable(QString& text, QStringView name)
{
    // Only the part appended here is filtered. Starting at 0 would turn the line breaks of earlier
    // report lines into "?".
    const qsizetype from = text.size();
    text.append(name);
    for (qsizetype i = from; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x20 || (c >= 0x7F && c < 0xA0)) text[i] = u'?';
    }
}

void appendValue(QString& text, const ChangeRow& row, int value, const QString& name, Equipment* equipment)
{
    // With equipment given, class and transport show the number and then the name, or "none" when
    // the row has no name. Without it they fall through to the plain number at the end.
    if ((row.field == FieldId::Class || row.field == FieldId::Transport) && equipment) {
        appendNumber(text, value);
        text += QLatin1Char(' ');
        if (name.isEmpty()) text += QLatin1StringView("none");
        else appendPrintable(text, name);
    } else if (row.field == FieldId::Moved) {
        text += value ? QLatin1StringView("yes") : QLatin1StringView("no");
    } else {
        appendNumber(text, value);
    }
}

void printJson(const Console& console, const EditDocument& doc, const FinishOptions& options, const QJsonArray& changes,
               int bytes, bool saved, const QString& backup)
{
    QJsonObject root{
        {QStringLiteral("format"), kJsonFormat},
        {QStringLiteral("file"), doc.FileName()},
        {QStringLiteral("dry_run"), options.dryRun},
        {QStringLiteral("saved"), saved},
        {QStringLiteral("backup"), backup.isEmpty() ? QJsonValue() : QJsonValue(backup)},
        {QStringLiteral("bytes"), bytes},
        {QStringLiteral("changes"), changes},
    };
    // Inserted last, so an extra entry with the same key as one above replaces it.
    for (auto it = options.jsonExtra.begin(); it != options.jsonExtra.end(); ++it) root.insert(it.key(), it.value());
    console.writeData(QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented)));
}
} // namespace

QJsonArray ChangesJson(const EditDocument& doc, Equipment* equipment)
{
    QJsonArray changes;
    for (const ChangeRow& c : ChangeRows(doc)) {
        // Such a row has no value to show, so the array can be empty although "bytes" is not 0.
        if (c.encodingOnly) continue;
        QJsonObject entry{{QStringLiteral("side"), SideKey(c.side)}};
        if (c.IsPrestige()) {
            // Prestige belongs to a side and not to a unit, so its slot is null.
            entry.insert(QStringLiteral("slot"), QJsonValue());
            entry.insert(QStringLiteral("field"), QStringLiteral("prestige"));
            entry.insert(QStringLiteral("old"), c.before);
            entry.insert(QStringLiteral("new"), c.after);
        } else {
            entry.insert(QStringLiteral("slot"), c.slot);
            // The name goes in as it stands, unlike in the text report, which masks control
            // characters.
            entry.insert(QStringLiteral("name"), c.unit);
            entry.insert(QStringLiteral("field"), QLatin1String(FieldOf(*c.field).name));
            // Moved is written as true or false; the other fields stay numbers.
            if (*c.field == FieldId::Moved) {
                entry.insert(QStringLiteral("old"), c.before != 0);
                entry.insert(QStringLiteral("new"), c.after != 0);
            } else {
                entry.insert(QStringLiteral("old"), c.before);
                entry.insert(QStringLiteral("new"), c.after);
            }
            if ((*c.field == FieldId::Class || *c.field == FieldId::Transport) && equipment && equipment->known()) {
                // An empty name becomes null, so a reader of the JSON need not treat "" as a
                // special case.
                auto name = [](const QString& n) { return n.isEmpty() ? QJsonValue() : QJsonValue(n); };
                entry.insert(QStringLiteral("old_name"), name(c.beforeName));
                entry.insert(QStringLiteral("new_name"), name(c.afterName));
            }
        }
        changes.append(entry);
    }
    return changes;
}

void ReportChanges(const Console& console, const EditDocument& doc, Equipment* equipment, bool anyBytes)
{
    // From here on a null pointer is the one sign for "no names", which is all that appendValue
    // tests.
    if (equipment && !equipment->known()) equipment = nullptr;
    const std::vector<ChangeRow> rows = ChangeRows(doc);
    QString text;
    text.reserve(qsizetype(rows.size()) * 40 + 64);
    // One line per unit, its changes joined; prestige after the units.
    for (size_t i = 0; i < rows.size();) {
        const ChangeRow& first = rows[i];
        if (first.IsPrestige()) {
            ++i;
            continue;
        }
        text += QLatin1StringView("slot ");
        appendNumber(text, first.slot);
        text += QLatin1Char(' ');
        text += SideOfSlot(first.slot) == Side::Allied ? QLatin1StringView("Allied") : QLatin1StringView("Axis");
        text += QLatin1StringView(" \"");
        appendPrintable(text, first.unit);
        text += QLatin1StringView("\": ");
        // Moves the outer loop's i past the rows of this slot. The first row always matches, so
        // the outer loop advances. Rows of one unit must lie next to each other; if they were
        // scattered, the unit would get several lines.
        for (const qsizetype from = text.size(); i < rows.size() && rows[i].slot == first.slot; ++i) {
            const ChangeRow& c = rows[i];
            // from is the length just after the opening of the line, so the first change gets no
            // comma and each later one does.
            if (text.size() > from) text += QLatin1StringView(", ");
            if (c.encodingOnly) {
                if (!anyBytes) {
                    text += QLatin1StringView("only the bytes its encoding rules set");
                    continue;
                }
                // Bytes that no value shows (a restore puts back any byte).
                int n = 0;
                const TroupRecord before = doc.OriginalUnit(c.slot);
                const TroupRecord after = doc.Unit(c.slot);
                // The comparison adds 1 for each differing byte and 0 for an equal one.
                for (int k = 0; k < TroupRecord::Size; ++k) n += before.Byte(k) != after.Byte(k);
                text += n == 1 ? QStringLiteral("1 byte not shown differs")
                               : QStringLiteral("%1 bytes not shown differ").arg(n);
                continue;
            }
            text += QLatin1StringView(FieldOf(*c.field).name);
            text += QLatin1Char(' ');
            appendValue(text, c, c.before, c.beforeName, equipment);
            text += QLatin1StringView(" -> ");
            appendValue(text, c, c.after, c.afterName, equipment);
        }
        text += QLatin1Char('\n');
    }
    // A second pass over the same rows, picking up the prestige changes that the first one
    // skipped.
    for (const ChangeRow& c : rows) {
        if (!c.IsPrestige()) continue;
        text += QLatin1StringView("prestige ");
        text += c.side == Side::Allied ? QLatin1StringView("Allied") : QLatin1StringView("Axis");
        text += QLatin1StringView(": ");
        appendNumber(text, c.before);
        text += QLatin1StringView(" -> ");
        appendNumber(text, c.after);
        text += QLatin1Char('\n');
    }
    console.out << text;
}

void FinishEdit(const Console& console, EditDocument& doc, const FinishOptions& options)
{
    // A list that was handed over but never loaded is treated like no list at all.
    Equipment* equipment = options.equipment && options.equipment->known() ? options.equipment : nullptr;
    const int bytes = BytesChanged(doc);
    // Told before the save, after which the document has nothing unsaved.
    if (!options.json) ReportChanges(console, doc, equipment);
    const QJsonArray changes = options.json ? ChangesJson(doc, equipment) : QJsonArray();
    // Both cases leave before Save is called, so neither the file nor its backup is touched. In
    // the text output "Nothing to change" takes precedence: a dry run with 0 bytes gets that line
    // and not "0 bytes would change".
    if (bytes == 0 || options.dryRun) {
        if (options.json) {
            printJson(console, doc, options, changes, bytes, false, QString());
        } else if (bytes == 0) {
            // Saving would only replace the backup with a copy of the same file.
            console.out << "Nothing to change: " << doc.FileName() << " already holds these values; not written.\n";
        } else {
            console.out << "Dry run: " << bytes << (bytes == 1 ? " byte" : " bytes") << " would change in "
                        << doc.FileName() << "; nothing written.\n";
        }
        return;
    }

    // The save of the editor. Without its backup it goes on only when the
    // user asked for that; a file that another program wrote since it was
    // read is never overwritten.
    struct CliSave : SaveObserver {
        bool noBackup = false;
        bool backedUp = true;
        QString backupFailure;
        QStringList notKept;
        bool OverwriteChangedFile() override { return false; }
        void GenerationNotKept(const Failure& failure) override { notKept << failure.text.simplified(); }
        // Notes the failure whatever the answer is, because the reports after the save need it.
        // backedUp starts as true and turns false only here, so it also stays true when a save
        // stops before it asks.
        bool ContinueWithoutBackup(const Failure& failure) override
        {
            backedUp = false;
            backupFailure = failure.text.simplified();
            return noBackup;
        }
    } save;
    save.noBackup = options.noBackup;
    const QString backup = BackupName(doc.FileName());
    // Kept from before the save, to compare with the file on disk if writing breaks off.
    const QByteArray asRead = doc.BytesRead();
    try {
        // Save can fail in two ways: by a returned Outcome, handled here, or by a thrown IoError,
        // caught below. The CliError that fail() throws from the switch is not an IoError, so it
        // passes that catch and reaches the caller.
        if (const Outcome saved = doc.Save(save); saved.failed()) {
            // Every case ends in fail(), which throws, so none needs a break.
            switch (saved.kind()) {
            case Failure::Kind::ChangedOnDisk:
                fail(ExitFileError, doc.FileName() + QStringLiteral(": another program changed the file since it "
                                                                 "was read; nothing written (run the command again)"));
            case Failure::Kind::Busy:
                fail(ExitFileError, doc.FileName() + QStringLiteral(": ") + saved.text() +
                                        QStringLiteral(" Nothing written (run the command again)."));
            case Failure::Kind::WriteBackup:
                fail(ExitFileError, backup + QStringLiteral(": ") + saved.text().simplified() +
                                        QStringLiteral(" Nothing written (--no-backup saves without a backup)."));
            default:
                fail(ExitFileError, doc.FileName() + QStringLiteral(": ") + saved.text().simplified() +
                                        QStringLiteral(" Nothing written."));
            }
        }
    } catch (const IoError& e) {
        // The new file is written beside the saved game and only then takes
        // its name, so mostly the saved game is as it was; tell which.
        const std::optional<QByteArray> now = ReadWholeFile(doc.FileName());
        // Says "unchanged" only when the file could be read again and matches byte for byte. If it
        // differs or cannot be read, the next line points to the backup instead, provided none was
        // reported as failed.
        if (now && *now == asRead) fail(ExitFileError, e.message() + QStringLiteral("; %1 is unchanged").arg(doc.FileName()));
        fail(ExitFileError, e.message() + (save.backedUp ? QStringLiteral("; %1 holds the file as it was before").arg(backup)
                                                         : QString()));
    }
    // Reached only after a successful save, so a missing backup means that --no-backup let it go
    // on.
    if (!save.backedUp)
        console.warn(backup + QStringLiteral(": ") + save.backupFailure +
                     QStringLiteral(" Saved without a backup (--no-backup)."));
    // Generations that could not be kept do not stop the save; each gets its own warning.
    for (const QString& why : save.notKept)
        console.warn(why + QStringLiteral(" Saved all the same."));
    if (options.json) {
        // Passes on the changes and byte count gathered before the save. Without a backup the
        // empty name becomes null in the JSON.
        printJson(console, doc, options, changes, bytes, true, save.backedUp ? backup : QString());
        return;
    }
    console.out << "Saved " << doc.FileName() << ": " << bytes << (bytes == 1 ? " byte" : " bytes") << " changed";
    if (save.backedUp) console.out << "; backup " << backup;
    console.out << ".\n";
}

} // namespace tarvik::cli
