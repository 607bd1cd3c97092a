// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Review Changes": every value the document holds that differs from the
// file as it was read or last saved, one row each (side, slot, unit, field,
// old, new), or "No changes." when there is none. A double click (or Enter) on a row
// asks the main window to select that unit. The check box "Show before every
// save" is the setting of the same name; shown before a save the dialog has
// Save and Cancel (do not save), otherwise Close.

#include <QDialog>
#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace tarvik {

struct ReviewRow {
    QString side, slot, unit, field, before, after;
    qint16 slotNo = 0; // 0 for prestige
};

class ReviewDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Review, BeforeSave };
    ReviewDialog(const std::vector<ReviewRow>& rows, bool showBeforeSave, Mode mode, QWidget* parent = nullptr);

    bool ShowBeforeSave() const;

    QTreeWidget* List = nullptr;
    QLabel* NoChanges = nullptr;
    QCheckBox* BeforeSaveBox = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

signals:
    // A row of a unit was double-clicked.
    void unitChosen(qint16 slot);
};

} // namespace tarvik
