// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Restore Backup": the backups of the open saved game to go back to, the
// backup file beside it first, then the kept generations, newest first; one
// row each with its time, its scenario and how many units differ from the
// file as it is now. "Restore" closes the dialog with the row chosen;
// "Differences" asks to be shown what the chosen one would change.

#include <QDialog>
#include <QString>

#include <vector>

class QPushButton;
class QTreeWidget;

namespace tarvik {

struct RestoreRow {
    QString source, time, scenario, differ;
};

class RestoreDialog : public QDialog {
    Q_OBJECT
public:
    explicit RestoreDialog(const std::vector<RestoreRow>& rows, QWidget* parent = nullptr);

    // The row chosen, -1 when none.
    int ChosenRow() const;

    QTreeWidget* List = nullptr;
    QPushButton* DiffBtn = nullptr;
    QPushButton* RestoreBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

signals:
    void differencesRequested(int row);
};

} // namespace tarvik
