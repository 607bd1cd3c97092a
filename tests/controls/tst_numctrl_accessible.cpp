// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric field as a screen reader gets it: its value and range through
// the value interface, a value set through it taken as a typed one, and the
// boxes of its characters where the field draws them; the name box as
// read-only text.

#include "tst_numctrl_fixture.h"

#include "controls/NameBox.h"

#include <QAccessible>
#include <QAccessibleInterface>

using namespace tarvik;
using namespace numctrl_test;

// Drives a real field in an activated window through the interfaces Qt hands to assistive
// programs, and checks each answer against the field itself. One test reads value, range, role and
// text; one sets values through the value interface and watches Value, the text, OnExit and the
// message list; one compares the reported character boxes with the pixels the widget paints. The
// data functions name a state or a kind of field, and the test bodies turn that name into setup
// steps.
class TestNumCtrlAccessible : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { tarvik::test::scriptDialogs(); }
    void init() { MessageBox::clearShown(); }

    void valueAndRangeAreRead();
    void valueIsSetAsIfTyped_data();
    void valueIsSetAsIfTyped();
    void characterBoxesAreWhereTheTextIsDrawn_data();
    void characterBoxesAreWhereTheTextIsDrawn();
};

void TestNumCtrlAccessible::valueAndRangeAreRead()
{
    FieldWindow w;
    QVERIFY(w.showAndActivate());
    // The fixture leaves Max at 30 with the range test on, so the limit has to rise before 234 is
    // assigned; otherwise the assignment would be refused.
    w.field->setMax(599);
    w.field->setValue(1234 - 1000);
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(w.field);
    QVERIFY(i);
    QCOMPARE(i->role(), QAccessible::EditableText);
    QVERIFY(i->state().editable && !i->state().readOnly);
    QAccessibleValueInterface* v = i->valueInterface();
    QVERIFY(v);
    QCOMPARE(v->currentValue().toDouble(), 234.0);
    QCOMPARE(v->minimumValue().toDouble(), 0.0);
    QCOMPARE(v->maximumValue().toDouble(), 599.0);
    QCOMPARE(v->minimumStepSize().toDouble(), 1.0);
    QAccessibleTextInterface* t = i->textInterface();
    QVERIFY(t);
    QCOMPARE(t->text(0, t->characterCount()), QStringLiteral("234"));
    QCOMPARE(i->text(QAccessible::Value), QStringLiteral("234"));
    // A read-only field says so and is not editable.
    w.field->setReadOnly(true);
    QVERIFY(i->state().readOnly && !i->state().editable);
}

// Each row starts from Value 5 in a field limited to 0..30. An accepted number counts as one
// departure even without the focus: 17 gives Value 17, text "17" and one OnExit. A refused one,
// such as 31 or any number given to a disabled field, leaves 5 and sends no OnExit.
void TestNumCtrlAccessible::valueIsSetAsIfTyped_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<double>("given");
    QTest::addColumn<double>("value");  // Value afterwards
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("exits");
    QTest::newRow("in range") << "idle" << 17.0 << 17.0 << "17" << 1;
    QTest::newRow("the largest") << "idle" << 30.0 << 30.0 << "30" << 1;
    QTest::newRow("above the largest") << "idle" << 31.0 << 5.0 << "5" << 0;
    QTest::newRow("below the smallest") << "idle" << -1.0 << 5.0 << "5" << 0;
    QTest::newRow("disabled") << "disabled" << 17.0 << 5.0 << "5" << 0;
    QTest::newRow("read-only") << "readonly" << 17.0 << 5.0 << "5" << 0;
    // In the field being typed in, the number replaces the typing; leaving
    // the field takes it.
    QTest::newRow("while typing") << "focused" << 17.0 << 17.0 << "17" << 1;
}

void TestNumCtrlAccessible::valueIsSetAsIfTyped()
{
    QFETCH(QString, state);
    QFETCH(double, given);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(int, exits);
    FieldWindow w;
    QVERIFY(w.showAndActivate());
    w.field->setValue(5);
    if (state == u"disabled") w.field->setEnabled(false);
    if (state == u"readonly") w.field->setReadOnly(true);
    if (state == u"focused") {
        w.tabIntoField();
        QVERIFY(w.field->hasFocus());
        // The 9 puts unfinished typing in the field, so the check for "17" below shows that the
        // number replaces the typing and is not added to it.
        typeKeys(w.field, QStringLiteral("9"));
    }
    // The spies are attached after the setup, so its assignments and focus changes are not
    // counted.
    Spies spies(w.field);
    QAccessibleValueInterface* v = QAccessible::queryAccessibleInterface(w.field)->valueInterface();
    QVERIFY(v);
    v->setCurrentValue(given);
    if (state == u"focused") {
        QCOMPARE(w.field->text(), shown);
        QCOMPARE(w.field->Value(), 5.0L);  // not yet: the departure takes it
        QCOMPARE(spies.exit.count(), 0);
        QTest::keyClick(w.field, Qt::Key_Tab);
        QVERIFY(w.next->hasFocus());
    }
    QCOMPARE(double(w.field->Value()), value);
    QCOMPARE(w.field->text(), shown);
    QCOMPARE(spies.exit.count(), exits);
    QCOMPARE(v->currentValue().toDouble(), value);
    // A refused number shows no box: a screen reader's call must return.
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestNumCtrlAccessible::characterBoxesAreWhereTheTextIsDrawn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("number shown right-aligned") << "number";
    QTest::newRow("number while typing, left-aligned") << "typing";
    QTest::newRow("name box") << "name";
}

void TestNumCtrlAccessible::characterBoxesAreWhereTheTextIsDrawn()
{
    QFETCH(QString, kind);
    FieldWindow w;
    QVERIFY(w.showAndActivate());
    // Both the limit and the width are set for five digits: 12345 would be refused under the
    // fixture's Max of 30.
    w.field->setMax(100000);
    w.field->setValue(12345);
    w.field->resize(120, w.field->height());
    auto* box = new TNameBox(&w);
    box->setGeometry(10, 80, 150, 20);
    box->setText(QStringLiteral("Marsh Rifles"));
    box->show();
    QLineEdit* shown = kind == u"name" ? static_cast<QLineEdit*>(box) : w.field;
    if (kind == u"typing") {
        w.tabIntoField();
        QVERIFY(w.field->hasFocus());
    }
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(shown);
    QAccessibleTextInterface* t = i->textInterface();
    QVERIFY(t);
    if (kind == u"name") {
        QVERIFY(i->state().readOnly && !i->state().editable);
        QVERIFY(!i->editableTextInterface());
        QVERIFY(!i->valueInterface());
    }
    const int count = t->characterCount();
    // The shortest text expected here is "12345"; fewer characters would mean that the interface
    // reads something other than the text on show.
    QVERIFY(count >= 5);
    // The text's ink, found in a picture of the field, spans the boxes.
    const QImage shot = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QColor base = shown->palette().color(QPalette::Base);
    // Both start at impossible ends, so the first dark pixel sets both, and an inkRight still at
    // -1 means that nothing was found.
    int inkLeft = shot.width(), inkRight = -1;
    const qreal dpr = shot.devicePixelRatio();
    // Four logical pixels are skipped on each side to keep the frame out of the search. The loops
    // run over device pixels, so the margin is multiplied by the ratio and the columns found are
    // divided by it again.
    for (int y = int(4 * dpr); y < shot.height() - int(4 * dpr); ++y)
        for (int x = int(4 * dpr); x < shot.width() - int(4 * dpr); ++x)
            if (qGray(shot.pixel(x, y)) < qGray(base.rgb()) - 100) {
                inkLeft = std::min(inkLeft, int(x / dpr));
                inkRight = std::max(inkRight, int(x / dpr));
            }
    QVERIFY2(inkRight >= 0, "no text drawn");
    // characterRect answers in screen coordinates, while the ink was measured from the field's own
    // corner.
    const QPoint origin = shown->mapToGlobal(QPoint(0, 0));
    const QRect first = t->characterRect(0).translated(-origin);
    const QRect last = t->characterRect(count - 1).translated(-origin);
    // Two pixels of slack are left because a character's ink need not fill its box to the edge.
    QVERIFY2(std::abs(first.left() - inkLeft) <= 2, qPrintable(QStringLiteral("%1 vs ink %2").arg(first.left()).arg(inkLeft)));
    QVERIFY2(std::abs(last.right() - inkRight) <= 2, qPrintable(QStringLiteral("%1 vs ink %2").arg(last.right()).arg(inkRight)));
    // A point in a character's box gives that character.
    for (int c = 0; c < count; ++c)
        QCOMPARE(t->offsetAtPoint(t->characterRect(c).center()), c);
}

QTEST_MAIN(TestNumCtrlAccessible)
#include "tst_numctrl_accessible.moc"
