// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The preferences dialog: edits the values that the Max commands write.
// EditValues fills the fields from the given values and shows the dialog;
// on OK, Values holds the confirmed values.

#include "model/MaxValues.h"

#include <QDialog>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

namespace tarvik {

class TNumEdit;

class TPrefForm : public QDialog {
    Q_OBJECT
public:
    // The modal results of the dialog.
    enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2 };

    explicit TPrefForm(QWidget* parent = nullptr);

    // Values := values, the fields and check boxes show them, then the dialog
    // runs modally. Returns mrOk or mrCancel. A value outside its field's
    // limits is refused by that field (its range warning), which keeps 0.
    int EditValues(const tarvik::MaxValues& values);

    // The values given to EditValues, replaced by the fields' values on OK.
    tarvik::MaxValues Values;

    QLabel* Label1;
    QFrame* Panel1;
    QCheckBox* RelCB;
    QFrame* Panel2;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    TNumEdit* ExEd;
    TNumEdit* StEd;
    TNumEdit* FuEd;
    TNumEdit* AmEd;
    TNumEdit* EnEd;
    QCheckBox* MvCB;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private slots:
    void OKBtnClick();
};

} // namespace tarvik
