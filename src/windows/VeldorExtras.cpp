// The main window's review of changes, restore of backups, unit search and
// recent files.

#include "windows/Veldor.h"

#include "core/PathParts.h"
#include "gui/MessageBox.h"
#include "model/BackupGenerations.h"
#include "model/SaveGame.h"
#include "model/Scenarios.h"
#include "views/SaveCompare.h"
#include "windows/FindDialog.h"
#include "windows/ReviewDialog.h"
#include "windows/RestoreDialog.h"
#include "windows/SideList.h"
#include "windows/UnitPanel.h"

#include <algorithm>

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QMenu>

namespace tarvik {

namespace {
QString sideName(Side side)
{
    return side == Side::Allied ? QStringLiteral("Allied") : QStringLiteral("Axis");
}

QString timeText(const QDateTime& t)
{
    return QLocale::system().toString(t.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

// ---------------------------------------------------------------------------
// Review of changes.

namespace {
// Turns the document's changes into the text rows that both uses of the review dialog show. It
// reads only the document, so values still in the window's fields must be committed first; both
// callers see to that.
std::vector<ReviewRow> reviewRows(const EditDocument& doc)
{
    std::vector<ReviewRow> rows;
    for (const Change& c : doc.Changes()) {
        ReviewRow r;
        r.side = sideName(c.side);
        // A change without a field concerns a side's prestige, not a unit: slotNo, slot and unit
        // keep their defaults in such a row.
        if (!c.field) {
            r.field = QStringLiteral("Prestige");
            r.before = QString::number(c.before);
            r.after = QString::number(c.after);
        } else {
            r.slotNo = c.slot;
            r.slot = QString::number(c.slot);
            r.unit = doc.Unit(c.slot).Name();
            r.field = QString::fromLatin1(FieldOf(*c.field).name);
            // Class and transport are stored as equipment numbers, so both values are looked up as
            // names; the other fields are shown as plain numbers.
            const bool named = *c.field == FieldId::Class || *c.field == FieldId::Transport;
            r.before = named ? doc.EquipmentName(c.before) : QString::number(c.before);
            r.after = named ? doc.EquipmentName(c.after) : QString::number(c.after);
        }
        rows.push_back(r);
    }
    return rows;
}
} // namespace

void TVeldorForm::ReviewChanges1Click()
{
    if (!HasOpenFile() || !finishFieldEdit()) return;
    // Commits the fields and records them as a step, so the rows built next include what is still
    // shown in the window.
    recordStep();
    ReviewDialog dialog(reviewRows(doc_), settings_.ReviewBeforeSave(), ReviewDialog::Mode::Review, this);
    connect(&dialog, &ReviewDialog::unitChosen, this, [this](qint16 slot) { selectUnitAsUser(slot); });
    dialog.exec();
    // Stored only when the choice differs from the setting, however the dialog was closed.
    if (dialog.ShowBeforeSave() != settings_.ReviewBeforeSave()) settings_.SetReviewBeforeSave(dialog.ShowBeforeSave());
}

// Returns whether the save may go on: true at once when the review is switched off, otherwise true
// only if the dialog is accepted.
bool TVeldorForm::reviewBeforeSave()
{
    if (!settings_.ReviewBeforeSave()) return true;
    // Brings the field values into the document for the comparison; unlike recordStep(), this
    // records no history step.
    commitAll();
    ReviewDialog dialog(reviewRows(doc_), true, ReviewDialog::Mode::BeforeSave, this);
    connect(&dialog, &ReviewDialog::unitChosen, this, [this](qint16 slot) { selectUnitAsUser(slot); });
    const bool save = dialog.exec() == QDialog::Accepted;
    // The dialog opened with the choice on, so only switching it off needs storing, and that holds
    // even if the save was declined.
    if (!dialog.ShowBeforeSave()) settings_.SetReviewBeforeSave(false);
    return save;
}

// ---------------------------------------------------------------------------
// Restore of a backup.

void TVeldorForm::RestoreBackup1Click()
{
    if (!HasOpenFile() || !finishFieldEdit()) return;
    const QString path = doc_.FileName();
    // One reading of the file on disk serves the difference counts, the comparison, the fit check
    // and the restore. Unsaved edits in the window play no part in it.
    const std::optional<QByteArray> present = ReadWholeFile(path);
    if (!present) {
        MessageBox::warn(QString::fromLatin1(kReadError), this);
        return;
    }

    struct Source {
        QString name;
        QByteArray bytes;
    };
    std::vector<Source> sources;
    std::vector<RestoreRow> rows;
    // Adds to rows and sources together, so a row number from the dialog is also the index of its
    // bytes in sources. Anything added to one alone would make the dialog's choice point at the
    // wrong backup.
    auto add = [&](const QString& name, const QDateTime& time, const QByteArray& bytes) {
        const int scenario = ScenarioOfBytes(bytes);
        const int differ = UnitsThatDiffer(bytes, *present);
        // A negative scenario or count means there is none to show and becomes "-"; a count of 0
        // is a real result and appears as "0".
        rows.push_back({name, timeText(time), scenario >= 0 ? ScenarioName(scenario) : QStringLiteral("-"),
                        differ >= 0 ? QString::number(differ) : QStringLiteral("-")});
        sources.push_back({name, bytes});
    };
    const QString vdb = BackupName(path);
    // The backup file comes first in the list, before the generations. One that exists but can't
    // be read is left out without a message, as is an unreadable generation below.
    if (QFileInfo(vdb).isFile())
        if (const std::optional<QByteArray> bytes = ReadWholeFile(vdb))
            add(FileNamePart(vdb), QFileInfo(vdb).lastModified(), *bytes);
    BackupGenerations store;
    for (const Generation& g : store.List(path))
        if (const std::optional<QByteArray> bytes = store.Read(g))
            add(QStringLiteral("Generation %1").arg(g.number), g.time, *bytes);

    RestoreDialog dialog(rows, this);
    // The lambda holds references to this method's locals, which works because exec() blocks here
    // and the dialog is destroyed before them.
    connect(&dialog, &RestoreDialog::differencesRequested, this, [&](int row) {
        if (row >= 0 && size_t(row) < sources.size())
            compare_->ShowBackupDifferences(*present, sources[size_t(row)].name, sources[size_t(row)].bytes, &dialog);
    });
    if (dialog.exec() != QDialog::Accepted) return;
    const int row = dialog.ChosenRow();
    if (row < 0 || size_t(row) >= sources.size()) return;
    const Source& chosen = sources[size_t(row)];
    // Checked before the question, so the user is not asked to confirm a backup that will be
    // refused.
    if (const Outcome fits = BackupFits(*present, chosen.bytes); fits.failed()) {
        MessageBox::warn(QStringLiteral("%1 does not fit this saved game: %2.").arg(chosen.name, fits.text()), this);
        return;
    }
    QString question = QStringLiteral("Replace %1 with %2?").arg(FileNamePart(path), chosen.name);
    if (!doc_.IsSaved()) question += QStringLiteral(" The changes not saved are lost.");
    if (MessageBox::ask(question, MsgButtons::YesNo, this) != MsgResult::Yes) return;
    // On failure the method ends before the file is reopened, so the editor keeps the document it
    // holds.
    if (const Outcome restored = RestoreSavedGame(store, path, *present, chosen.bytes); restored.failed()) {
        showFailure(restored.failure());
        return;
    }
    // The file on disk is the restored one now; it is read afresh, and
    // whatever the editor held has been given up by the answer above.
    openSavedGame(path, false);
}

// ---------------------------------------------------------------------------
// Find a unit.

void TVeldorForm::FindUnit1Click()
{
    if (!HasOpenFile() || !finishFieldEdit()) return;
    std::vector<FindEntry> units;
    for (SideList* list : {AlliedLB, AxisLB}) {
        const QString side = list == AlliedLB ? QStringLiteral("Allied") : QStringLiteral("Axis");
        // A copy sorted by slot number, so the order of the entries can differ from the list's;
        // the text is therefore fetched through rowOfSlot().
        std::vector<qint16> order = list->allSlots();
        std::sort(order.begin(), order.end());
        for (const qint16 slot : order) {
            // The current unit as its fields show it.
            const TroupRecord rec =
                slot == session_.CurSlot() ? session_.Committed(Unit->values()) : doc_.Unit(slot);
            units.push_back({side, slot, list->item(list->rowOfSlot(slot))->text(), rec.Strength(),
                             doc_.EquipmentName(rec.UnitClass())});
        }
    }
    FindDialog dialog(std::move(units), this);
    // Slot 0 means that no unit was chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenSlot() == 0) return;
    selectUnitAsUser(dialog.ChosenSlot());
}

// ---------------------------------------------------------------------------
// A saved game given from outside, and recent files.

void TVeldorForm::OpenGiven(const QString& path)
{
    // Run as a command, so the request is dropped while a save is under way or the window is
    // closing.
    command([this, path] { OpenSavedGame(path); });
}

QStringList TVeldorForm::RecentFiles() const
{
    return settings_.RecentFiles();
}

// Moves the path to the front of the stored list without duplicates: with A, B, C stored, opening
// C gives C, A, B.
void TVeldorForm::rememberRecent(const QString& path)
{
    // Made absolute so that a relative and a full path to the same file give one entry.
    const QString full = QFileInfo(path).absoluteFilePath();
    QStringList paths = settings_.RecentFiles();
    paths.removeAll(full);
    paths.prepend(full);
    settings_.SetRecentFiles(paths);
    rebuildRecentMenu();
}

// Makes the menu items anew from the settings; call it after each change of the stored list, or
// the menu shows the old one.
void TVeldorForm::rebuildRecentMenu()
{
    qDeleteAll(recentActions_);
    recentActions_.clear();
    const QStringList paths = settings_.RecentFiles();
    for (int i = 0; i < paths.size(); ++i) {
        // The number is the access key, and an ampersand in the file name is doubled so that it is
        // shown: "A&B.SAV" in first place becomes "&1 A&&B.SAV".
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(FileNamePart(paths[i]).replace(u'&', QStringLiteral("&&"))), this);
        a->setObjectName(QStringLiteral("Recent%1").arg(i + 1));
        a->setToolTip(paths[i]);
        a->setData(paths[i]);
        // The position is captured by value and matches recentActions_, since both are made in the
        // same pass.
        connect(a, &QAction::triggered, this, [this, i] { command([this, i] { RecentFileClick(i); }); });
        // Each item goes directly before the separator, hence after those already inserted, which
        // keeps the stored order.
        fileMenu_->insertAction(recentSeparator_, a);
        recentActions_ << a;
    }
    recentSeparator_->setVisible(!paths.isEmpty());
}

void TVeldorForm::RecentFileClick(int index)
{
    if (index < 0 || index >= recentActions_.size() || !finishFieldEdit()) return;
    // The path is copied out of the action, because rebuildRecentMenu() below deletes that action.
    const QString path = recentActions_[index]->data().toString();
    // An entry whose file is gone is removed from the settings and the menu before the user is
    // told.
    if (!QFileInfo(path).isFile()) {
        QStringList paths = settings_.RecentFiles();
        paths.removeAll(path);
        settings_.SetRecentFiles(paths);
        rebuildRecentMenu();
        MessageBox::warn(QStringLiteral("The file %1 no longer exists.").arg(path), this);
        return;
    }
    OpenSavedGame(path);
}

} // namespace tarvik
