// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/MapWindow.h"

#include "gui/CommandGuard.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "model/EditDocument.h"
#include "settings/MapSettings.h"
#include "views/MapView.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

#include <utility>

namespace tarvik {

namespace {
// How long the zoom rests before it is written to the settings file.
constexpr int ZoomWriteDelayMs = 800;
} // namespace

// Wraps a MapView in a window with menus and a status bar, and carries its view settings between
// the map and MapSettings. The constructor restores the settings, then connects the map's signals,
// which from then on drive the status texts and the delayed writing of the zoom. The order of
// these steps matters, since restoring a value can itself emit signals. Menu actions call the map
// directly or through small handlers that also store the new switch.
MapWindow::MapWindow(const EditDocument* doc, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MapForm"));
    setWindowTitle(tr("Map"));
    map_ = new MapView(this);
    setCentralWidget(map_);
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("MapStatus"));
    statusBar()->addWidget(status_, 1);
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("MapNote"));
    statusBar()->addPermanentWidget(note_);
    createMenu();

    MapSettings remembered;
    // Settings access goes through runCommand. `remembered` is declared outside it, so its default
    // values stand if Read does not get as far as assigning.
    runCommand([&] { remembered = MapSettings::Read(); });
    map_->SetShiftEvenColumns(remembered.ShiftEvenColumns);
    map_->SetShowDead(remembered.ShowDeadUnits);
    // The actions are already connected, so checking one emits toggled and runs its handler, which
    // sets and stores the same value again. A new action is unchecked, so setChecked(false) emits
    // nothing.
    shiftEven_->setChecked(remembered.ShiftEvenColumns);
    showDead_->setChecked(remembered.ShowDeadUnits);
    // Connected before SetDocument, whose noteChanged fills the note for the first time.
    connect(map_, &MapView::noteChanged, this, &MapWindow::showNote);
    map_->SetDocument(doc);
    writtenZoom_ = remembered.Zoom;
    // zoomChanged is not yet connected to the timer, so restoring the zoom does not start a write.
    // Without a remembered zoom, fitting waits for showEvent, when the window has its size.
    if (remembered.Zoom > 0) map_->SetZoom(remembered.Zoom);
    else fitOnShow_ = true;

    auto* zoomTimer = new QTimer(this);
    zoomTimer->setSingleShot(true);
    zoomTimer->setInterval(ZoomWriteDelayMs);
    connect(zoomTimer, &QTimer::timeout, this, &MapWindow::rememberZoom);
    // Each zoom change restarts the single-shot timer, so a run of wheel steps less than 800 ms
    // apart leads to one write after the last. qOverload<>() picks the start() without an
    // argument, and the radius is dropped.
    connect(map_, &MapView::zoomChanged, zoomTimer, qOverload<>(&QTimer::start));
    connect(map_, &MapView::pointerHexChanged, this, &MapWindow::showPointer);
    // On a small screen or at a large scale factor the window stays within
    // the screen, so that its status bar and scroll bars are in sight.
    QSize size(820, 620);
    // On a screen with 1280 x 600 available, nine tenths are 1152 x 540, and the window becomes
    // 820 x 540.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 9 / 10);
    resize(size);
}

void MapWindow::createMenu()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* exportPicture = file->addAction(tr("Export &Map Picture..."));
    exportPicture->setObjectName(QStringLiteral("ExportMapPicture1"));
    connect(exportPicture, &QAction::triggered, this, [this] { ExportMapPicture1Click(); });
    file->addSeparator();
    QAction* close = file->addAction(tr("&Close"));
    close->setObjectName(QStringLiteral("CloseMap1"));
    close->setShortcut(QKeySequence::Close);
    // Back to the main window, which takes the keys again.
    connect(close, &QAction::triggered, this, &MapWindow::closeToMainWindow);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    // Kept because AddEditAction inserts the Edit menu in front of this one.
    viewMenu_ = view;
    shiftEven_ = view->addAction(tr("Shift &Even Columns"));
    shiftEven_->setObjectName(QStringLiteral("ShiftEvenColumns1"));
    shiftEven_->setCheckable(true);
    connect(shiftEven_, &QAction::toggled, this, &MapWindow::ShiftEvenColumns1Click);
    showDead_ = view->addAction(tr("Show &Dead Units"));
    showDead_->setObjectName(QStringLiteral("ShowDeadUnits1"));
    showDead_->setCheckable(true);
    connect(showDead_, &QAction::toggled, this, &MapWindow::ShowDeadUnits1Click);
    view->addSeparator();
    QAction* zoomIn = view->addAction(tr("Zoom &In"));
    zoomIn->setObjectName(QStringLiteral("ZoomIn1"));
    // On many keyboards plus is Shift and the equals key, so Ctrl+= zooms in without Shift.
    zoomIn->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    connect(zoomIn, &QAction::triggered, map_, &MapView::ZoomIn);
    QAction* zoomOut = view->addAction(tr("Zoom &Out"));
    zoomOut->setObjectName(QStringLiteral("ZoomOut1"));
    zoomOut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Minus));
    connect(zoomOut, &QAction::triggered, map_, &MapView::ZoomOut);
    QAction* fit = view->addAction(tr("&Fit All Units"));
    fit->setObjectName(QStringLiteral("FitAll1"));
    fit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    connect(fit, &QAction::triggered, map_, &MapView::FitAll);
}

void MapWindow::AddEditAction(QAction* action)
{
    // The menu is made with the first action, so a window that gets none has no empty Edit menu.
    if (!editMenu_) {
        editMenu_ = new QMenu(tr("&Edit"), this);
        menuBar()->insertMenu(viewMenu_->menuAction(), editMenu_);
    }
    editMenu_->addAction(action);
}

void MapWindow::showPointer()
{
    HexCoord hex;
    // PointerHex fills `hex` only when it returns true; otherwise the status text is cleared.
    status_->setText(map_->PointerHex(hex) ? map_->StatusText(hex) : QString());
}

void MapWindow::showNote()
{
    const QString note = map_->OffMapNote();
    // noteChanged comes with every selection and reload, mostly with the same text, so the label
    // is touched only when the text differs.
    if (note != note_->text()) note_->setText(note);
}

void MapWindow::ShiftEvenColumns1Click(bool on)
{
    // The map changes before the setting is written, so the switch takes effect whatever becomes
    // of the write.
    map_->SetShiftEvenColumns(on);
    runCommand([on] { MapSettings::WriteShiftEvenColumns(on); });
}

void MapWindow::ShowDeadUnits1Click(bool on)
{
    map_->SetShowDead(on);
    runCommand([on] { MapSettings::WriteShowDeadUnits(on); });
}

void MapWindow::rememberZoom()
{
    const double zoom = map_->Zoom();
    // Runs from the timer and again on closing, and skips a zoom that is practically the stored
    // one: with 22.0 stored, 22.04 is not written, 22.1 is.
    if (qAbs(zoom - writtenZoom_) < 0.05) return;
    writtenZoom_ = zoom;
    runCommand([zoom] { MapSettings::WriteZoom(zoom); });
}

bool MapWindow::ExportMapPicture1Click()
{
    const QString path = FileDialog::getSaveFileName(this, tr("Export Map Picture"),
                                                     lastPicture_, tr("PNG picture (*.png)|*.png"),
                                                     QStringLiteral("png"));
    if (path.isEmpty()) return false;
    // Kept even if writing fails, so the next export proposes the same file.
    lastPicture_ = path;
    // The picture replaces an earlier one only once it is written whole.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        QImageWriter writer(&file, "png");
        // commit() runs only after the writer has succeeded. Without it QSaveFile discards its
        // temporary file, and an earlier picture stays as it was.
        written = writer.write(map_->MapPicture()) && file.commit();
    }
    if (!written) {
        MessageBox::warn(tr("Cannot write the picture %1.\n%2")
                             .arg(QFileInfo(path).fileName(), file.errorString()),
                         this);
        return false;
    }
    return true;
}

// Runs at every showing. The exchange clears the flag, so only the first one fits the units and
// later ones keep the user's zoom.
void MapWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // At the size the window is shown at.
    if (std::exchange(fitOnShow_, false)) map_->FitAll();
}

void MapWindow::closeToMainWindow()
{
    close();
    // The parent may be a widget inside the main window, so its top-level window is the one
    // activated.
    if (parentWidget()) parentWidget()->window()->activateWindow();
}

void MapWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape puts the map away as it closes the history panel and the
    // dialogs; during a drag the map takes it first and only ends the drag.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closeToMainWindow();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void MapWindow::closeEvent(QCloseEvent* event)
{
    // The window may close before the timer has run out, and the last zoom would otherwise not be
    // stored.
    rememberZoom();
    QMainWindow::closeEvent(event);
}

} // namespace tarvik
