// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/MapController.h"

#include "gui/CommandGuard.h"
#include "history/EditHistory.h"
#include "model/EditDocument.h"
#include "model/EditSession.h"
#include "views/MapView.h"
#include "views/MapWindow.h"
#include "views/ViewHost.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QUndoStack>
#include <QWidget>

namespace tarvik {

// Connects the map window with the document, the edit session and the shared history. A click on
// the map becomes a request to the session, whose currentChanged then sets the selection; a move
// becomes an edit in the history, and the document's unitChanged brings the result back to the
// map. The menu commands exist from the start, but window_ stays null until window() first builds
// it, so the handlers that can run earlier test it. Once built, the window must be wired only
// once.
MapController::MapController(ViewHost& host, QObject* parent) : QObject(parent), host_(host)
{
    EditDocument& doc = host.Document();
    auto* open = new QAction(tr("&Map"), this);
    open->setObjectName(QStringLiteral("Map1"));
    open->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(open, &QAction::triggered, this, &MapController::Map1Click);
    host.AddMenuAction(ViewHost::Menu::View, open);

    export_ = new QAction(tr("Export &Map Picture..."), this);
    export_->setObjectName(QStringLiteral("ExportMapPictureMain1"));
    export_->setEnabled(doc.HasFile());
    // Exporting builds the window if needed but does not show it here.
    connect(export_, &QAction::triggered, this, [this] { window()->ExportMapPicture1Click(); });
    host.AddMenuAction(ViewHost::Menu::File, export_);

    connect(&doc, &EditDocument::documentReset, this, &MapController::documentReset);
    // Another catalogue gives the counters other unit types.
    connect(&doc, &EditDocument::equipmentChanged, this, [this] {
        if (window_) window_->Map()->Reload();
    });
}

MapWindow* MapController::window()
{
    // Returning early also keeps the connections below from being made twice, which would run each
    // undo or move twice.
    if (window_) return window_;
    // Made on first use, so that the editor's start does not wait for it.
    EditDocument& doc = host_.Document();
    window_ = new MapWindow(&doc, host_.HostWindow());
    // A widget with a parent would be embedded in it; this flag makes it a window of its own that
    // the parent still owns and deletes.
    window_->setWindowFlag(Qt::Window);
    MapView* map = window_->Map();

    // Undo and redo of the shared history from the map window too.
    EditHistory& history = host_.SharedHistory();
    auto* undo = new QAction(tr("Undo &Change"), window_);
    undo->setObjectName(QStringLiteral("MapUndoChange1"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    // canUndoChanged reports only later changes, so the present state is set by hand.
    undo->setEnabled(history.Stack()->canUndo());
    connect(history.Stack(), &QUndoStack::canUndoChanged, undo, &QAction::setEnabled);
    connect(undo, &QAction::triggered, this, [this] { runCommand([this] { host_.SharedHistory().Undo(); }); });
    window_->AddEditAction(undo);
    auto* redo = new QAction(tr("&Redo Change"), window_);
    redo->setObjectName(QStringLiteral("MapRedoChange1"));
    redo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    redo->setEnabled(history.Stack()->canRedo());
    connect(history.Stack(), &QUndoStack::canRedoChanged, redo, &QAction::setEnabled);
    connect(redo, &QAction::triggered, this, [this] { runCommand([this] { host_.SharedHistory().Redo(); }); });
    window_->AddEditAction(redo);
    // Both name the step they take back or do again, as the main window's do.
    auto named = [](QAction* action, const QString& plain, const char* prefix) {
        // The step is taken by value because replace() changes it. Doubling the ampersand makes a
        // step named "A&B" show as such instead of turning B into a shortcut letter.
        return [action, plain, prefix](QString step) {
            action->setText(step.isEmpty() ? plain
                                           : QCoreApplication::translate("tarvik::HistoryWiring", prefix) +
                                                 step.replace(u'&', QStringLiteral("&&")));
        };
    };
    // The plain text is copied now, before the first renaming, since it has to come back when the
    // stack has no step left.
    const auto undoNamed = named(undo, undo->text(), "U&ndo ");
    const auto redoNamed = named(redo, redo->text(), "&Redo ");
    // With the action as context, the connection ends when the action is deleted together with its
    // window.
    connect(history.Stack(), &QUndoStack::undoTextChanged, undo, undoNamed);
    connect(history.Stack(), &QUndoStack::redoTextChanged, redo, redoNamed);
    // The stack may already hold steps, and its signals will not repeat their names.
    undoNamed(history.Stack()->undoText());
    redoNamed(history.Stack()->redoText());

    connect(map, &MapView::unitClicked, this, &MapController::unitClicked);
    connect(map, &MapView::moveRequested, this, &MapController::moveRequested);
    connect(&doc, &EditDocument::unitChanged, map, &MapView::UnitChanged);
    connect(&host_.Session(), &EditSession::currentChanged, this, &MapController::currentChanged);
    map->SelectUnit(host_.Session().CurSlot(), false);
    // Needs window_ to be set already, as it looks for the export action inside it.
    followFile();
    return window_;
}

void MapController::Map1Click()
{
    window();
    // Must be read before show(), after which the window always counts as visible.
    const bool first = !window_->isVisible();
    window_->show();
    window_->raise();
    window_->activateWindow();
    MapView* map = window_->Map();
    map->setFocus(Qt::OtherFocusReason);
    const qint16 current = host_.Session().CurSlot();
    // Selecting is needed on opening or when the map's selection differs from the session's;
    // otherwise the view is only moved back to the unit.
    if (first || current != map->SelectedSlot()) map->SelectUnit(current, true);
    else map->CentreOn(current);
}

void MapController::unitClicked(qint16 slot)
{
    // Marks the request for currentChanged(), which must run before RequestCurrent() returns.
    // After a click on slot 7, the notice for 7 finds asked_ equal to 7 and does not centre, so
    // the map stays still under the mouse. If slot 9 becomes current from elsewhere, asked_ is 0
    // and the map centres on it.
    asked_ = slot;
    host_.Session().RequestCurrent(slot);
    asked_ = 0;
    // The window may refuse (a value typed into its fields that it
    // refuses): the map shows the unit that is current.
    if (window_ && host_.Session().CurSlot() != slot) window_->Map()->SelectUnit(host_.Session().CurSlot(), false);
}

void MapController::currentChanged(qint16 slot)
{
    if (!window_) return;
    // What the map asked for is selected there already; a unit selected
    // elsewhere is centred too.
    window_->Map()->SelectUnit(slot, slot != asked_ && window_->isVisible());
}

void MapController::moveRequested(qint16 slot, int x, int y)
{
    // A copy taken before the edit, so the step's text names the old position: moving from 3,4 to
    // 5,6 reads "3,4 → 5,6".
    const TroupRecord before = host_.Document().Unit(slot);
    const QString text = tr("Position of %1: %2,%3 \u2192 %4,%5")
                             .arg(before.Name())
                             .arg(before.XCoord())
                             .arg(before.YCoord())
                             .arg(x)
                             .arg(y);
    // Both lambdas capture locals by reference, so they must run before this method returns.
    runCommand([&] {
        // Both coordinates are set inside one Edit(), so a single undo takes the whole move back.
        // A failed X ends the edit before Y is tried.
        host_.SharedHistory().Edit(text, [&](EditDocument& doc) {
            // Within the fields' limits, as the map only asks for such hexes.
            if (doc.SetField(slot, FieldId::X, x).failed()) return;
            (void)doc.SetField(slot, FieldId::Y, y);
        });
    });
}

void MapController::followFile()
{
    // A picture of an empty map is of no use.
    const bool open = host_.Document().HasFile();
    export_->setEnabled(open);
    if (!window_) return;
    // The window's own export action is found by its object name; renaming it there would leave it
    // out of step with the menu's.
    if (auto* a = window_->findChild<QAction*>(QStringLiteral("ExportMapPicture1"))) a->setEnabled(open);
}

void MapController::documentReset()
{
    // Comes before the test for a window, because the main menu's export command must follow the
    // file even when no map was ever opened.
    followFile();
    if (!window_) return;
    // The map takes in the new document first, so that the selection is made among its units and
    // not those of the previous file.
    window_->Map()->Reload();
    window_->Map()->SelectUnit(host_.Session().CurSlot(), window_->isVisible());
}

} // namespace tarvik
