// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/BrowseForm.h"

#include "controls/ClassicLook.h"
#include "gui/FileDialog.h"
#include "gui/MessageBox.h"
#include "gui/DialogLook.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tarvik {

using form::place;

TBrowseForm::TBrowseForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BrowseForm"));
    setWindowTitle(tr("Tarvik Editor Setup"));
    form::setupDialogFrame(this, 275, 120);
    ApplyClassicLook(this);

    Label1 = place<QLabel>(this, "Label1", 8, 8, 259, 16);
    Label1->setText(tr("Please enter location of Panzequp.eqp:"));
    Label2 = place<QLabel>(this, "Label2", 8, 26, 259, 16);
    Label2->setText(tr("( Should be in ./Data/ )"));

    Edit1 = place<QLineEdit>(this, "Edit1", 8, 48, 259, 21);
    Label1->setBuddy(Edit1);
    Edit1->setAccessibleName(tr("Location of Panzequp.eqp"));

    BrowseBtn = place<QPushButton>(this, "BrowseBtn", 8, 84, 75, 25);
    BrowseBtn->setText(tr("Browse"));
    OkBtn = place<QPushButton>(this, "OkBtn", 108, 84, 75, 25);
    OkBtn->setText(tr("OK"));
    OkBtn->setDefault(true);
    CancelBtn = place<QPushButton>(this, "CancelBtn", 192, 84, 75, 25);
    CancelBtn->setText(tr("Cancel"));

    setTabOrder(Edit1, BrowseBtn);
    setTabOrder(BrowseBtn, OkBtn);
    setTabOrder(OkBtn, CancelBtn);
    Edit1->setFocus();

    connect(BrowseBtn, &QPushButton::clicked, this, &TBrowseForm::BrowseBtnClick);
    connect(OkBtn, &QPushButton::clicked, this, &TBrowseForm::OkBtnClick);
    // Cancel and the Esc key both reject the dialog.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    form::centreOnScreen(this);
}

void TBrowseForm::SetPath(const QString& path)
{
    Edit1->setText(path);
    Edit1->selectAll();
}

void TBrowseForm::BrowseBtnClick()
{
    const QString path = FileDialog::getOpenFileName(this, QString(), QString(),
                                                     QStringLiteral("*.eqp|*.eqp"));
    if (path.isEmpty()) return;
    Edit1->setText(QDir::toNativeSeparators(path));
    // With a file picked, Enter accepts it rather than browsing again.
    OkBtn->setFocus(Qt::OtherFocusReason);
}

void TBrowseForm::OkBtnClick()
{
    const QString path = Edit1->text();
    const QFileInfo info(path);
    if (!path.isEmpty() && info.exists() && !info.isDir()) {
        // A relative path would name another file (or none) once the editor
        // is started from another folder: it is kept as the absolute path of
        // the file found now. A path given whole is kept as it was typed.
        EquipPath = info.isRelative() ? QDir::toNativeSeparators(info.absoluteFilePath()) : path;
        accept();
        return;
    }
    MessageBox::show(QString::fromLatin1(kAppCaption),
                     tr("File not found! - Please use Browse Button."),
                     MsgIcon::Exclamation, MsgButtons::Ok, this);
}

} // namespace tarvik
