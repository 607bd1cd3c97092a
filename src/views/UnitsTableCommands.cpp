// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/UnitsTableCommands.h"

#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "history/EditHistory.h"
#include "model/EditSession.h"
#include "model/SavedGame.h"
#include "model/UnitTableText.h"
#include "views/BatchEditDialog.h"
#include "views/ChangeList.h"
#include "views/UnitsTable.h"
#include "views/ViewHost.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QCoreApplication>
#include <QTimer>
#include <QVBoxLayout>

namespace tarvik {

namespace {
// Puts four commands into the host's menus: showing the units table, batch editing, and writing or
// reading the units as CSV. Batch edit and import both work out a UnitPlan first and apply it
// through the shared history, so either is undone as one step. The commands need an open file:
// their actions follow the document's reset notice, and each command checks again when it runs.
// The table is made when first asked for and then reused, and it is closed when the main window
// hides or the file goes away.
const QString kCsvFilter = QStringLiteral("CSV files (*.csv)|*.csv|All files (*)|*");

// The changes an import makes, shown before they are applied: OK applies.
bool confirmImport(const EditDocument& doc, const UnitPlan& plan, QWidget* parent)
{
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("ImportUnitsDialog"));
    dialog.setWindowTitle(QCoreApplication::translate("tarvik::UnitsTableCommands", "Import Units"));
    auto* layout = new QVBoxLayout(&dialog);
    auto* list = new ChangeList(&dialog);
    // The list shows what the plan would change in the document; nothing is applied here.
    list->Show(doc, plan.Changes());
    layout->addWidget(list, 1);
    auto* none = new QLabel(QCoreApplication::translate("tarvik::UnitsTableCommands", "No changes."), &dialog);
    none->setObjectName(QStringLiteral("NoChanges"));
    layout->addWidget(none);
    // Exactly one of the two shows: the list of changes, or the label when the plan is empty.
    list->setVisible(!plan.IsEmpty());
    none->setVisible(plan.IsEmpty());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkBtn"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog.resize(560, 340);
    // OK gives true for an empty plan too, so the caller has to test for that itself.
    return dialog.exec() == QDialog::Accepted;
}

// The count for a history step's text: 1 gives "1 unit", 3 gives "3 units", and 0 also takes the
// plural.
QString unitsText(size_t n)
{
    return n == 1 ? QCoreApplication::translate("tarvik::UnitsTableCommands", "1 unit")
                  : QCoreApplication::translate("tarvik::UnitsTableCommands", "%1 units").arg(n);
}
} // namespace

// The host's window becomes the Qt parent and deletes this object, so the host must already have
// its window and document when this runs.
UnitsTableCommands::UnitsTableCommands(ViewHost& host) : QObject(host.HostWindow()), host_(host)
{
    // The actions are children of the window because AddMenuAction does not take them over.
    QWidget* window = host.HostWindow();
    UnitsTable1 = new QAction(tr("&Units Table"), window);
    UnitsTable1->setObjectName(QStringLiteral("UnitsTable1"));
    UnitsTable1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    connect(UnitsTable1, &QAction::triggered, this, &UnitsTableCommands::ShowTable);
    host.AddMenuAction(ViewHost::Menu::View, UnitsTable1);

    BatchEdit1 = new QAction(tr("&Batch Edit..."), window);
    BatchEdit1->setObjectName(QStringLiteral("BatchEdit1"));
    BatchEdit1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    connect(BatchEdit1, &QAction::triggered, this, &UnitsTableCommands::BatchEdit);
    host.AddMenuAction(ViewHost::Menu::Edit, BatchEdit1);

    ExportUnits1 = new QAction(tr("E&xport Units..."), window);
    ExportUnits1->setObjectName(QStringLiteral("ExportUnits1"));
    connect(ExportUnits1, &QAction::triggered, this, &UnitsTableCommands::ExportUnits);
    host.AddMenuAction(ViewHost::Menu::File, ExportUnits1);
    ImportUnits1 = new QAction(tr("&Import Units..."), window);
    ImportUnits1->setObjectName(QStringLiteral("ImportUnits1"));
    connect(ImportUnits1, &QAction::triggered, this, &UnitsTableCommands::ImportUnits);
    host.AddMenuAction(ViewHost::Menu::File, ImportUnits1);

    connect(&host.Document(), &EditDocument::documentReset, this, &UnitsTableCommands::updateActions);
    // No reset notice may come before the first file is opened, so the starting state is set by
    // hand.
    updateActions();
    // The table goes with the main window (and keeps its state then).
    window_ = window;
    window->installEventFilter(this);
    // The document goes first when the main window is destroyed: from then
    // on neither the host nor the table may be asked anything.
    connect(&host.Document(), &QObject::destroyed, this, [this] { hostGone_ = true; });
}

bool UnitsTableCommands::eventFilter(QObject* object, QEvent* event)
{
    // hostGone_ is tested first because closing the table can lead it back to the host. The filter
    // does not consume the event: the window still gets its own hide event.
    if (!hostGone_ && object == window_ && event->type() == QEvent::Hide && table_ && table_->isVisible())
        table_->close();
    return QObject::eventFilter(object, event);
}

void UnitsTableCommands::updateActions()
{
    const bool open = host_.Document().HasFile();
    // A disabled action ignores its shortcut too, so Ctrl+T and Ctrl+B do nothing without a file.
    for (QAction* a : {UnitsTable1, BatchEdit1, ExportUnits1, ImportUnits1}) a->setEnabled(open);
    if (!open && table_) table_->close();
}

UnitsTableWindow* UnitsTableCommands::Table()
{
    // table_ is a QPointer and turns null if the window is deleted, in which case a new one is
    // made and connected here. Connecting inside this branch keeps a second call from doubling the
    // signals.
    if (!table_) {
        table_ = new UnitsTableWindow(host_, host_.HostWindow());
        connect(table_, &UnitsTableWindow::chooseEquipment, this, &UnitsTableCommands::chooseEquipment);
        connect(table_, &UnitsTableWindow::batchEditRequested, this, &UnitsTableCommands::BatchEdit);
        table_->RestoreState();
    }
    return table_;
}

void UnitsTableCommands::ShowTable()
{
    if (!host_.Document().HasFile()) return;
    UnitsTableWindow* table = Table();
    // Read before show(), which would make it always false. It is also true when a closed table is
    // opened again.
    const bool first = !table->isVisible();
    table->show();
    table->raise();
    // A window shown for the first time takes the focus once it is up, so
    // that it is painted before the main window repaints as inactive.
    if (first) QTimer::singleShot(0, table, [table] { table->activateWindow(); });
    else table->activateWindow();
}

void UnitsTableCommands::chooseEquipment(qint16 slot, bool transport)
{
    // The chooser is the main window's: its unit becomes current, then its
    // button opens the chooser for it, as a click on it would.
    host_.Session().RequestCurrent(slot);
    // The session may stay on another unit; going on would then open the chooser for the wrong
    // one.
    if (host_.Session().CurSlot() != slot) return;
    // The buttons are found by object name, so renaming one in the main window makes this do
    // nothing, without an error.
    auto* button = host_.HostWindow()->findChild<QAbstractButton*>(transport ? QStringLiteral("ChTransBtn")
                                                                             : QStringLiteral("ChTypBtn"));
    if (button && button->isEnabled()) button->click();
}

void UnitsTableCommands::BatchEdit()
{
    if (!host_.Document().HasFile()) return;
    // The dialog belongs to the window the user is working in, so it opens over the table when
    // that is active.
    QWidget* parent = table_ && table_->isActiveWindow() ? static_cast<QWidget*>(table_) : host_.HostWindow();
    BatchEditDialog dialog(
        host_.Document(),
        [this](const UnitPlan& plan, const QString& text) {
            // The inner lambda holds the plan by reference, so it must run while the dialog's plan
            // still exists.
            return host_.SharedHistory().Edit(text, [&plan](EditDocument& doc) { ApplyPlan(doc, plan); });
        },
        std::nullopt, parent);
    dialog.exec();
}

void UnitsTableCommands::ExportUnits()
{
    const EditDocument& doc = host_.Document();
    if (!doc.HasFile()) return;
    // The values as the main window's fields show them.
    host_.SharedHistory().CommitViews();
    // The suggested name is the saved game's with its last suffix replaced: "a.b.sav" gives
    // "a.b.csv" in the same folder.
    const QFileInfo save(doc.FileName());
    const QString path = FileDialog::getSaveFileName(host_.HostWindow(), tr("Export Units"),
                                                     save.absolutePath() + u'/' + save.completeBaseName() +
                                                         QStringLiteral(".csv"),
                                                     kCsvFilter, QStringLiteral("csv"));
    if (path.isEmpty()) return;
    const QByteArray bytes = ExportCsv(doc);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target at commit(), so a failed or
    // short write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        MessageBox::warn(tr("Unable to write to %1").arg(QDir::toNativeSeparators(path)), host_.HostWindow());
}

void UnitsTableCommands::ImportUnits()
{
    EditDocument& doc = host_.Document();
    if (!doc.HasFile()) return;
    // Values still being typed go into the document first, so that the plan is made against them;
    // if they cannot be committed, the import stops.
    if (!host_.SharedHistory().CommitViews()) return;
    const QString path = FileDialog::getOpenFileName(host_.HostWindow(), tr("Import Units"),
                                                     QFileInfo(doc.FileName()).absolutePath(), kCsvFilter);
    if (path.isEmpty()) return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBox::warn(tr("Error reading file.\n%1").arg(QDir::toNativeSeparators(path)), host_.HostWindow());
        return;
    }
    const QByteArray bytes = file.readAll();
    UnitPlan plan;
    const Outcome planned = PlanImport(doc, bytes, plan);
    // A file that cannot be planned is refused as a whole, with the reason shown under its name.
    if (planned.failed()) {
        MessageBox::warn(QStringLiteral("%1\n%2").arg(QFileInfo(path).fileName(), planned.text()), host_.HostWindow());
        return;
    }
    // The preview appears even for an empty plan, to say so, but OK then adds no step to the
    // history.
    if (!confirmImport(doc, plan, host_.HostWindow()) || plan.IsEmpty()) return;
    host_.SharedHistory().Edit(tr("Import Units: ") + unitsText(plan.units.size()),
                               [&plan](EditDocument& d) { ApplyPlan(d, plan); });
}

UnitsTableCommands* InstallUnitsTable(ViewHost& host)
{
    // The caller need not delete the result: the constructor has made it a child of the host's
    // window.
    return new UnitsTableCommands(host);
}

} // namespace tarvik
