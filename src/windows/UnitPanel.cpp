// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/UnitPanel.h"

#include "controls/FieldLabel.h"
#include "controls/NameBox.h"
#include "controls/NumCtrl.h"

#include <QCoreApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>

namespace tarvik {

// Gives a field the settings the unit numbers share: whole numbers from 0 to max, starting at 0. A
// field that needs something else is changed after this call, since the call overwrites it.
void SetupNumberField(TNumEdit* field, int max, int digits, const QString& hint)
{
    field->Masks()->setPositiveMask(QStringLiteral("#,##0"));
    field->Masks()->setNegativeMask(QString());
    field->Masks()->setZeroMask(QString());
    field->setNumericType(ntGeneral);
    field->setDecimals(0);
    field->setDigits(quint16(digits));
    field->setUseRounding(true);
    field->setMin(0);
    field->setMax(max);
    field->setValidate(true);
    field->setValue(0);
    field->ShowFormatted();
    field->setToolTip(hint);
    // The hint stays as the window shows it; a screen reader hears the
    // field's whole range as well, which some hints leave out.
    field->setAccessibleDescription(
        QCoreApplication::translate("tarvik::UnitPanel", "%1 (from 0 to %2)").arg(hint.trimmed()).arg(max));
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->move(x, y);
    // No layout sizes these labels, so the label takes the size of its text here.
    l->adjustSize();
    return l;
}

// Changes one role in a copy of the widget's own palette, so its other colours stay as they were.
void SetTextColour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

UnitNumberField::UnitNumberField(QWidget* parent) : TNumEdit(parent) {}

// Shows a unit's number even when it lies above the field's maximum. With a maximum of 30, a
// stored 45 is remembered in stored_ and passes CheckRange, while 46 gets the usual check; a
// stored 20 sets stored_ to -1, which means no exception. It is set before setValue, so that a
// check made during that call would already know the number.
void UnitNumberField::showStored(int value)
{
    stored_ = value > Max() ? value : -1;
    setValue(value);
    // The field shows this unit's number even when it already held it, so
    // that no text typed for another unit stays behind.
    ShowFormatted();
}

bool UnitNumberField::CheckRange(long double x)
{
    // The test for stored_ >= 0 keeps an entered -1 from matching the mark for "no exception".
    if (stored_ >= 0 && x == stored_) return true;
    return TNumEdit::CheckRange(x);
}

namespace {
// The current unit's name, centred; a name wider than the label ends in an
// ellipsis instead of losing its beginning and end, and its tooltip shows
// it whole. The label's text stays the whole name.
class UnitNameLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Replaces QLabel's own painting without calling it, or the uncut text would be drawn as well.
    // The colour comes from the palette, where SetTextColour puts it.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(foregroundRole()));
        const QRect r = contentsRect();
        painter.drawText(r, int(alignment()) | Qt::TextSingleLine,
                         fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }
};
} // namespace

// The panel is not a widget: it places its widgets directly in client, at fixed positions. client
// is the parent of the widgets and of the panel, and so deletes them all.
UnitPanel::UnitPanel(QWidget* client) : QObject(client)
{
    CName = new UnitNameLabel(client);
    CName->setObjectName(QStringLiteral("CName"));
    CName->setGeometry(194, 40, 122, 16);
    CName->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QFont bold = client->font();
    bold.setBold(true);
    CName->setFont(bold);
    SetTextColour(CName, QColor(0, 0, 255));

    // label and field are references to the panel's pointer members, so the loop below fills the
    // members themselves through the table.
    struct FieldRow {
        QLabel*& label;
        const char* labelName;
        const char* caption;
        int labelY;
        TNumEdit*& field;
        const char* fieldName;
        int fieldY;
        FieldId id;
        int digits;
        const char* hint;
    };
    const FieldRow rows[] = {
        {Label1, "Label1", QT_TR_NOOP("Strength"), 73, StrEd, "StrEd", 68, FieldId::Strength, 3, QT_TR_NOOP("valid values: 0 - 30")},
        {Label2, "Label2", QT_TR_NOOP("Experience"), 105, ExpEd, "ExpEd", 100, FieldId::Experience, 3,
         QT_TR_NOOP("valid values: 0 (killed) - 15 ")},
        {Label3, "Label3", QT_TR_NOOP("Entrench."), 137, EntrEd, "EntrEd", 132, FieldId::Entrenchment, 3, QT_TR_NOOP("valid values: 0 - 8")},
        {Label4, "Label4", QT_TR_NOOP("Fuel"), 169, FuelEd, "FuelEd", 165, FieldId::Fuel, 3, QT_TR_NOOP("valid values: 0 - 255")},
        {Label9, "Label9", QT_TR_NOOP("Ammo"), 201, AmmoEd, "AmmoEd", 196, FieldId::Ammunition, 12, QT_TR_NOOP("valid values: 0 - 255")},
        {Label5, "Label5", QT_TR_NOOP("X-Coord."), 233, XKoEd, "XKoEd", 228, FieldId::X, 3,
         QT_TR_NOOP("valid values: 0 - 255 / check the map before editing")},
        {Label6, "Label6", QT_TR_NOOP("Y-Coord."), 265, YKoEd, "YKoEd", 260, FieldId::Y, 3,
         QT_TR_NOOP("valid values: 0 - 255 / check the map before editing")},
    };
    for (const FieldRow& r : rows) {
        r.label = MakeLabel(client, tr(r.caption), 194, r.labelY);
        r.label->setObjectName(QString::fromLatin1(r.labelName));
        r.field = new UnitNumberField(client);
        r.field->setObjectName(QString::fromLatin1(r.fieldName));
        r.field->setGeometry(262, r.fieldY, 50, 20);
        // The limit comes from FieldOf, not from the hint, which is only text; a change of range
        // has to be made in both.
        SetupNumberField(r.field, FieldOf(r.id).max, r.digits, tr(r.hint));
        // The label's text stands on the field's text baseline.
        AlignLabelWithField(r.label, r.field);
        // The label names its field for a screen reader.
        r.label->setBuddy(r.field);
    }
    // This has to follow the loop, because SetupNumberField sets the decimals to 0.
    AmmoEd->setDecimals(2);
    connect(StrEd, &TNumEdit::OnExit, this, &UnitPanel::strengthLeft);

    MovCB = new QCheckBox(tr("Unit moved"), client);
    MovCB->setObjectName(QStringLiteral("MovCB"));
    MovCB->setGeometry(209, 294, 97, 15);

    // Makes a label and the name box 18 pixels below it, and stores both in the members passed by
    // reference. For y = 311 the box runs from 329 to 349, just above the next label at 351.
    auto nameField = [client](QLabel*& label, const char* labelName, const QString& caption, int y,
                              QLineEdit*& edit, const char* editName) {
        label = MakeLabel(client, caption, 10, y);
        label->setObjectName(QString::fromLatin1(labelName));
        edit = new TNameBox(client);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->setGeometry(10, y + 18, 205, 20);
        label->setBuddy(edit);
        QPalette p = edit->palette();
        // The box takes the button colour as its background, which sets it apart from the number
        // fields.
        p.setColor(QPalette::Base, p.color(QPalette::Button));
        edit->setPalette(p);
    };
    nameField(Label7, "Label7", tr("Class of Unit"), 311, UnTypEd, "UnTypEd");
    nameField(Label8, "Label8", tr("Transport"), 351, TransEd, "TransEd");
}

TNumEdit* UnitPanel::field(FieldId id) const
{
    switch (id) {
    case FieldId::Strength: return StrEd;
    case FieldId::Experience: return ExpEd;
    case FieldId::Entrenchment: return EntrEd;
    case FieldId::Fuel: return FuelEd;
    case FieldId::Ammunition: return AmmoEd;
    case FieldId::X: return XKoEd;
    case FieldId::Y: return YKoEd;
    // Moved has a check box and no number field, so it ends here too; callers have to expect null.
    default: return nullptr;
    }
}

QList<QWidget*> UnitPanel::tabOrder() const
{
    return {StrEd, ExpEd, EntrEd, FuelEd, AmmoEd, XKoEd, YKoEd, MovCB};
}

void UnitPanel::showValue(TNumEdit* f, int value)
{
    // The cast holds because the constructor makes each of the seven number fields a
    // UnitNumberField. A field made as a plain TNumEdit must not be passed here.
    static_cast<UnitNumberField*>(f)->showStored(value);
}

// Loads a whole unit into the panel. The numbers go through showValue, so each field's exception
// for a number above its maximum is set anew for this unit.
void UnitPanel::show(const TroupRecord& unit, const QString& name, const QString& className,
                     const QString& transportName)
{
    UnTypEd->setText(className);
    TransEd->setText(transportName);
    showValue(XKoEd, unit.XCoord());
    showValue(YKoEd, unit.YCoord());
    showValue(StrEd, unit.Strength());
    showValue(FuelEd, unit.Fuel());
    showValue(EntrEd, unit.Entrenchment());
    showValue(AmmoEd, unit.Ammo());
    showValue(ExpEd, unit.Experience());
    MovCB->setChecked(unit.Moved());
    CName->setText(name);
    // The tooltip appears only for a name the label has to shorten; otherwise it is emptied, so
    // that the previous unit's name does not stay in it.
    CName->setToolTip(CName->fontMetrics().horizontalAdvance(name) > CName->contentsRect().width() ? name
                                                                                                   : QString());
    // Paints the name at once instead of waiting for the event loop to get to it.
    CName->repaint();
}

void UnitPanel::clear()
{
    // Going through showValue also drops the last unit's exception, since 0 sets stored_ back to
    // -1.
    for (TNumEdit* f : {StrEd, ExpEd, EntrEd, FuelEd, AmmoEd, XKoEd, YKoEd}) showValue(f, 0);
    MovCB->setChecked(false);
    UnTypEd->clear();
    TransEd->clear();
    CName->clear();
    CName->setToolTip(QString());
}

UnitValues UnitPanel::values() const
{
    UnitValues v;
    // The cast keeps the low 16 bits, so a coordinate from 0 to 65535 comes through unchanged.
    v.X = quint16(XKoEd->LongValue());
    v.Y = quint16(YKoEd->LongValue());
    v.Strength = StrEd->IntegerValue();
    v.Fuel = FuelEd->IntegerValue();
    v.Entrenchment = EntrEd->IntegerValue();
    v.Ammo = AmmoEd->IntegerValue();
    v.Experience = ExpEd->IntegerValue();
    v.Moved = MovCB->isChecked();
    return v;
}

void UnitPanel::offer(const FieldOffer& o)
{
    // Moved is handled first, as field() has no number field for it; any value but 0 ticks the
    // box.
    if (o.field == FieldId::Moved) {
        MovCB->setChecked(o.value != 0);
        return;
    }
    // Uses setValue and not showStored, so stored_ still belongs to the unit shown: if 30 is
    // offered in place of a stored 45, 45 can still be entered again.
    if (TNumEdit* f = field(o.field)) f->setValue(o.value);
}

void UnitPanel::setClassName(const QString& name)
{
    UnTypEd->setText(name);
}

void UnitPanel::setTransportName(const QString& name)
{
    TransEd->setText(name);
}

} // namespace tarvik
