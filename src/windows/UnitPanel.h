// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fields of the main window that show and take the values of the
// current unit: StrEd, ExpEd, EntrEd, FuelEd, AmmoEd, XKoEd, YKoEd with their
// labels, the check box MovCB, the name label CName and the read-only class
// and transport names UnTypEd and TransEd. It places them on the window's
// client area at their fixed positions and knows each field's limits (from
// the unit field table); the editing rules stay with the edit document.

#include "controls/NumCtrl.h"
#include "model/EditDocument.h"
#include "model/UnitFields.h"

#include <QObject>
#include <QString>

class QCheckBox;
class QLabel;
class QLineEdit;
class QWidget;

namespace tarvik {

// A numeric field of a unit value. It takes what lies within its own limits,
// and also, for the unit being shown, the value stored in the unit's record
// when that lies above them: such a unit shows its value and keeps it when
// the field is left untouched, while a value typed in must lie within the
// field's range (the warning names that range).
class UnitNumberField : public TNumEdit {
    Q_OBJECT
public:
    explicit UnitNumberField(QWidget* parent = nullptr);
    // Shows a stored value, which may lie above the field's limits.
    void showStored(int value);
    bool CheckRange(long double x) override;

private:
    long double stored_ = -1; // a stored value above the limits, or -1
};

class UnitPanel : public QObject {
    Q_OBJECT
public:
    // Creates the controls as children of `client`.
    explicit UnitPanel(QWidget* client);

    // The numeric field of a value; nullptr for class, transport, movement
    // and moved.
    TNumEdit* field(FieldId id) const;
    QCheckBox* movedBox() const { return MovCB; }
    // The fields in the order of the Tab path.
    QList<QWidget*> tabOrder() const;

    // Shows a unit: its values, its name, its class and transport names.
    // A stored value above a field's usual limit is shown as it is (the
    // field's limit follows it for this unit) without a warning.
    void show(const TroupRecord& unit, const QString& name, const QString& className,
              const QString& transportName);
    // Empties every field (no unit).
    void clear();
    // What the fields hold now.
    UnitValues values() const;
    // Offers a value to its field as the code's assignment does: a value
    // outside the field's limits is refused with the field's range warning.
    void offer(const FieldOffer& offer);
    void setClassName(const QString& name);
    void setTransportName(const QString& name);

    QLabel* CName = nullptr;
    QLabel* Label1 = nullptr;
    TNumEdit* StrEd = nullptr;
    QLabel* Label2 = nullptr;
    TNumEdit* ExpEd = nullptr;
    QLabel* Label3 = nullptr;
    TNumEdit* EntrEd = nullptr;
    QLabel* Label4 = nullptr;
    TNumEdit* FuelEd = nullptr;
    QLabel* Label9 = nullptr;
    TNumEdit* AmmoEd = nullptr;
    QLabel* Label5 = nullptr;
    TNumEdit* XKoEd = nullptr;
    QLabel* Label6 = nullptr;
    TNumEdit* YKoEd = nullptr;
    QCheckBox* MovCB = nullptr;
    QLabel* Label7 = nullptr;
    QLineEdit* UnTypEd = nullptr;
    QLabel* Label8 = nullptr;
    QLineEdit* TransEd = nullptr;

signals:
    // The focus left the strength field.
    void strengthLeft();

private:
    void showValue(TNumEdit* field, int value);
};

// Sets up a numeric field of the main window: whole numbers from 0 to `max`
// shown with the mask "#,##0", `digits` places, the hint as tooltip.
void SetupNumberField(TNumEdit* field, int max, int digits, const QString& hint);

// A label at a fixed place, sized to its text.
QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y);

// Sets a widget's text colour.
void SetTextColour(QWidget* w, const QColor& colour);

} // namespace tarvik
