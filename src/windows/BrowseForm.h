// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The first-run setup dialog: asks where the game's equipment file lies.
// On OK, EquipPath holds the path of a file that exists.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tarvik {

class TBrowseForm : public QDialog {
    Q_OBJECT
public:
    explicit TBrowseForm(QWidget* parent = nullptr);
    // Run again later (File > Equipment File...): the field starts with the
    // path in use.
    void SetPath(const QString& path);

    // The accepted path; set when the dialog closes with OK.
    QString EquipPath;

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* Edit1;
    QPushButton* BrowseBtn;
    QPushButton* OkBtn;
    QPushButton* CancelBtn;

private slots:
    void BrowseBtnClick();
    void OkBtnClick();
};

} // namespace tarvik
