// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/PrefForm.h"

#include "controls/ClassicLook.h"
#include "controls/NumCtrl.h"
#include "gui/DialogLook.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace tarvik {

using form::place;

namespace {

QFrame* panel(QWidget* parent, const char* name, int x, int y, int w, int h)
{
    auto* frame = place<QFrame>(parent, name, x, y, w, h);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Raised);
    frame->setLineWidth(1);
    return frame;
}

// A whole-number field with the mask "#,##0" whose values are checked
// against 0..max.
TNumEdit* numberField(QWidget* parent, const char* name, int y, quint16 digits, int max)
{
    // All number fields share one column and size, so only y differs; it counts from the top of
    // the parent panel, not of the dialog.
    auto* field = place<TNumEdit>(parent, name, 108, y, 80, 21);
    field->Masks()->setPositiveMask(QStringLiteral("#,##0"));
    field->Masks()->setNegativeMask(QString());
    field->Masks()->setZeroMask(QString());
    field->setNumericType(ntGeneral);
    field->setDecimals(0);
    field->setDigits(digits);
    field->setUseRounding(true);
    // The limits are in force from construction on, so they also apply to the values that
    // EditValues puts in later.
    field->setMin(0);
    field->setMax(max);
    field->setValidate(true);
    return field;
}

QLabel* fieldLabel(QWidget* parent, const char* name, int y, const char* text, QWidget* buddy)
{
    // The label sits 3 pixels below the field's top to centre its 16 pixels on the field's 21: for
    // y = 37 it starts at 40. It ends at x = 100, which leaves 8 pixels before the field.
    auto* label = place<QLabel>(parent, name, 12, y + 3, 88, 16);
    // The text arrives as a plain literal that the caller marked with QT_TR_NOOP; the lookup
    // happens here, in the context of TPrefForm, so both places must keep that context.
    label->setText(TPrefForm::tr(text));
    label->setBuddy(buddy);
    return label;
}

} // namespace

TPrefForm::TPrefForm(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrefForm"));
    setWindowTitle(tr("Preferences"));
    // The fixed positions below are worked out for this size: a panel at x = 6 with width 200
    // leaves 6 pixels on the right, and the buttons, from 26 to 186, leave 26 on each side.
    form::setupDialogFrame(this, 212, 279);
    ApplyClassicLook(this);

    Label1 = place<QLabel>(this, "Label1", 8, 8, 196, 16);
    Label1->setText(tr("Values used by 'Max' - Command :"));

    Panel1 = panel(this, "Panel1", 6, 30, 200, 33);
    RelCB = place<QCheckBox>(Panel1, "RelCB", 5, 7, 192, 19);
    RelCB->setText(tr("Strength relative to Experience"));

    Panel2 = panel(this, "Panel2", 6, 70, 200, 166);
    // The rows are 27 pixels apart (10, 37, 64, 91, 118), and fieldLabel gets the same y as its
    // field. The last argument is the highest value the field accepts, so a change here changes
    // what the user can confirm.
    ExEd = numberField(Panel2, "ExEd", 10, 3, 599);
    StEd = numberField(Panel2, "StEd", 37, 2, 30);
    FuEd = numberField(Panel2, "FuEd", 64, 3, 255);
    AmEd = numberField(Panel2, "AmEd", 91, 3, 255);
    EnEd = numberField(Panel2, "EnEd", 118, 3, 8);
    // The labels come after the fields because each one takes its field as buddy, which must
    // already exist.
    Label2 = fieldLabel(Panel2, "Label2", 10, QT_TR_NOOP("Experience"), ExEd);
    Label3 = fieldLabel(Panel2, "Label3", 37, QT_TR_NOOP("Strength"), StEd);
    Label4 = fieldLabel(Panel2, "Label4", 64, QT_TR_NOOP("Fuel"), FuEd);
    Label5 = fieldLabel(Panel2, "Label5", 91, QT_TR_NOOP("Ammo"), AmEd);
    Label6 = fieldLabel(Panel2, "Label6", 118, QT_TR_NOOP("Entrenchment"), EnEd);
    MvCB = place<QCheckBox>(Panel2, "MvCB", 10, 142, 180, 19);
    MvCB->setText(tr("Unit has not moved"));

    OKBtn = place<QPushButton>(this, "OKBtn", 26, 246, 75, 25);
    OKBtn->setText(tr("OK"));
    OKBtn->setDefault(true);
    CancelBtn = place<QPushButton>(this, "CancelBtn", 111, 246, 75, 25);
    CancelBtn->setText(tr("Cancel"));

    // Each call puts its second widget right after its first, so the chain is built from front to
    // back; a new control has to be linked in at its place.
    setTabOrder(RelCB, ExEd);
    setTabOrder(ExEd, StEd);
    setTabOrder(StEd, FuEd);
    setTabOrder(FuEd, AmEd);
    setTabOrder(AmEd, EnEd);
    setTabOrder(EnEd, MvCB);
    setTabOrder(MvCB, OKBtn);
    setTabOrder(OKBtn, CancelBtn);

    connect(OKBtn, &QPushButton::clicked, this, &TPrefForm::OKBtnClick);
    // Cancel and the Esc key both reject the dialog: nothing changes.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    form::centreOnScreen(this);
}

int TPrefForm::EditValues(const tarvik::MaxValues& values)
{
    // Values is overwritten before the dialog runs, so after a cancel it holds the values passed
    // in, not those of an earlier OK.
    Values = values;
    ExEd->setValue(Values.Exp);
    StEd->setValue(Values.Str);
    FuEd->setValue(Values.Fuel);
    AmEd->setValue(Values.Ammo);
    EnEd->setValue(Values.Ent);
    MvCB->setChecked(Values.Moved);
    RelCB->setChecked(Values.Relative);
    // Every result other than Accepted, Esc included, counts as a cancel.
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

void TPrefForm::OKBtnClick()
{
    // A number field that holds the focus when OK fires has just refused the
    // value typed into it (the press on OK took the focus, the field warned
    // and took it back): the dialog stays open so that the value can be put
    // right, rather than closing with the field's old value.
    if (qobject_cast<TCustomNumEdit*>(focusWidget())) return;
    // All seven values are copied before accept(), because accepting ends the exec() in EditValues
    // and its caller may then read Values.
    Values.Exp = ExEd->IntegerValue();
    Values.Str = StEd->IntegerValue();
    Values.Fuel = FuEd->IntegerValue();
    Values.Ammo = AmEd->IntegerValue();
    Values.Ent = EnEd->IntegerValue();
    Values.Moved = MvCB->isChecked();
    Values.Relative = RelCB->isChecked();
    accept();
}

} // namespace tarvik
