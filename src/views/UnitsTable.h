// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Units Table": every listed unit of both sides in one sortable grid over
// the shared document. A filter line above it ("N of M units"); cells are
// edited with the limits of the main window's fields, each committed cell
// one step of the shared history; Class and Transport open the chooser;
// Moved is a check box. Selecting a row makes that unit current in the main
// window, and the main window's current unit is the selected row. Copy and
// Paste move rows as tab-separated text with a header line. The window's
// size, column widths and sort are kept in the settings file.

#include "model/UnitFields.h"

#include <QWidget>

#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QMenuBar;
class QTableView;

namespace tarvik {

class UnitFilterProxy;
class UnitTableModel;
class ViewHost;

class UnitsTableWindow : public QWidget {
    Q_OBJECT
public:
    explicit UnitsTableWindow(ViewHost& host, QWidget* parent = nullptr);
    ~UnitsTableWindow() override;

    QMenuBar* MenuBar = nullptr;
    QLineEdit* FilterEd = nullptr;
    QLabel* CountLbl = nullptr;
    QTableView* Grid = nullptr;
    QAction* UndoAct = nullptr;
    QAction* RedoAct = nullptr;
    QAction* CopyAct = nullptr;
    QAction* PasteAct = nullptr;
    QAction* SetValueAct = nullptr;
    QAction* BatchEditAct = nullptr;

    UnitTableModel* Model() const { return model_; }
    UnitFilterProxy* Proxy() const { return proxy_; }
    // The slots of the selected rows, in the order the grid shows them.
    std::vector<qint16> SelectedSlots() const;
    // Selects the row of `slot` (none when it is not shown), as the
    // program's own selection: the main window is not asked.
    void SelectSlot(qint16 slot);

    // The window as it was left, from the settings file; its state into it.
    void RestoreState();
    void SaveState() const;

    void Copy();
    void Paste();
    void SetValue();

signals:
    // The class (or transport) chooser for the unit of `slot`.
    void chooseEquipment(qint16 slot, bool transport);
    void batchEditRequested();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    void setDefaultWidths();
    void filterChanged();
    void updateCount();
    void rowChosen();
    bool editValue(qint16 slot, FieldId field, int value);

    ViewHost& host_;
    UnitTableModel* model_ = nullptr;
    UnitFilterProxy* proxy_ = nullptr;
    bool selecting_ = false;
    bool refreshQueued_ = false;
};

} // namespace tarvik
