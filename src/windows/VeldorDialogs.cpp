// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's dialogs over the document: the review of changes, the
// restore of a backup and the search for a unit.

#include "windows/Veldor.h"

#include "core/PathParts.h"
#include "gui/MessageBox.h"
#include "model/BackupGenerations.h"
#include "model/ChangeRows.h"
#include "model/SaveGame.h"
#include "model/Scenarios.h"
#include "views/DisplayNames.h"
#include "views/FindDialog.h"
#include "views/RestoreDialog.h"
#include "views/ReviewDialog.h"
#include "views/SaveCompare.h"
#include "windows/FailureBox.h"
#include "windows/SideList.h"
#include "windows/UnitPanel.h"

#include <QDateTime>
#include <QLocale>

#include <algorithm>

namespace tarvik {

// ===========================================================================
// Review of changes, restore of backups, unit search, recent files
// ===========================================================================

namespace {
QString timeText(const QDateTime& t)
{
    return QLocale::system().toString(t.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}
} // namespace

// ---------------------------------------------------------------------------
// Review of changes.

namespace {
std::vector<ReviewRow> reviewRows(const EditDocument& doc)
{
    std::vector<ReviewRow> rows;
    for (const ChangeRow& c : ChangeRows(doc)) {
        // The review lists values; bytes that changed alone are not one.
        if (c.encodingOnly) continue;
        ReviewRow r;
        r.side = SideName(c.side);
        if (c.IsPrestige()) {
            r.field = TVeldorForm::tr("Prestige");
            r.before = QString::number(c.before);
            r.after = QString::number(c.after);
        } else {
            r.slotNo = c.slot;
            r.slot = QString::number(c.slot);
            r.unit = c.unit;
            r.field = FieldDisplayLabel(*c.field);
            const bool named = *c.field == FieldId::Class || *c.field == FieldId::Transport;
            const auto name = [](const QString& n) { return n.isEmpty() ? QStringLiteral("none") : n; };
            r.before = named ? name(c.beforeName) : QString::number(c.before);
            r.after = named ? name(c.afterName) : QString::number(c.after);
        }
        rows.push_back(r);
    }
    return rows;
}
} // namespace

void TVeldorForm::ReviewChanges1Click()
{
    if (!HasOpenFile() || !finishFieldEdit()) return;
    recordStep();
    ReviewDialog dialog(reviewRows(doc_), settings_.ReviewBeforeSave(), ReviewDialog::Mode::Review, this);
    connect(&dialog, &ReviewDialog::unitChosen, this, [this](qint16 slot) { selectUnitAsUser(slot); });
    dialog.exec();
    if (dialog.ShowBeforeSave() != settings_.ReviewBeforeSave()) settings_.SetReviewBeforeSave(dialog.ShowBeforeSave());
}

bool TVeldorForm::reviewBeforeSave()
{
    if (!settings_.ReviewBeforeSave()) return true;
    commitAll();
    ReviewDialog dialog(reviewRows(doc_), true, ReviewDialog::Mode::BeforeSave, this);
    connect(&dialog, &ReviewDialog::unitChosen, this, [this](qint16 slot) { selectUnitAsUser(slot); });
    const bool save = dialog.exec() == QDialog::Accepted;
    if (!dialog.ShowBeforeSave()) settings_.SetReviewBeforeSave(false);
    return save;
}

// ---------------------------------------------------------------------------
// Restore of a backup.

void TVeldorForm::RestoreBackup1Click()
{
    if (!HasOpenFile() || !finishFieldEdit()) return;
    const QString path = doc_.FileName();
    const std::optional<QByteArray> present = ReadWholeFile(path);
    if (!present) {
        MessageBox::warn(QString::fromLatin1(kReadError), this);
        return;
    }

    struct Source {
        QString name;
        QString file;
        bool backupFile = false;
        QByteArray bytes;
    };
    std::vector<Source> sources;
    std::vector<RestoreRow> rows;
    BackupGenerations store;
    for (const BackupSource& s : BackupSources(store, path, *present)) {
        if (!s.readable) continue;
        const QString name = s.generation > 0 ? tr("Generation %1").arg(s.generation) : FileNamePart(s.file);
        rows.push_back({name, timeText(s.time), s.scenario >= 0 ? ScenarioName(s.scenario) : QStringLiteral("-"),
                        s.unitsDiffer >= 0 ? QString::number(s.unitsDiffer) : QStringLiteral("-")});
        sources.push_back({name, s.file, s.generation == 0, s.bytes});
    }

    RestoreDialog dialog(rows, this);
    connect(&dialog, &RestoreDialog::differencesRequested, this, [&](int row) {
        if (row >= 0 && size_t(row) < sources.size())
            compare_->ShowBackupDifferences(*present, sources[size_t(row)].name, sources[size_t(row)].bytes, &dialog);
    });
    if (dialog.exec() != QDialog::Accepted) return;
    const int row = dialog.ChosenRow();
    if (row < 0 || size_t(row) >= sources.size()) return;
    const Source& chosen = sources[size_t(row)];
    // The backup file is put back only onto the saved game it was made of
    // (GAME01.SAV and GAME01.OLD share GAME01.VDB); a generation when it fits.
    const Outcome fits = chosen.backupFile ? BackupFileFits(store, path, *present, chosen.file, chosen.bytes)
                                           : BackupFits(*present, chosen.bytes);
    if (fits.failed()) {
        MessageBox::warn(tr("%1 does not fit this saved game: %2.").arg(chosen.name, fits.text()), this);
        return;
    }
    QString question = tr("Replace %1 with %2?").arg(FileNamePart(path), chosen.name);
    if (!doc_.IsSaved()) question += tr(" The changes not saved are lost.");
    if (MessageBox::ask(question, MsgButtons::YesNo, this) != MsgResult::Yes) return;
    if (const Outcome restored = RestoreSavedGame(store, path, *present, chosen.bytes); restored.failed()) {
        ShowFailure(restored.failure());
        return;
    }
    // The file on disk is the restored one now; it is read afresh, and
    // whatever the editor held has been given up by the answer above.
    openFlow_->Open(path, false);
}

// ---------------------------------------------------------------------------
// Find a unit.

void TVeldorForm::FindUnit1Click()
{
    if (!HasOpenFile() || !finishFieldEdit()) return;
    std::vector<FindEntry> units;
    for (SideList* list : {AlliedLB, AxisLB}) {
        const QString side = SideName(list == AlliedLB ? Side::Allied : Side::Axis);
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
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenSlot() == 0) return;
    selectUnitAsUser(dialog.ChosenSlot());
    // The keys go on in the found unit's list: the next Down moves from it.
    if (SideList* found = listOfSlot(dialog.ChosenSlot())) found->setFocus(Qt::OtherFocusReason);
}

} // namespace tarvik
