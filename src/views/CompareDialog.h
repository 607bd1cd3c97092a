// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Compare": what differs between two saved games, prestige first, then
// unit by unit (side, slot, unit, what, old, new); a warning line when they
// are of two scenarios; "No differences." when there is none. The check box
// "Hide positions and the moved flag" leaves out the moves of a turn. A
// double click on a unit's row (or Enter on it) asks for that unit.

#include "model/SaveComparison.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;

namespace tarvik {

class CompareDialog : public QDialog {
    Q_OBJECT
public:
    // `firstName` and `secondName` name the two games as the player knows
    // them (a file name, "Generation 3").
    CompareDialog(const SaveComparison& comparison, const QString& firstName, const QString& secondName,
                  QWidget* parent = nullptr);

    QLabel* FilesLabel = nullptr;
    QLabel* ScenarioWarning = nullptr;
    QTreeWidget* DiffList = nullptr;
    QLabel* NoDifferences = nullptr;
    QCheckBox* HideMovesBox = nullptr;
    QPushButton* CloseBtn = nullptr;

signals:
    void unitChosen(qint16 slot);

private:
    void fill();

    SaveComparison comparison_;
};

} // namespace tarvik
