// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric field driven as a player drives it: focus by Tab, Enter and the
// mouse, typed text, the range warning, the conversion error.

#include "tst_numctrl_fixture.h"

#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <memory>

using namespace tarvik;
using namespace numctrl_test;

// Drives a numeric edit field with simulated keys and clicks and checks what it stores, shows,
// selects and signals. Most tests follow one path: open a window under a given locale, set limits
// and a value, Tab into the field, type, leave, then compare value, text, alignment and focus.
// Three outcomes of leaving are told apart: an accepted number is stored and formatted, one out of
// range holds the focus, and unreadable text lets the focus go but keeps the old value. The
// default locale and the list of shown messages are shared by the whole program, so they are reset
// around each test.
class TestNumCtrl : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    // Qt Test ties a slot to its rows by name: the slot runs once for every row that the slot of
    // the same name with _data adds. Renaming one of a pair without the other leaves QFETCH
    // without its columns.
    void typedTextBecomesValue_data();
    void typedTextBecomesValue();
    void lengthLimitWhileTyping_data();
    void lengthLimitWhileTyping();
    void longerTextStaysOnArrival();
    void outOfRangeIsRefused_data();
    void outOfRangeIsRefused();
    void unreadableTextReportsConversionError_data();
    void unreadableTextReportsConversionError();
    void valueSetAfterConversionErrorIsShownAsUsual();
    void realBoxesDoNotDisturbTheFocus_data();
    void realBoxesDoNotDisturbTheFocus();
    void arrivalShowsPlainNumber_data();
    void arrivalShowsPlainNumber();
    void mouseArrivalKeepsTheClickPosition();
    void percentageLimitsApplyToTheTypedNumber_data();
    void percentageLimitsApplyToTheTypedNumber();
    void escapePutsBackTheValue_data();
    void escapePutsBackTheValue();
    void escapeWithNothingTypedCancelsTheDialog();

private:
    std::unique_ptr<FieldWindow> openWindow(const QString& locale);
};

void TestNumCtrl::initTestCase() { tarvik::test::scriptDialogs(); }

// Runs before every row, not just every test. The tests compare the total number of messages
// shown, so one left over from an earlier row would make the next fail.
void TestNumCtrl::init() { MessageBox::clearShown(); }

// A German row changes the default locale of the whole process. Putting English back here also
// covers the dialog test, which sets no locale of its own.
void TestNumCtrl::cleanup() { QLocale::setDefault(localeNamed(QStringLiteral("en"))); }

// Opens the window for a test, or returns null if it could not be activated. Callers must check
// the result with QVERIFY, since focus tests mean nothing in an inactive window. The caller owns
// the window, which goes away at the end of the row.
std::unique_ptr<FieldWindow> TestNumCtrl::openWindow(const QString& locale)
{
    // The locale is set before the window is built, because a Qt widget takes up the default
    // locale when it is constructed.
    QLocale::setDefault(localeNamed(locale));
    auto w = std::make_unique<FieldWindow>();
    if (!w->showAndActivate()) return nullptr;
    return w;
}

void TestNumCtrl::typedTextBecomesValue_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");

    QTest::newRow("trailing minus") << "en" << "12-" << "tab" << -12.0 << "-12";
    QTest::newRow("thousands separator vanishes") << "en" << "1,234" << "enter" << 1234.0 << "1,234";
    QTest::newRow("letters vanish") << "en" << "1a2" << "mouse" << 12.0 << "12";
    QTest::newRow("empty is zero") << "en" << "" << "tab" << 0.0 << "0";
    // The stored value keeps its fraction while the text is rounded for display. A half goes to
    // the even neighbour: 2.5 shows as 2 here, and 3,5 shows as 4 in the German row below.
    QTest::newRow("fraction kept, shown rounded") << "en" << "2.5" << "enter" << 2.5 << "2";
    // A minus counts as a sign at the end of the text, as in 12-, but here it stands between
    // digits and is dropped along with the blank, so 3 -4 reads as 34.
    QTest::newRow("blanks and sign inside") << "en" << "3 -4" << "tab" << 34.0 << "34";
    QTest::newRow("thousands") << "en" << "65535" << "tab" << 65535.0 << "65,535";
    QTest::newRow("de trailing minus") << "de" << "12-" << "enter" << -12.0 << "-12";
    // The point groups thousands in German, so 1.234 is the whole number 1234. Under the English
    // locale the same keys would mean a fraction.
    QTest::newRow("de thousands separator vanishes") << "de" << "1.234" << "tab" << 1234.0 << "1.234";
    QTest::newRow("de fraction") << "de" << "3,5" << "mouse" << 3.5 << "4";
    QTest::newRow("de thousands") << "de" << "65535" << "enter" << 65535.0 << "65.535";
}

void TestNumCtrl::typedTextBecomesValue()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, leave);
    QFETCH(double, value);
    QFETCH(QString, shown);

    auto w = openWindow(locale);
    QVERIFY(w);
    // Wide limits keep the range check out of this test; rows such as 65535 and -12 must be
    // accepted.
    w->field->setMin(-100000);
    w->field->setMax(100000);
    w->tabIntoField();
    QVERIFY(w->field->hasFocus());
    QCOMPARE(w->field->selectedText(), w->field->text()); // arrival by Tab selects all
    QCOMPARE(w->field->TextAlignment(), taLeftJustify);

    Spies spies(w->field);
    Spies nextSpies(w->next);
    QSignalSpy returnPressed(w->field, &QLineEdit::returnPressed);
    // No row expects -1, so a handler that never ran shows up as a wrong value.
    double valueAtExit = -1;
    QString textAtExit;
    connect(w->field, &TNumEdit::OnExit, w.get(), [&] {
        valueAtExit = double(w->field->Value());
        textAtExit = w->field->text();
    });
    w->field->setSelection(0, w->field->text().size());
    typeKeys(w->field, typed);
    // An empty row sends no keys, so the selected old text has to be deleted by hand. Otherwise
    // the row would only test leaving the field unchanged.
    if (typed.isEmpty()) QTest::keyClick(w->field, Qt::Key_Delete);
    QCOMPARE(w->field->Value(), 0.0L); // not updated while typing
    leaveBy(*w, leave);

    QVERIFY(w->next->hasFocus());
    // The cast matches the type of the column. QCOMPARE allows doubles a tiny relative difference,
    // so fractions need not agree to the last bit.
    QCOMPARE(double(w->field->Value()), value);
    QCOMPARE(w->field->text(), shown);
    QCOMPARE(w->field->TextAlignment(), taRightJustify);
    QCOMPARE(spies.exit.count(), 1);
    QCOMPARE(valueAtExit, value); // a handler of the exit reads the new value
    QCOMPARE(textAtExit, shown);
    QCOMPARE(nextSpies.enter.count(), 1);
    QCOMPARE(returnPressed.count(), 0); // Enter is not passed on
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestNumCtrl::lengthLimitWhileTyping_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");

    QTest::newRow("three digits") << "en" << 3 << "9999" << "999";
    QTest::newRow("a minus raises the limit") << "en" << 3 << "-9999" << "-999";
    QTest::newRow("trailing minus after the limit") << "en" << 3 << "9999-" << "999-";
    // The first minus lifts the limit from 3 to 4. The second is let in as the third character but
    // adds no room, so the text is full at -9-9 and the last 9 is refused.
    QTest::newRow("a second minus does not") << "en" << 3 << "-9-99" << "-9-9";
    QTest::newRow("the separator raises the limit") << "en" << 3 << "1.2345" << "1.23";
    QTest::newRow("de separator") << "de" << 3 << "1,2345" << "1,23";
    // In German the point is an ordinary character that takes up one of the three places, leaving
    // 1.2. The comma in the row above lifts the limit to 4 instead.
    QTest::newRow("de point is no separator") << "de" << 3 << "1.2345" << "1.2";
    // Here \b is a backspace. Erasing the minus does not take back the room it gave, and a minus
    // typed into text without one gives room again: 3 + 1 + 1 = 5 characters, which is -9999.
    QTest::newRow("minus typed twice raises twice") << "en" << 3 << "-\b-99999" << "-9999";
    QTest::newRow("backspace frees room") << "en" << 3 << "999\b7" << "997";
}

void TestNumCtrl::lengthLimitWhileTyping()
{
    QFETCH(QString, locale);
    QFETCH(int, digits);
    QFETCH(QString, keys);
    QFETCH(QString, text);

    auto w = openWindow(locale);
    QVERIFY(w);
    // Numbers such as 999 would fail the range check and hold the focus, and the second half of
    // the test needs the field to be left.
    w->field->setValidate(false);
    w->field->setDigits(quint16(digits));
    // Read before the focus arrives, because arrival replaces the limit with Digits.
    const quint16 limitBefore = w->field->LengthLimit();
    w->tabIntoField();
    QCOMPARE(int(w->field->LengthLimit()), digits);
    typeKeys(w->field, keys);
    QCOMPARE(w->field->text(), text);

    // Leaving gives back the old limit; coming back starts at Digits again.
    QTest::keyClick(w->field, Qt::Key_Tab);
    QCOMPARE(w->field->LengthLimit(), limitBefore);
    QTest::keyClick(w->next, Qt::Key_Backtab);
    QVERIFY(w->field->hasFocus());
    QCOMPARE(int(w->field->LengthLimit()), digits);
    typeKeys(w->field, QStringLiteral("55555"));
    // Five keys give three fives when Digits is 3. Room won by a minus or separator on the first
    // visit must not carry over to the second.
    QCOMPARE(w->field->text(), QString(digits, u'5'));
}

void TestNumCtrl::longerTextStaysOnArrival()
{
    auto w = openWindow(QStringLiteral("en"));
    QVERIFY(w);
    w->field->setMax(100000);
    w->field->setValue(65535);
    w->field->setDigits(3);
    w->tabIntoField();
    QCOMPARE(w->field->text(), QStringLiteral("65,535")); // longer than Digits, kept
    // Arrival by Tab selected the whole text. Moving the cursor to the end drops the selection;
    // otherwise the 9 would replace the text instead of trying to lengthen it.
    w->field->end(false);
    typeKeys(w->field, QStringLiteral("9"));
    QCOMPARE(w->field->text(), QStringLiteral("65,535")); // but it cannot grow
    typeKeys(w->field, QStringLiteral("\b"));
    QCOMPARE(w->field->text(), QStringLiteral("65,53"));
}

void TestNumCtrl::outOfRangeIsRefused_data()
{
    QTest::addColumn<QString>("leave");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    // The test sets only Min, so the 30 is the Max that the field already has when the window
    // opens. Changing that setup changes these messages.
    const QString upTo30 = QStringLiteral("Value must be between 0 and 30");
    QTest::newRow("above Max by Tab") << "tab" << 0.0 << 10.0 << "40" << upTo30;
    QTest::newRow("above Max by Enter") << "enter" << 0.0 << 10.0 << "40" << upTo30;
    QTest::newRow("above Max by mouse") << "mouse" << 0.0 << 10.0 << "40" << upTo30;
    // Empty text reads as 0, which is below the Min of 5, so the warning comes although nothing
    // was typed.
    QTest::newRow("empty below Min") << "tab" << 5.0 << 10.0 << ""
                                     << QStringLiteral("Value must be between 5 and 30");
    QTest::newRow("fractional limits") << "tab" << 0.25 << 10.0 << "31"
                                       << QStringLiteral("Value must be between 0.25 and 30");
    // The typed text stays as typed: no sign of the old negative value.
    QTest::newRow("negative value before") << "tab" << -10.0 << -5.0 << "40"
                                           << QStringLiteral("Value must be between -10 and 30");
}

void TestNumCtrl::outOfRangeIsRefused()
{
    QFETCH(QString, leave);
    QFETCH(double, min);
    QFETCH(double, before);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    auto w = openWindow(QStringLiteral("en"));
    QVERIFY(w);
    w->field->setMin(min);
    w->field->setValue(before);
    w->tabIntoField();
    typeKeys(w->field, typed);
    if (typed.isEmpty()) QTest::keyClick(w->field, Qt::Key_Delete);

    // The spies are created after arrival and typing, so they count only what the departure
    // causes.
    Spies spies(w->field);
    Spies nextSpies(w->next);
    leaveBy(*w, leave);

    QCOMPARE(MessageBox::shown().size(), 1);
    const ShownMessage box = MessageBox::shown().first();
    QCOMPARE(box.caption, QStringLiteral("Error"));
    QCOMPARE(box.text, message);
    QCOMPARE(box.icon, MsgIcon::Exclamation);
    QCOMPARE(box.buttons, MsgButtons::Ok);

    QVERIFY(w->field->hasFocus());
    QCOMPARE(w->field->text(), typed);
    // The refused text is selected again, so the next keys replace it; the 25 typed below relies
    // on this.
    QCOMPARE(w->field->selectedText(), typed);
    QCOMPARE(double(w->field->Value()), before);
    QCOMPARE(spies.exit.count(), 0);
    QCOMPARE(nextSpies.enter.count(), 0);
    // Both counts for the neighbour must be 0: the focus may not even pass through it and come
    // back, as that would run its handlers for a departure that was refused.
    QCOMPARE(nextSpies.exit.count(), 0);
    QCOMPARE(w->field->TextAlignment(), taLeftJustify);

    // The next accepted departure formats and right-aligns again.
    typeKeys(w->field, QStringLiteral("25"));
    QTest::keyClick(w->field, Qt::Key_Tab);
    QVERIFY(w->next->hasFocus());
    QCOMPARE(w->field->Value(), 25.0L);
    QCOMPARE(w->field->text(), QStringLiteral("25"));
    QCOMPARE(w->field->TextAlignment(), taRightJustify);
    QCOMPARE(spies.exit.count(), 1);
    // Still the one message from the refused attempt; the accepted departure adds none.
    QCOMPARE(MessageBox::shown().size(), 1);
}

void TestNumCtrl::unreadableTextReportsConversionError_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reduced");
    QTest::addColumn<QString>("leave");
    QTest::newRow("two separators") << "en" << "1.2.3" << "1.2.3" << "tab";
    QTest::newRow("lone minus") << "en" << "-" << "-" << "enter";
    QTest::newRow("lone separator") << "en" << "." << "." << "mouse";
    // The x is dropped before the text is converted, so the message names 1.2.3, while the field
    // goes on showing 1.x2.3 as typed.
    QTest::newRow("reduced text named") << "en" << "1.x2.3" << "1.2.3" << "tab";
    QTest::newRow("de two separators") << "de" << "1,2,3" << "1,2,3" << "tab";
}

void TestNumCtrl::unreadableTextReportsConversionError()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(QString, reduced);
    QFETCH(QString, leave);

    auto w = openWindow(locale);
    QVERIFY(w);
    w->field->setValue(10);
    w->tabIntoField();
    typeKeys(w->field, typed);
    Spies spies(w->field);
    leaveBy(*w, leave);

    QCOMPARE(MessageBox::shown().size(), 1);
    const ShownMessage box = MessageBox::shown().first();
    QCOMPARE(box.caption, QString::fromLatin1(kAppCaption));
    QCOMPARE(box.text, QStringLiteral("'%1' is not a valid floating point value").arg(reduced));
    QCOMPARE(w->field->Value(), 10.0L);
    // The focus leaves, yet OnExit is not sent, so a handler that reads the value on exit is not
    // run with the old 10. The signal comes only once readable text has been accepted.
    QCOMPARE(spies.exit.count(), 0);
    QVERIFY(w->next->hasFocus()); // the focus change goes ahead
    QCOMPARE(w->field->text(), typed);
    QCOMPARE(w->field->TextAlignment(), taLeftJustify);

    // Back by mouse, the typed text is still there; a readable number then
    // brings back the showing layout.
    QTest::mouseClick(w->field, Qt::LeftButton, {}, QPoint(6, 6));
    QVERIFY(w->field->hasFocus());
    QCOMPARE(w->field->text(), typed);
    // Arrival by mouse does not select the text, so without this the 7 would be added to the
    // unreadable text.
    w->field->selectAll();
    typeKeys(w->field, QStringLiteral("7"));
    QTest::keyClick(w->field, Qt::Key_Tab);
    QCOMPARE(w->field->Value(), 7.0L);
    QCOMPARE(w->field->text(), QStringLiteral("7"));
    QCOMPARE(w->field->TextAlignment(), taRightJustify);
    QCOMPARE(spies.exit.count(), 1);
}

void TestNumCtrl::valueSetAfterConversionErrorIsShownAsUsual()
{
    auto w = openWindow(QStringLiteral("en"));
    QVERIFY(w);
    w->tabIntoField();
    typeKeys(w->field, QStringLiteral("1.2.3"));
    QTest::keyClick(w->field, Qt::Key_Tab);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(w->field->TextAlignment(), taLeftJustify);

    // The window shows another unit's number in the field.
    w->field->setValue(12);
    QCOMPARE(w->field->text(), QStringLiteral("12"));
    QCOMPARE(w->field->TextAlignment(), taRightJustify);

    // Entering and leaving it again works as for any field.
    QTest::keyClick(w->next, Qt::Key_Backtab);
    QCOMPARE(w->field->TextAlignment(), taLeftJustify);
    QCOMPARE(w->field->selectedText(), QStringLiteral("12"));
    QTest::keyClick(w->field, Qt::Key_Tab);
    QCOMPARE(w->field->Value(), 12.0L);
    QCOMPARE(w->field->TextAlignment(), taRightJustify);
}

void TestNumCtrl::realBoxesDoNotDisturbTheFocus_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<bool>("focusBack");
    // The last column says where the focus must end up: a range warning brings it back to the
    // field, a conversion error lets it move on to the next one.
    QTest::newRow("range warning") << "40" << "Error" << true;
    QTest::newRow("conversion error") << "1.2.3" << QString::fromLatin1(kAppCaption) << false;
}

void TestNumCtrl::realBoxesDoNotDisturbTheFocus()
{
    QFETCH(QString, typed);
    QFETCH(QString, caption);
    QFETCH(bool, focusBack);

    auto w = openWindow(QStringLiteral("en"));
    QVERIFY(w);
    w->field->setValue(10);
    w->tabIntoField();
    typeKeys(w->field, typed);
    Spies spies(w->field);
    Spies nextSpies(w->next);

    // A real modal box this time, closed by its OK button when it shows.
    int boxes = 0;
    QString shownCaption;
    QTimer closer;
    // Repeats rather than firing once, because it is not known when the box appears. A second box
    // would be closed and counted as well, so the test would fail on the count instead of hanging.
    closer.setInterval(20);
    connect(&closer, &QTimer::timeout, [&] {
        // Ticks before the box opens or after it closes find no active message box and do nothing.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ++boxes;
            shownCaption = box->windowTitle();
            box->button(QMessageBox::Ok)->click();
        }
    });
    closer.start();
    MessageBox::setScripted(false);
    // This call does not return until the box is closed: the box runs its own event loop inside
    // it, and the timer fires there. Real boxes are therefore needed for this one line only, and
    // scripted ones come back before any check can end the test early.
    QTest::keyClick(w->field, Qt::Key_Tab);
    MessageBox::setScripted(true);

    // Without a window manager nobody gives the window back its activation.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    TNumEdit* const focusHere = focusBack ? w->field : w->next;
    QTRY_VERIFY(focusHere->hasFocus());
    // The focus is checked again after this wait, since an activation event that arrives late
    // could still move it.
    QTest::qWait(100); // let late activation events arrive
    closer.stop();
    QCOMPARE(boxes, 1);
    QCOMPARE(shownCaption, caption);
    QVERIFY(focusHere->hasFocus());
    QCOMPARE(w->field->text(), typed);
    QCOMPARE(w->field->Value(), 10.0L);
    QCOMPARE(spies.exit.count(), 0);
    // After a conversion error the neighbour is entered exactly once, although the box took the
    // activation away in between. After a range warning it is never entered.
    QCOMPARE(nextSpies.enter.count(), focusBack ? 0 : 1);
    QCOMPARE(nextSpies.exit.count(), 0);

    // The field works on as usual.
    if (!focusBack) QTest::keyClick(w->next, Qt::Key_Backtab);
    QVERIFY(w->field->hasFocus());
    w->field->selectAll();
    typeKeys(w->field, QStringLiteral("20"));
    QTest::keyClick(w->field, Qt::Key_Tab);
    QVERIFY(w->next->hasFocus());
    QCOMPARE(w->field->Value(), 20.0L);
    QCOMPARE(w->field->TextAlignment(), taRightJustify);
}

void TestNumCtrl::arrivalShowsPlainNumber_data()
{
    QTest::addColumn<QString>("locale");
    // The numeric type travels as an int and is cast back in the test, so the enum need not be
    // known to Qt's meta type system.
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("plain");
    QTest::newRow("negative, one sign") << "en" << int(ntGeneral) << -1234.0 << "-1,234" << "-1,234";
    QTest::newRow("de negative") << "de" << int(ntGeneral) << -1234.0 << "-1.234" << "-1.234";
    QTest::newRow("plain already") << "en" << int(ntGeneral) << 30.0 << "30" << "30";
    // The value is stored as a fraction but edited as a percentage: 0.5 is shown as 50.00%, and
    // arrival takes off only the percent sign.
    QTest::newRow("percentage") << "en" << int(ntPercentage) << 0.5 << "50.00%" << "50.00";
    QTest::newRow("de percentage") << "de" << int(ntPercentage) << 0.5 << "50,00%" << "50,00";
    // Parentheses stand for the minus when the amount is shown. Arrival has to turn them back into
    // a sign, or the text would lose it while being edited.
    QTest::newRow("currency in parentheses") << "en" << int(ntCurrency) << -5.0 << "($5.00)"
                                             << "-5.00";
    QTest::newRow("currency") << "en" << int(ntCurrency) << 1234.5 << "$1,234.50" << "1,234.50";
}

void TestNumCtrl::arrivalShowsPlainNumber()
{
    QFETCH(QString, locale);
    QFETCH(int, type);
    QFETCH(double, value);
    QFETCH(QString, shown);
    QFETCH(QString, plain);

    auto w = openWindow(locale);
    QVERIFY(w);
    TNumEdit* f = w->field;
    // Values such as -1234 and 1234.5 lie outside the field's usual limits, and this test is about
    // the text only.
    f->setValidate(false);
    f->setDecimals(2);
    f->setDigits(12);
    f->setNumericType(TNumericType(type));
    f->setValue(value);
    QCOMPARE(f->text(), shown);

    Spies spies(f);
    w->tabIntoField();
    QCOMPARE(f->text(), plain);
    QCOMPARE(spies.enter.count(), 1);
    QCOMPARE(spies.change.count(), shown == plain ? 0 : 1); // never for an identical text

    // Leaving without a change brings back the same value and text.
    QTest::keyClick(f, Qt::Key_Tab);
    QCOMPARE(double(f->Value()), value);
    QCOMPARE(f->text(), shown);
    QCOMPARE(spies.exit.count(), 1);
}

void TestNumCtrl::mouseArrivalKeepsTheClickPosition()
{
    auto w = openWindow(QStringLiteral("en"));
    QVERIFY(w);
    w->field->setValue(25);
    w->first->setFocus();
    // The click lands 4 pixels inside the right edge, behind the last digit, so the 1 goes after
    // 25 and gives 251. Had arrival selected the text, only 1 would be left.
    QTest::mouseClick(w->field, Qt::LeftButton, {}, QPoint(w->field->width() - 4, 8));
    QVERIFY(w->field->hasFocus());
    QVERIFY(!w->field->hasSelectedText()); // not selected when the mouse brought the focus
    typeKeys(w->field, QStringLiteral("1"));
    QCOMPARE(w->field->text(), QStringLiteral("251"));
}

void TestNumCtrl::percentageLimitsApplyToTheTypedNumber_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("inside") << "50" << true << 0.5 << "50.0%";
    QTest::newRow("fraction typed") << "12.5" << true << 0.125 << "12.5%";
    // The typed 150 is compared with Max 100 and refused, so the value stays 0.25. Comparing the
    // fraction 1.5 instead would let it through.
    QTest::newRow("above") << "150" << false << 0.25 << "150";
}

void TestNumCtrl::percentageLimitsApplyToTheTypedNumber()
{
    QFETCH(QString, typed);
    QFETCH(bool, accepted);
    QFETCH(double, value);
    QFETCH(QString, shown);

    auto w = openWindow(QStringLiteral("en"));
    QVERIFY(w);
    TNumEdit* f = w->field;
    f->setNumericType(ntPercentage);
    f->setDecimals(1);
    f->setMax(100);
    f->setValue(0.25); // an assignment compares the fraction
    QCOMPARE(f->text(), QStringLiteral("25.0%"));
    w->tabIntoField();
    QCOMPARE(f->text(), QStringLiteral("25.0"));
    typeKeys(f, typed);
    QTest::keyClick(f, Qt::Key_Tab);
    QCOMPARE(MessageBox::shown().size(), accepted ? 0 : 1);
    QCOMPARE(w->next->hasFocus(), accepted);
    QCOMPARE(double(f->Value()), value);
    QCOMPARE(f->text(), shown);
}

// Escape while editing puts back the text of the value the field had when
// the focus came in, also after a refused departure; the field keeps the
// focus with the text selected, and leaving it keeps that value.
void TestNumCtrl::escapePutsBackTheValue_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("refusedFirst");
    QTest::addColumn<QString>("plain");
    QTest::newRow("typed") << "en" << "25" << false << "1,234";
    // With Digits at 4, the minus and the point lift the limit to 6. The test then expects 4 again
    // after Escape, so the extra room must go together with the text.
    QTest::newRow("sign and point raise the limit") << "en" << "-1.5" << false << "1,234";
    // Only four of the five nines fit into Digits, and 9999 is still above the Max of 5000, so the
    // departure is refused.
    QTest::newRow("after a refused departure") << "en" << "99999" << true << "1,234";
    QTest::newRow("german separators") << "de" << "7" << false << "1.234";
}

void TestNumCtrl::escapePutsBackTheValue()
{
    QFETCH(QString, locale);
    QFETCH(QString, typed);
    QFETCH(bool, refusedFirst);
    QFETCH(QString, plain);
    auto w = openWindow(locale);
    QVERIFY(w);
    TNumEdit* f = w->field;
    f->setMax(5000);
    f->setDigits(4);
    f->setValue(1234);
    w->tabIntoField();
    QCOMPARE(f->text(), plain);
    typeKeys(f, typed);
    if (refusedFirst) {
        QTest::keyClick(f, Qt::Key_Tab);
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(f->hasFocus());
    }
    // Makes sure there is something to put back; otherwise the checks after Escape would pass
    // without proving anything.
    QVERIFY(f->text() != plain);
    // Created after the refused departure, so the single exit counted at the end belongs to the
    // departure that follows Escape.
    Spies spies(f);
    QTest::keyClick(f, Qt::Key_Escape);
    QCOMPARE(f->text(), plain);
    QVERIFY(f->hasFocus());
    QCOMPARE(f->selectedText(), plain);
    QCOMPARE(f->LengthLimit(), quint16(4));
    QCOMPARE(spies.exit.size(), 0);
    QCOMPARE(double(f->Value()), 1234.0);
    QTest::keyClick(f, Qt::Key_Tab);
    QVERIFY(w->next->hasFocus());
    QCOMPARE(double(f->Value()), 1234.0);
    QCOMPARE(spies.exit.size(), 1);
    QCOMPARE(MessageBox::shown().size(), refusedFirst ? 1 : 0);
}

// In a dialog, the first Escape puts the value back and the dialog stays;
// an Escape with nothing to put back cancels the dialog as usual.
void TestNumCtrl::escapeWithNothingTypedCancelsTheDialog()
{
    QDialog dialog;
    auto* before = new QPushButton(QStringLiteral("x"), &dialog);
    auto* f = new TNumEdit(&dialog);
    f->move(10, 40);
    configureLikeTheWindows(f);
    f->setValue(12);
    bool stayedOpen = false;
    QString textAfterFirst;
    // exec() blocks until the dialog closes, so the steps are queued beforehand and run inside its
    // event loop. What they find is kept in locals and compared after exec() returns.
    QTimer::singleShot(0, &dialog, [&] {
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The button was created before the field and so comes first in the tab order. Tab from it
        // reaches the field and selects the 12, which the 7 then replaces.
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(f->hasFocus());
        QTest::keyClicks(f, QStringLiteral("7"));
        QTest::keyClick(f, Qt::Key_Escape);
        textAfterFirst = f->text();
        stayedOpen = dialog.isVisible();
        QTest::keyClick(f, Qt::Key_Escape);
        // If the second Escape did not close the dialog, exec() would never return. Closing it
        // with 99, which is not Rejected, turns that into a failed comparison.
        if (dialog.isVisible()) dialog.done(99);
    });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QVERIFY(stayedOpen);
    QCOMPARE(textAfterFirst, QStringLiteral("12"));
    QCOMPARE(double(f->Value()), 12.0);
}

// Widgets need a full QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestNumCtrl)
#include "tst_numctrl.moc"
