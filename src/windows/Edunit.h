// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chooser in which the user picks an entry of the equipment catalogue as
// the new class or transport of the unit being edited: a unit type filter, the
// entries of that type in file order, and the values of the highlighted entry.
// One chooser is created at start and kept, so the type picked last stays
// picked from one opening to the next.

#include "model/EquipList.h"
#include "model/EquipRecord.h"

#include "windows/RadioGroup.h"

#include <QDialog>
#include <QString>
#include <QStringList>

class QPushButton;
class QTableView;
class QTableWidget;

namespace tarvik {

class EquipListModel;

class TUnitForm : public QDialog {
    Q_OBJECT
public:
    // The modal results of Execute.
    static constexpr int ModalOk = 1;
    static constexpr int ModalCancel = 2;
    // TypesBox item that means no filter.
    static constexpr int AllTypes = 18;

    explicit TUnitForm(QWidget* parent = nullptr);

    // Shows the chooser for `List` (borrowed, kept after the dialog closes)
    // and returns ModalOk once an entry was chosen, ModalCancel after Cancel,
    // Esc or closing the window. After ModalOk, ChosenName, ChosenNo and
    // ChosenRec describe the chosen entry.
    int Execute(TEquipList& List);

    // Lists in ListBox the entries of the selected type, in file order,
    // selects line 0 and shows its values (an empty list leaves the values
    // empty).
    void FillList();
    // Shows the values of the entry with this number in InfoGr and keeps the
    // entry in ChosenRec. An unknown number empties the values.
    void ShowDetails(EquipNo No);
    // Takes the entry of ListBox's line `Line` as the choice; false when
    // there is no such line (nothing is chosen then).
    bool TakeChoice(int Line);

    // The name shown in row 13 for a TT value: the name of 0..3, else the
    // number itself.
    static QString TargetTypeText(quint8 TT);
    // The unit type names, in TypesBox order; item 18 is "All".
    static QStringList UnitTypeNames();

    RadioGroup* TypesBox = nullptr;
    QTableWidget* InfoGr = nullptr;
    // The lines of the catalogue's entries; a line's EquipListModel::NoRole
    // gives its entry's number.
    QTableView* ListBox = nullptr;
    QPushButton* OkBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

    TEquipList* EquipList = nullptr;
    QString ChosenName;
    EquipNo ChosenNo = -1;
    EquipRecord ChosenRec;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void TypesBoxClick();
    void ListBoxClick();
    void ListBoxDblClick();
    void OkBtnClick();

private:
    void FormCreate();
    void ClearDetails();
    void fitGridRows();

    // The text and the entry number of a line of ListBox.
    QString lineText(int line) const;
    EquipNo lineNo(int line) const;

    // ListBox's lines: the entries of the borrowed catalogue.
    EquipListModel* lines_ = nullptr;
    bool filling_ = false;
};

} // namespace tarvik
