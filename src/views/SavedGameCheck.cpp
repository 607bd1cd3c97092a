// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SavedGameCheck.h"

#include "gui/CommandGuard.h"
#include "history/EditHistory.h"
#include "model/EditDocument.h"
#include "model/EditSession.h"
#include "model/EquipmentIndex.h"
#include "model/UnitChecks.h"
#include "settings/Settings.h"
#include "views/CheckDialog.h"
#include "views/DisplayNames.h"
#include "views/ViewHost.h"

#include <QAction>

namespace tarvik {

namespace {
// Runs the unit checks on the open document and shows the findings in a dialog, either on command
// or ahead of a save. Both ways share the same helpers: refresh fills the dialog, wire connects
// it, and remember stores its check box after it closes. A fix goes through the shared history and
// then fills the dialog again from the changed document. The dialogs live on the stack, so their
// connections last only as long as the modal call.
const TEquipList* catalogueOf(const EditDocument& doc)
{
    return doc.Equipment().IsEmpty() ? nullptr : &doc.Equipment();
}
} // namespace

SavedGameCheck::SavedGameCheck(ViewHost& host, QObject* parent) : QObject(parent), host_(host)
{
    action_ = new QAction(tr("C&heck Saved Game..."), this);
    action_->setObjectName(QStringLiteral("CheckSavedGame1"));
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    connect(action_, &QAction::triggered, this, [this] { runCommand([this] { Run(); }); });
    host_.AddMenuAction(ViewHost::Menu::Edit, action_);
    // Only an open saved game can be checked.
    action_->setEnabled(host_.Document().HasFile());
    connect(&host_.Document(), &EditDocument::documentReset, action_,
            [this] { action_->setEnabled(host_.Document().HasFile()); });
}

void SavedGameCheck::refresh(CheckDialog& dialog)
{
    const EditDocument& doc = host_.Document();
    std::vector<Finding> findings = CheckUnits(doc.Units(), catalogueOf(doc));
    // What each finding says, in the player's language.
    const EquipmentIndex equipment(doc.Equipment());
    // The text needs the unit as it is now, so it is made right after the check, before the
    // findings reach the dialog.
    for (Finding& f : findings) f.text = FindingDisplayText(f, doc.Unit(f.slot), equipment);
    dialog.SetFindings(findings, catalogueOf(doc) != nullptr);
}

void SavedGameCheck::fix(CheckDialog& dialog)
{
    const std::vector<Finding> chosen = dialog.SelectedFindings();
    int mended = 0;
    // IsMendable counts as 0 or 1: of three selected findings with two mendable, the step is named
    // "Fix 2 findings". With none, no step is made.
    for (const Finding& f : chosen) mended += IsMendable(f);
    if (mended == 0) return;
    const QString text = mended == 1 ? tr("Fix 1 finding") : tr("Fix %1 findings").arg(mended);
    // The mends are planned on the document as it is once the views have
    // committed what they hold, inside the one step.
    host_.SharedHistory().Edit(text, [&chosen](EditDocument& doc) {
        // PlanMends works out all its mends before the loop sets the first unit, so no mend is
        // planned on a half-changed document.
        for (const UnitMend& m : PlanMends(chosen, doc.Units())) doc.SetUnit(m.slot, m.after);
    });
    refresh(dialog);
}

void SavedGameCheck::wire(CheckDialog& dialog)
{
    connect(&dialog, &CheckDialog::unitChosen, this, [this](qint16 slot) { host_.Session().RequestCurrent(slot); });
    connect(&dialog, &CheckDialog::fixRequested, this, [this, &dialog] { fix(dialog); });
}

void SavedGameCheck::remember(const CheckDialog& dialog)
{
    // The setting is written only when the tick differs from the stored value.
    if (dialog.CheckBeforeSave() != host_.Settings().CheckBeforeSave())
        TSettings().SetCheckBeforeSave(dialog.CheckBeforeSave());
}

void SavedGameCheck::Run()
{
    if (!host_.Document().HasFile()) return;
    // What the player typed is part of what is checked.
    if (!host_.SharedHistory().CommitViews()) return;
    CheckDialog dialog(CheckDialog::Mode::Check, host_.Settings().CheckBeforeSave(), host_.HostWindow());
    refresh(dialog);
    wire(dialog);
    dialog.exec();
    remember(dialog);
}

bool SavedGameCheck::BeforeSave()
{
    if (!host_.Settings().CheckBeforeSave() || !host_.Document().HasFile()) return true;
    const EditDocument& doc = host_.Document();
    // A game without findings is saved without any dialog.
    if (CheckUnits(doc.Units(), catalogueOf(doc)).empty()) return true;
    // The box starts ticked because this point is reached only with the setting on.
    CheckDialog dialog(CheckDialog::Mode::BeforeSave, true, host_.HostWindow());
    refresh(dialog);
    wire(dialog);
    const bool save = dialog.exec() == QDialog::Accepted;
    remember(dialog);
    return save;
}

} // namespace tarvik
