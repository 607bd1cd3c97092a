// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of the units table in the main window's menus:
//   View > "Units Table" (Ctrl+T)   the table, non-modal
//   Edit > "Batch Edit..." (Ctrl+B)  the batch edit over a filter
//   File > "Export Units..."         every listed unit as a CSV file
//   File > "Import Units..."         values from a CSV file, previewed, one step
// They are installed into a host by InstallUnitsTable; their object lives
// as long as the host's window.

#include "views/UnitsTable.h"

#include <QObject>
#include <QPointer>

class QAction;

namespace tarvik {

class ViewHost;

class UnitsTableCommands : public QObject {
    Q_OBJECT
public:
    explicit UnitsTableCommands(ViewHost& host);

    QAction* UnitsTable1 = nullptr;
    QAction* BatchEdit1 = nullptr;
    QAction* ExportUnits1 = nullptr;
    QAction* ImportUnits1 = nullptr;

    // The table, made at its first showing.
    UnitsTableWindow* Table();
    UnitsTableWindow* TableIfShown() const { return table_; }

    void ShowTable();
    void BatchEdit();
    void ExportUnits();
    void ImportUnits();

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    void updateActions();
    void chooseEquipment(qint16 slot, bool transport);

    ViewHost& host_;
    QWidget* window_ = nullptr;
    bool hostGone_ = false;
    QPointer<UnitsTableWindow> table_;
};

// Adds the commands to the host's menus.
UnitsTableCommands* InstallUnitsTable(ViewHost& host);

} // namespace tarvik
