// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/SaveCompare.h"

#include "core/PathParts.h"
#include "gui/CommandGuard.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "history/EditHistory.h"
#include "model/EditDocument.h"
#include "model/EditSession.h"
#include "model/SaveComparison.h"
#include "views/CompareDialog.h"
#include "views/ViewHost.h"

#include <QAction>

namespace tarvik {

namespace {
// Compares two saved games as snapshots and shows the result in a modal dialog. Run sets the open
// document, edits included, against a file the user picks; ShowBackupDifferences sets the bytes on
// disk against those of a backup and leaves the document's edits out. Both end in show, which
// passes a chosen unit on to the session. The equipment list comes from the open document in both
// cases, and an empty one is passed as null.
const TEquipList* catalogueOf(const EditDocument& doc)
{
    return doc.Equipment().IsEmpty() ? nullptr : &doc.Equipment();
}
} // namespace

SaveCompare::SaveCompare(ViewHost& host, QObject* parent) : QObject(parent), host_(host)
{
    action_ = new QAction(tr("Compare &With..."), this);
    action_->setObjectName(QStringLiteral("CompareWith1"));
    action_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    connect(action_, &QAction::triggered, this, [this] { runCommand([this] { Run(); }); });
    host_.AddMenuAction(ViewHost::Menu::File, action_);
    action_->setEnabled(host_.Document().HasFile());
    // HasFile can change with each reset of the document, so the action is set again then.
    connect(&host_.Document(), &EditDocument::documentReset, action_,
            [this] { action_->setEnabled(host_.Document().HasFile()); });
}

void SaveCompare::show(const SaveComparison& comparison, const QString& firstName, const QString& secondName,
                       QWidget* parent)
{
    CompareDialog dialog(comparison, firstName, secondName, parent);
    connect(&dialog, &CompareDialog::unitChosen, this, [this](qint16 slot) { host_.Session().RequestCurrent(slot); });
    dialog.exec();
}

void SaveCompare::Run()
{
    EditDocument& doc = host_.Document();
    if (!doc.HasFile()) return;
    // Typing still held in the views must reach the document before its snapshot is taken; if the
    // commit does not succeed, no comparison is made.
    if (!host_.SharedHistory().CommitViews()) return;
    const QString path = FileDialog::getOpenFileName(host_.HostWindow(), tr("Compare With"),
                                                     FolderPart(doc.FileName()),
                                                     tr("Saved games (*.sav)|*.sav|All files (*.*)|*"));
    if (path.isEmpty()) return;
    SaveSnapshot other;
    if (const Outcome read = ReadSnapshot(path, other); read.failed()) {
        MessageBox::warn(read.text(), host_.HostWindow());
        return;
    }
    QString firstName = FileNamePart(doc.FileName());
    // An edited game.sav is headed "game.sav (with the changes not saved)", since the left side is
    // then not what the file holds.
    if (!doc.IsSaved()) firstName += tr(" (with the changes not saved)");
    show(CompareSaves(SnapshotOf(doc), other, catalogueOf(doc)), firstName, FileNamePart(path), host_.HostWindow());
}

void SaveCompare::ShowBackupDifferences(const QByteArray& present, const QString& backupName, const QByteArray& backup,
                                        QWidget* parent)
{
    const EditDocument& doc = host_.Document();
    SaveSnapshot file, restored;
    if (const Outcome read = SnapshotFromBytes(doc.FileName(), present, file); read.failed()) {
        MessageBox::warn(read.text(), parent);
        return;
    }
    if (const Outcome read = SnapshotFromBytes(backupName, backup, restored); read.failed()) {
        // Two inputs are read here, so this message names the backup to tell its failure from that
        // of the file on disk.
        MessageBox::warn(QStringLiteral("%1: %2").arg(backupName, read.text()), parent);
        return;
    }
    show(CompareSaves(file, restored, catalogueOf(doc)), FileNamePart(doc.FileName()) + tr(" (on disk)"),
         backupName, parent);
}

} // namespace tarvik
