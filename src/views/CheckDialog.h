// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Check Saved Game": one row per finding of the checks (grade, side, slot,
// unit, what was found, the value the catalogue suggests), or "No
// findings." when there is none; a line saying that the class checks need
// a catalogue when there is none. A double click on a row (or Enter on it) asks for that
// unit; "Fix" asks to mend the selected findings that have a value to mend
// (movement, fuel, ammunition). The check box "Check before every save" is
// the setting of that name. Shown before a save, the dialog has Save and
// Cancel instead of Close.

#include "model/UnitChecks.h"

#include <QDialog>

#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace tarvik {

class CheckDialog : public QDialog {
    Q_OBJECT
public:
    enum class Mode { Check, BeforeSave };
    CheckDialog(Mode mode, bool checkBeforeSave, QWidget* parent = nullptr);

    // The rows anew; the selection is kept for findings still there.
    void SetFindings(const std::vector<Finding>& findings, bool classChecks);
    const std::vector<Finding>& Findings() const { return findings_; }
    // The selected findings, in list order.
    std::vector<Finding> SelectedFindings() const;
    bool CheckBeforeSave() const;

    QTreeWidget* FindingList = nullptr;
    QLabel* NoFindings = nullptr;
    QLabel* NoCatalogue = nullptr;
    QCheckBox* BeforeSaveBox = nullptr;
    QPushButton* FixBtn = nullptr;
    QPushButton* OkBtn = nullptr;     // Close, or Save before a save
    QPushButton* CancelBtn = nullptr; // before a save only

signals:
    void unitChosen(qint16 slot);
    void fixRequested();

private:
    void updateFixButton();
    void widenToFit();

    std::vector<Finding> findings_;
};

} // namespace tarvik
