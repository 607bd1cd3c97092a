// SPDX-License-Identifier: GPL-3.0-or-later
#include "views/UnitsTable.h"

#include "gui/MessageBox.h"
#include "history/EditHistory.h"
#include "model/EditSession.h"
#include "model/UnitTableText.h"
#include "settings/ViewState.h"
#include "views/BatchEditDialog.h"
#include "views/DisplayNames.h"
#include "views/UnitFilterProxy.h"
#include "views/UnitTableModel.h"
#include "views/ViewHost.h"

#include <QAction>
#include <QClipboard>
#include <QHideEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>

namespace tarvik {

namespace {
// Shows the units in a window of their own, where they can be filtered, sorted, edited, copied and
// pasted. The grid sees the document through two layers, the table model and the filter proxy over
// it, so a grid row is a proxy row and must be mapped or asked for its slot. Changes to units go
// through the shared history, and the model's notices then bring the grid up to date. The current
// unit is kept in step with the session in both directions, with selecting_ breaking the circle.
// Layout and sorting are saved when the window hides.
const QString kSection = QStringLiteral("UnitsTable");

// The grid: Class and Transport cells open the chooser where other cells
// start editing (F2, a double click, typing).
class UnitsGrid : public QTableView {
public:
    UnitsGrid(UnitsTableWindow* window, QWidget* parent) : QTableView(parent), window_(window) {}

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override
    {
        const UnitColumn column =
            index.isValid() ? window_->Model()->Column(index.column()).column : UnitColumn::Slot;
        const bool chosen = column == UnitColumn::Class || column == UnitColumn::Transport;
        const bool asked = trigger == DoubleClicked || trigger == EditKeyPressed || trigger == AnyKeyPressed;
        if (chosen && asked) {
            const qint16 slot = qint16(index.data(UnitTableModel::SlotRole).toInt());
            emit window_->chooseEquipment(slot, column == UnitColumn::Transport);
            // False tells the view that no cell editor was opened; the chooser does the work
            // instead.
            return false;
        }
        return QTableView::edit(index, trigger, event);
    }

private:
    UnitsTableWindow* window_;
};
} // namespace

UnitsTableWindow::UnitsTableWindow(ViewHost& host, QWidget* parent) : QWidget(parent, Qt::Window), host_(host)
{
    setObjectName(QStringLiteral("UnitsTable"));
    setWindowTitle(tr("Units Table"));
    // Closing only hides the window, so it can be shown again with its filter and selection;
    // hideEvent saves the state.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* layout = new QVBoxLayout(this);

    // --- menu: the history of the document and the commands of the table ---
    MenuBar = new QMenuBar(this);
    layout->setMenuBar(MenuBar);
    // File ▸ Close: the way back to the main window from the keys, as in
    // the map window.
    QMenu* file = MenuBar->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("TableFile1"));
    QAction* closeAct = file->addAction(tr("&Close"), this, [this] {
        close();
        // The main window is brought forward explicitly, not left to the window system's choice. A
        // window without a parent just closes.
        if (parentWidget()) parentWidget()->window()->activateWindow();
    });
    closeAct->setObjectName(QStringLiteral("TableClose"));
    closeAct->setShortcut(QKeySequence::Close);
    closeAct->setShortcutContext(Qt::WindowShortcut);
    QMenu* edit = MenuBar->addMenu(tr("&Edit"));
    edit->setObjectName(QStringLiteral("TableEdit1"));
    EditHistory& history = host_.SharedHistory();
    UndoAct = edit->addAction(tr("&Undo"));
    UndoAct->setObjectName(QStringLiteral("TableUndo"));
    UndoAct->setShortcut(QKeySequence::Undo);
    RedoAct = edit->addAction(tr("&Redo"));
    RedoAct->setObjectName(QStringLiteral("TableRedo"));
    RedoAct->setShortcut(QKeySequence::Redo);
    // Through the history, so that the main window commits its typing first.
    connect(UndoAct, &QAction::triggered, this, [&history] { history.Undo(); });
    connect(RedoAct, &QAction::triggered, this, [&history] { history.Redo(); });
    // Keeps both actions in step with the stack. With a step named "Paste: 2 units" on top, the
    // menu reads "Undo Paste: 2 units"; with nothing to undo it is plain "Undo", disabled. The
    // history is held by reference and must outlive this window.
    auto followStack = [this, &history] {
        QUndoStack* stack = history.Stack();
        UndoAct->setEnabled(stack->canUndo());
        RedoAct->setEnabled(stack->canRedo());
        UndoAct->setText(stack->canUndo() ? tr("&Undo %1").arg(stack->undoText()) : tr("&Undo"));
        RedoAct->setText(stack->canRedo() ? tr("&Redo %1").arg(stack->redoText()) : tr("&Redo"));
    };
    connect(history.Stack(), &QUndoStack::indexChanged, this, followStack);
    connect(history.Stack(), &QUndoStack::cleanChanged, this, followStack);
    // The signals tell only of later changes, so the first state is set by hand.
    followStack();
    edit->addSeparator();
    CopyAct = edit->addAction(tr("&Copy"), this, &UnitsTableWindow::Copy);
    CopyAct->setObjectName(QStringLiteral("TableCopy"));
    CopyAct->setShortcut(QKeySequence::Copy);
    PasteAct = edit->addAction(tr("&Paste"), this, &UnitsTableWindow::Paste);
    PasteAct->setObjectName(QStringLiteral("TablePaste"));
    PasteAct->setShortcut(QKeySequence::Paste);
    edit->addSeparator();
    SetValueAct = edit->addAction(tr("&Set Value..."), this, &UnitsTableWindow::SetValue);
    SetValueAct->setObjectName(QStringLiteral("SetValue1"));
    BatchEditAct = edit->addAction(tr("&Batch Edit..."), this, &UnitsTableWindow::batchEditRequested);
    BatchEditAct->setObjectName(QStringLiteral("TableBatchEdit"));
    BatchEditAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    for (QAction* a : {UndoAct, RedoAct, CopyAct, PasteAct, BatchEditAct}) a->setShortcutContext(Qt::WindowShortcut);

    // --- the filter line and its count ---
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(tr("Fi&lter:"), this);
    FilterEd = new QLineEdit(this);
    FilterEd->setObjectName(QStringLiteral("FilterEd"));
    FilterEd->setPlaceholderText(QStringLiteral("side=axis type=Tank fuel<20"));
    FilterEd->setClearButtonEnabled(true);
    filterLabel->setBuddy(FilterEd);
    CountLbl = new QLabel(this);
    CountLbl->setObjectName(QStringLiteral("CountLbl"));
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(FilterEd, 1);
    filterRow->addWidget(CountLbl);
    layout->addLayout(filterRow);

    // --- the grid ---
    model_ = new UnitTableModel(host_.Document(), this);
    // The model checks a typed value against the field's limits and then calls this; without an
    // editor its setData refuses every edit.
    model_->SetEditor([this](qint16 slot, FieldId field, int value) { return editValue(slot, field, value); });
    connect(model_, &UnitTableModel::valueRefused, this, [this](const QString& message) {
        MessageBox::show(tr("Error"), message, MsgIcon::Exclamation, MsgButtons::Ok, this);
    });
    proxy_ = new UnitFilterProxy(model_, this);
    Grid = new UnitsGrid(this, this);
    Grid->setAccessibleName(tr("Units"));
    Grid->setObjectName(QStringLiteral("UnitsGrid"));
    // The view gets its selection model and the header its sections here, so the widths and the
    // currentRowChanged connection below must come after this line.
    Grid->setModel(proxy_);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    Grid->setTabKeyNavigation(true);
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setDefaultSectionSize(Grid->fontMetrics().height() + 6);
    Grid->setWordWrap(false);
    Grid->horizontalHeader()->setHighlightSections(false);
    Grid->horizontalHeader()->setSectionsMovable(false);
    // Table order until a header is clicked; a second click reverses.
    Grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Switching sorting on sorts at once by the indicator's column, which is why the indicator is
    // set to -1 beforehand.
    Grid->setSortingEnabled(true);
    Grid->horizontalHeader()->setSortIndicatorShown(true);
    setDefaultWidths();
    layout->addWidget(Grid, 1);

    // An edit re-sorts and re-filters once it is done, not while the cell's
    // editor is still being closed.
    proxy_->setDynamicSortFilter(false);
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] {
        // Several changes in a row, such as a paste over many units, lead to one refresh: the
        // first queues it and the others return here.
        if (refreshQueued_) return;
        refreshQueued_ = true;
        QTimer::singleShot(0, this, [this] {
            refreshQueued_ = false;
            // With dynamic sorting off, an edited row keeps its place until now. Under the filter
            // fuel<20, a unit set to 20 stays in sight until this call takes it out.
            proxy_->invalidate();
            updateCount();
        });
    });

    connect(FilterEd, &QLineEdit::textChanged, this, &UnitsTableWindow::filterChanged);
    connect(proxy_, &QAbstractItemModel::rowsInserted, this, &UnitsTableWindow::updateCount);
    connect(proxy_, &QAbstractItemModel::rowsRemoved, this, &UnitsTableWindow::updateCount);
    connect(proxy_, &QAbstractItemModel::modelReset, this, &UnitsTableWindow::updateCount);
    connect(proxy_, &QAbstractItemModel::layoutChanged, this, &UnitsTableWindow::updateCount);
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &UnitsTableWindow::rowChosen);
    // The other direction of rowChosen: a unit made current elsewhere is selected here.
    connect(&host_.Session(), &EditSession::currentChanged, this, &UnitsTableWindow::SelectSlot);

    // Every column in sight, as far as the screen allows.
    const int wanted = Grid->horizontalHeader()->length() + Grid->verticalScrollBar()->sizeHint().width() +
                       2 * Grid->frameWidth() + layout->contentsMargins().left() + layout->contentsMargins().right();
    const QScreen* screen = QGuiApplication::primaryScreen();
    // At most nine tenths of the screen: 1920 available pixels allow 1728. Without a screen to ask
    // there is no cap.
    const int room = screen ? screen->availableGeometry().width() * 9 / 10 : wanted;
    resize(qMin(wanted, room), 520);
    updateCount();
    SelectSlot(host_.Session().CurSlot());
}

UnitsTableWindow::~UnitsTableWindow() = default;

void UnitsTableWindow::setDefaultWidths()
{
    // Wide enough for the header and the longest value the column holds: a
    // name of 21 letters, a catalogue name of 19, numbers of up to 5 digits.
    const QFontMetrics fm = Grid->fontMetrics();
    const QFontMetrics headerFm = Grid->horizontalHeader()->fontMetrics();
    const int average = fm.averageCharWidth();
    for (int c = 0; c < model_->columnCount(); ++c) {
        const UnitColumnInfo& info = model_->Column(c);
        // Five digits suit the number columns, which fall to the default branch below; the other
        // columns replace this width.
        int content = fm.horizontalAdvance(QStringLiteral("00000"));
        switch (info.column) {
        case UnitColumn::Side:
            content = qMax(fm.horizontalAdvance(SideName(Side::Allied)), fm.horizontalAdvance(SideName(Side::Axis)));
            break;
        case UnitColumn::Name: content = average * 19; break;
        case UnitColumn::Class:
        case UnitColumn::Transport: content = average * 13; break;
        case UnitColumn::Moved: content = 16; break;
        case UnitColumn::Dead: content = fm.horizontalAdvance(QStringLiteral("yes")); break;
        default: break;
        }
        // Room for the sort indicator beside the header text.
        const int header = headerFm.horizontalAdvance(ColumnHeader(info)) + 18;
        // The wider of the two wins. With a header text of 40 pixels, Moved compares 16 + 10 = 26
        // with 40 + 18 = 58 and gets 58.
        Grid->horizontalHeader()->resizeSection(c, qMax(content + 10, header));
    }
}

void UnitsTableWindow::filterChanged()
{
    // A result here is an error. The proxy has then kept its old filter, so the rows stay and only
    // the label changes, to the reason.
    if (const std::optional<FilterError> error = proxy_->SetFilterText(FilterEd->text())) {
        CountLbl->setText(error->message);
        return;
    }
    updateCount();
    // The current unit may have come back into sight with the new filter, so its row is looked up
    // again.
    SelectSlot(host_.Session().CurSlot());
}

void UnitsTableWindow::updateCount()
{
    // A refused filter keeps its message until the text is mended.
    UnitFilter probe;
    // Parse returns an error or nothing, so a true result means the text is refused. The check is
    // needed because edits and model resets call this method too, whatever the filter line holds.
    if (UnitFilter::Parse(FilterEd->text(), probe)) return;
    // The proxy counts the rows that pass and the model all listed units, for example "12 of 80
    // units".
    CountLbl->setText(tr("%1 of %2 units").arg(proxy_->rowCount()).arg(model_->rowCount()));
}

std::vector<qint16> UnitsTableWindow::SelectedSlots() const
{
    QList<int> rows;
    for (const QModelIndex& i : Grid->selectionModel()->selectedRows()) rows << i.row();
    // selectedRows promises no order; sorting by proxy row gives the slots from top to bottom as
    // shown. Rows picked as 7, 2, 5 are returned as 2, 5, 7.
    std::sort(rows.begin(), rows.end());
    std::vector<qint16> result;
    for (const int r : rows) result.push_back(qint16(proxy_->index(r, 0).data(UnitTableModel::SlotRole).toInt()));
    return result;
}

void UnitsTableWindow::SelectSlot(qint16 slot)
{
    // setCurrentIndex emits currentRowChanged at once, which calls rowChosen; the flag keeps that
    // from sending the session's own choice back to it.
    selecting_ = true;
    const int sourceRow = model_->RowOf(slot);
    // Invalid in two cases: the slot has no row in the model, or the filter hides its row. Both
    // end in a cleared selection below.
    const QModelIndex at = sourceRow < 0 ? QModelIndex() : proxy_->mapFromSource(model_->index(sourceRow, 0));
    const QList<qint16> already = [this] {
        QList<qint16> s;
        for (const qint16 x : SelectedSlots()) s << x;
        return s;
    }();
    // A row of the selection stays selected with the others.
    if (at.isValid() && !(already.contains(slot) && already.size() > 1)) {
        // Keeps the column the user is in, so a change of unit moves the cell cursor only up or
        // down.
        const int column = Grid->currentIndex().isValid() ? Grid->currentIndex().column() : 0;
        Grid->selectionModel()->setCurrentIndex(proxy_->index(at.row(), column),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        Grid->scrollTo(proxy_->index(at.row(), column));
    } else if (!at.isValid()) {
        Grid->selectionModel()->clearSelection();
    }
    selecting_ = false;
}

// Passes the row the user moved to on to the session. Asking only for a slot that differs from the
// current one keeps the two from calling each other in turn.
void UnitsTableWindow::rowChosen()
{
    if (selecting_) return;
    const QModelIndex current = Grid->currentIndex();
    if (!current.isValid()) return;
    const qint16 slot = qint16(current.data(UnitTableModel::SlotRole).toInt());
    if (slot != host_.Session().CurSlot()) host_.Session().RequestCurrent(slot);
}

bool UnitsTableWindow::editValue(qint16 slot, FieldId field, int value)
{
    QString refusal;
    const bool done = host_.SharedHistory().Edit(QString(), [&](EditDocument& doc) {
        // The refusal is only noted inside the step and shown after Edit has returned, so no
        // message box runs while the document is being edited.
        const Outcome o = doc.SetField(slot, field, value);
        if (o.failed()) refusal = o.text();
    });
    if (!refusal.isEmpty()) MessageBox::show(tr("Error"), refusal, MsgIcon::Exclamation, MsgButtons::Ok, this);
    return done;
}

void UnitsTableWindow::Copy()
{
    const std::vector<qint16> selected = SelectedSlots();
    // With nothing selected the clipboard keeps what it had.
    if (selected.empty()) return;
    QGuiApplication::clipboard()->setText(CopyText(host_.Document(), selected));
}

void UnitsTableWindow::Paste()
{
    const QString text = QGuiApplication::clipboard()->text();
    UnitPlan plan;
    // The whole text is planned before the document is touched, so a refused paste changes no
    // unit. The selected slots are given in the order shown on screen.
    const Outcome planned = PlanPaste(host_.Document(), text, SelectedSlots(), plan);
    if (planned.failed()) {
        MessageBox::warn(planned.text(), this);
        return;
    }
    // An empty plan must not leave an empty step in the history.
    if (plan.IsEmpty()) return;
    host_.SharedHistory().Edit(plan.units.size() == 1 ? tr("Paste: 1 unit")
                                                      : tr("Paste: %1 units").arg(plan.units.size()),
                               [&plan](EditDocument& doc) { ApplyPlan(doc, plan); });
}

void UnitsTableWindow::SetValue()
{
    const std::vector<qint16> selected = SelectedSlots();
    if (selected.empty()) return;
    BatchEditDialog dialog(
        host_.Document(),
        [this](const UnitPlan& plan, const QString& text) {
            // The dialog makes the plan and names the step; applying it here puts it in the same
            // history as typing and pasting. The plan is captured by reference, which relies on
            // Edit running the callback before it returns.
            return host_.SharedHistory().Edit(text, [&plan](EditDocument& doc) { ApplyPlan(doc, plan); });
        },
        selected, this);
    dialog.exec();
}

void UnitsTableWindow::RestoreState()
{
    // The three values are used by position below, so the order of these keys matters.
    const QStringList state = ReadViewState(kSection, {QStringLiteral("Geometry"), QStringLiteral("Columns"),
                                                        QStringLiteral("Sort")});
    const QByteArray geometry = QByteArray::fromBase64(state[0].toLatin1());
    if (!geometry.isEmpty()) restoreGeometry(geometry);
    // The widths as a list of numbers: short enough for a settings line.
    const QStringList widths = state[1].split(u',', Qt::SkipEmptyParts);
    // Each entry stands for the column at its position, and surplus entries are ignored.
    // "60,140,x" sets the first two columns and leaves the third at its default width, as does a
    // number outside 8 to 2000.
    for (int c = 0; c < widths.size() && c < model_->columnCount(); ++c) {
        bool ok = false;
        const int width = widths[c].toInt(&ok);
        if (ok && width >= 8 && width <= 2000) Grid->horizontalHeader()->resizeSection(c, width);
    }
    const QStringList sort = state[2].split(u',');
    bool ok = false;
    const int column = sort.value(0).toInt(&ok);
    // "3,desc" sorts by column 3 from the top down, and -1 restores table order. An empty or
    // unreadable entry fails toInt and leaves the sorting alone.
    if (ok && column >= -1 && column < model_->columnCount())
        Grid->sortByColumn(column, sort.value(1) == QLatin1String("desc") ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Writes the three values in the form RestoreState reads: geometry as Base64, the widths in column
// order joined by commas, and the sort column with its direction. An unsorted table is stored with
// column -1.
void UnitsTableWindow::SaveState() const
{
    const QHeaderView* header = Grid->horizontalHeader();
    QStringList widths;
    for (int c = 0; c < model_->columnCount(); ++c) widths << QString::number(header->sectionSize(c));
    WriteViewState(kSection, QStringLiteral("Geometry"), QString::fromLatin1(saveGeometry().toBase64()));
    WriteViewState(kSection, QStringLiteral("Columns"), widths.join(u','));
    WriteViewState(kSection, QStringLiteral("Sort"),
                   QStringLiteral("%1,%2")
                       .arg(header->sortIndicatorSection())
                       .arg(header->sortIndicatorOrder() == Qt::DescendingOrder ? QStringLiteral("desc")
                                                                               : QStringLiteral("asc")));
}

void UnitsTableWindow::hideEvent(QHideEvent* event)
{
    // Closed by the user or with the main window: either way it is left so.
    try {
        // The error is caught here because Qt does not support exceptions leaving an event
        // handler.
        SaveState();
    } catch (const AppError&) {
        // A settings file that cannot be written costs the window's state
        // only; the window goes all the same.
    }
    QWidget::hideEvent(event);
}

} // namespace tarvik
