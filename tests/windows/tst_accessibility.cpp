// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader gets from the editor: the accessible names, roles and
// states of the main window's controls, of Find Unit and of the setup dialog,
// read through Qt's accessibility interfaces on a made-up saved game.

#include "support/MainWindowFixture.h"

#include "views/FindDialog.h"
#include "windows/BrowseForm.h"
#include "windows/InfoForm.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QSignalSpy>

using namespace tarvik;
using namespace tarvik::test;

namespace {

QAccessibleInterface* of(QObject* o)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    if (!i) QTest::qFail("no accessible interface", __FILE__, __LINE__);
    return i;
}

QString nameOf(QObject* o)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(QAccessible::Name) : QStringLiteral("<none>");
}

// The names of a list's entries as a screen reader reads them.
QStringList entryNames(QObject* list)
{
    QStringList out;
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(list);
    if (!i) return out;
    for (int c = 0; c < i->childCount(); ++c)
        if (QAccessibleInterface* child = i->child(c); child && child->role() == QAccessible::ListItem)
            out << child->text(QAccessible::Name);
    return out;
}

} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
private slots:
    void init() { scriptDialogs(); }
    void fieldsAreNamedByTheirLabels_data();
    void fieldsAreNamedByTheirLabels();
    void sideListsSayWhichUnitIsDead();
    void toolbarButtonsArePushButtons();
    void findAndSetupFieldsAreNamed();
    void splashTextHasNoCarriageReturn();
    void focusShowsOnTheSelectedEntry();
};

void TestAccessibility::fieldsAreNamedByTheirLabels_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("strength") << "StrEd" << "Strength" << false;
    QTest::newRow("experience") << "ExpEd" << "Experience" << false;
    QTest::newRow("entrenchment") << "EntrEd" << "Entrench." << false;
    QTest::newRow("fuel") << "FuelEd" << "Fuel" << false;
    QTest::newRow("ammo") << "AmmoEd" << "Ammo" << false;
    QTest::newRow("x") << "XKoEd" << "X-Coord." << false;
    QTest::newRow("y") << "YKoEd" << "Y-Coord." << false;
    QTest::newRow("allied prestige") << "AllPrestEd" << "Allied prestige" << false;
    QTest::newRow("axis prestige") << "AxPrestEd" << "Axis prestige" << false;
    QTest::newRow("class") << "UnTypEd" << "Class of Unit" << true;
    QTest::newRow("transport") << "TransEd" << "Transport" << true;
}

void TestAccessibility::fieldsAreNamedByTheirLabels()
{
    QFETCH(QString, field);
    QFETCH(QString, name);
    QFETCH(bool, readOnly);
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    auto w = showWindow();
    openByButton(*w, home.writeGame(QStringLiteral("SAVE01.SAV"), standardGame()));
    auto* edit = w->form.findChild<QLineEdit*>(field);
    QVERIFY(edit);
    QAccessibleInterface* i = of(edit);
    QVERIFY(i);
    QCOMPARE(i->text(QAccessible::Name), name);
    QCOMPARE(i->role(), QAccessible::EditableText);
    QCOMPARE(bool(i->state().readOnly), readOnly);
    // A read-only box is not read as editable as well.
    QCOMPARE(bool(i->state().editable), !readOnly);
    if (!readOnly) {
        // The description gives the field's whole range beside its hint.
        auto* number = qobject_cast<TNumEdit*>(edit);
        QVERIFY(number);
        QVERIFY2(i->text(QAccessible::Description).contains(QString::number(qint64(number->Max()))),
                 qPrintable(i->text(QAccessible::Description)));
    }
    // The value a screen reader reads is the one shown.
    QCOMPARE(i->text(QAccessible::Value), edit->text());
}

void TestAccessibility::sideListsSayWhichUnitIsDead()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    auto w = showWindow();
    openByButton(*w, home.writeGame(QStringLiteral("SAVE01.SAV"), standardGame()));
    auto* allied = w->form.findChild<SideList*>(QStringLiteral("AlliedLB"));
    auto* axis = w->form.findChild<SideList*>(QStringLiteral("AxisLB"));
    QCOMPARE(nameOf(allied), QStringLiteral("Allied units"));
    QCOMPARE(nameOf(axis), QStringLiteral("Axis units"));
    QCOMPARE(of(axis)->role(), QAccessible::List);
    const QStringList axisEntries = entryNames(axis);
    QVERIFY2(axisEntries.contains(QStringLiteral("Dead Axis, dead")), qPrintable(axisEntries.join(QLatin1Char('|'))));
    QVERIFY(axisEntries.contains(QStringLiteral("Panzer Lehr")));
    QVERIFY(entryNames(allied).contains(QStringLiteral("Rangers")));
}

void TestAccessibility::toolbarButtonsArePushButtons()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    auto w = showWindow();
    QAccessibleInterface* i = of(w->OpenBtn);
    QVERIFY(i);
    QCOMPARE(i->role(), QAccessible::Button);
    QCOMPARE(i->text(QAccessible::Name), QStringLiteral("Open file"));
    QAccessibleActionInterface* action = i->actionInterface();
    QVERIFY(action);
    QVERIFY(action->actionNames().contains(QAccessibleActionInterface::pressAction()));
    QSignalSpy clicked(w->OpenBtn, &TWin95SpeedButton::OnClick);
    // The press comes after the call has returned, so that a screen reader
    // is not kept waiting by a dialog the command opens.
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(clicked.count(), 0);
    QTRY_COMPARE(clicked.count(), 1);
    // A button that is off cannot be pressed and says so.
    auto* save = w->form.findChild<TWin95SpeedButton*>(QStringLiteral("SaveBtn"));
    QVERIFY(of(save)->state().disabled);
    QSignalSpy saveClicked(save, &TWin95SpeedButton::OnClick);
    of(save)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QTest::qWait(50);
    QCOMPARE(saveClicked.count(), 0);
}

void TestAccessibility::findAndSetupFieldsAreNamed()
{
    FindDialog find({{QStringLiteral("Axis"), 4, QStringLiteral("Heron Patrol"), 0, QStringLiteral("Tiger I")}});
    QCOMPARE(nameOf(find.FindText), QStringLiteral("Find unit"));
    QCOMPARE(nameOf(find.Found), QStringLiteral("Units found"));
    TBrowseForm setup;
    QCOMPARE(nameOf(setup.findChild<QLineEdit*>(QStringLiteral("Edit1"))), QStringLiteral("Location of Panzequp.eqp"));
}

void TestAccessibility::splashTextHasNoCarriageReturn()
{
    TInfoForm form;
    form.ShowInfo(QStringLiteral("Title"), QStringLiteral("first line\rsecond line"), 1);
    const QString name = nameOf(form.FileLabel);
    QVERIFY2(!name.contains(QLatin1Char('\r')), qPrintable(name));
    QVERIFY(name.contains(QLatin1String("first line")) && name.contains(QLatin1String("second line")));
    QCOMPARE(nameOf(&form), QStringLiteral("Title"));
}

// The keyboard user sees which list has the focus even where its current
// entry is drawn selected: the focus frame stands out from the selection.
void TestAccessibility::focusShowsOnTheSelectedEntry()
{
    Home home;
    home.writeSettings(Home::firstRunValues(true));
    auto w = showWindow();
    openByButton(*w, home.writeGame(QStringLiteral("SAVE01.SAV"), standardGame()));
    SideList* list = w->AlliedLB;
    list->setFocus();
    QTRY_VERIFY(list->hasFocus());
    list->setCurrentRow(0);
    QVERIFY(list->item(0)->isSelected());
    const QRect r = list->visualItemRect(list->item(0));
    const QImage shot = list->viewport()->grab().toImage();
    const qreal dpr = shot.devicePixelRatio();
    const QColor frame = list->palette().color(QPalette::Active, QPalette::HighlightedText);
    int framePixels = 0;
    for (int x = r.left() + 20; x < r.right() - 4; ++x)
        if (shot.pixelColor(int(x * dpr), int(r.bottom() * dpr)) == frame) ++framePixels;
    QVERIFY2(framePixels > 10, qPrintable(QString::number(framePixels)));
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
