// SPDX-License-Identifier: GPL-3.0-or-later
// The numeric field as code uses it: assignments, the readers, the masks,
// the formatted text, and how the field paints itself without the focus.

#include "tst_numctrl_fixture.h"
#include "support/Screenshots.h"

#include <QImage>

#include <memory>

using namespace tarvik;
using namespace numctrl_test;

namespace {
// Exercises the numeric field from the side of code that assigns to it and reads it, with no user
// in most tests. A value goes in through setValue, the range test accepts or refuses it, and the
// tests then compare the stored number, the formatted text, the readers that convert the number,
// and the change signals. Text depends on the process-wide default locale, so a test that needs
// another one sets it before it creates its field, and init and cleanup put English back. The last
// tests show windows, for assignment during editing, for Enter, and for the painted pixels.
QString hex(const std::array<quint8, 6>& bytes)
{
    QStringList parts;
    for (quint8 b : bytes) parts.append(QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')));
    return parts.join(u' ');
}
} // namespace

class TestNumCtrlValues : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void creationValues();
    void valueAssignmentIsTested();
    void valueIsReducedBeforeShown_data();
    void valueIsReducedBeforeShown();
    void limitAssignments_data();
    void limitAssignments();
    void masks();
    void integerReaders_data();
    void integerReaders();
    void realValue_data();
    void realValue();
    void doubleValue_data();
    void doubleValue();
    void plainText_data();
    void plainText();
    void assignmentWhileEditingShowsFormatted();
    void enterOutsideAWindowDoesNothing();
    void paintsItselfWithoutFocus();
};

void TestNumCtrlValues::initTestCase() { tarvik::test::scriptDialogs(); }

void TestNumCtrlValues::init()
{
    // The list of shown messages is shared by the tests as well, so it is emptied here; several
    // tests compare its exact size.
    QLocale::setDefault(localeNamed(QStringLiteral("en")));
    MessageBox::clearShown();
}

void TestNumCtrlValues::cleanup() { QLocale::setDefault(localeNamed(QStringLiteral("en"))); }

// Checks a field nobody has configured. Later tests lean on these values: those that skip
// configureLikeTheWindows get currency type, two decimals, rounding on and no range test, which is
// why they can assign 1e12 or -5 without a message.
void TestNumCtrlValues::creationValues()
{
    TNumEdit e;
    QCOMPARE(e.width(), 85);
    QCOMPARE(e.TextAlignment(), taRightJustify);
    QCOMPARE(e.Decimals(), quint16(2));
    QCOMPARE(e.Digits(), quint16(12));
    QCOMPARE(e.NumericType(), ntCurrency);
    QVERIFY(e.UseRounding());
    QVERIFY(!e.Validate());
    QCOMPARE(e.Masks()->PositiveMask(), QStringLiteral("#,##0"));
    QCOMPARE(e.Masks()->NegativeMask(), QString());
    QCOMPARE(e.text(), QStringLiteral("$0.00")); // shown once, in the currency format

    // The gap between frame and text: a quarter of the smaller cell height.
    const int cell = std::min(QFontMetrics(QApplication::font()).height(),
                              QFontMetrics(e.font()).height());
    // The division drops the fraction, so a cell height of 18 gives a margin of 4.
    QCOMPARE(int(e.TextMargin()), cell / 4);
}

void TestNumCtrlValues::valueAssignmentIsTested()
{
    TNumEdit e;
    configureLikeTheWindows(&e);
    e.setValue(10);
    Spies spies(&e);

    // 40 lies above Max 30, so the assignment ends in one message and the field keeps both its
    // value and its text. OnChange stays silent because the text did not move.
    e.setValue(40);
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(MessageBox::shown().first().caption, QStringLiteral("Error"));
    QCOMPARE(MessageBox::shown().first().text, QStringLiteral("Value must be between 0 and 30"));
    QCOMPARE(e.Value(), 10.0L);
    QCOMPARE(e.text(), QStringLiteral("10"));
    QCOMPARE(spies.change.count(), 0);

    e.setValue(10); // the current value again: nothing at all
    QCOMPARE(MessageBox::shown().size(), 1);
    QCOMPARE(spies.change.count(), 0);

    e.setValue(30);
    QCOMPARE(e.text(), QStringLiteral("30"));
    QCOMPARE(spies.change.count(), 1);

    e.setValue(30.2); // a new value with the same text: no change of text
    QCOMPARE(e.Value(), 30.0L); // refused, above Max
    // With the test off 30.2 is stored in full, but no decimals are shown and the text is still
    // "30". The change count therefore stays at 1: OnChange follows the text, not the number.
    e.setValidate(false);
    e.setValue(30.2);
    QCOMPARE(double(e.Value()), 30.2);
    QCOMPARE(e.text(), QStringLiteral("30"));
    QCOMPARE(spies.change.count(), 1);
    QCOMPARE(spies.exit.count(), 0);
}

// The number is reduced to the set decimals first and then formatted. For a percentage the
// reduction applies to the hundredfold value: 0.12399 becomes 12.399, which gives 12.4 rounded and
// 12.3 truncated at one decimal. Truncation goes towards zero, so -2.9 shows as -2, and a half
// goes to the even neighbour, so 2.5 shows as 2.
void TestNumCtrlValues::valueIsReducedBeforeShown_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<bool>("rounding");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    const int general = int(ntGeneral);
    const int percent = int(ntPercentage);
    QTest::newRow("12345.678") << "en" << general << 2 << true << 12345.678 << "12,346";
    QTest::newRow("de 12345.678") << "de" << general << 2 << true << 12345.678 << "12.346";
    QTest::newRow("rounded to whole") << "en" << general << 0 << true << 2.9 << "3";
    QTest::newRow("truncated to whole") << "en" << general << 0 << false << 2.9 << "2";
    QTest::newRow("negative truncated") << "en" << general << 0 << false << -2.9 << "-2";
    QTest::newRow("half to even") << "en" << general << 0 << true << 2.5 << "2";
    // With two decimals 30000000.4 scales to 3000000040, which is more than 2147483647, the
    // largest signed 32-bit number. The mask shows whole numbers, so the text is the same as it
    // would be after a reduction.
    QTest::newRow("beyond 32 bits unreduced") << "en" << general << 2 << true << 30000000.4 << "30,000,000";
    QTest::newRow("percentage") << "en" << percent << 2 << true << 0.5 << "50.00%";
    QTest::newRow("de percentage") << "de" << percent << 2 << true << 0.5 << "50,00%";
    QTest::newRow("percentage rounded") << "en" << percent << 1 << true << 0.12399 << "12.4%";
    QTest::newRow("percentage truncated") << "en" << percent << 1 << false << 0.12399 << "12.3%";
    QTest::newRow("currency") << "en" << int(ntCurrency) << 2 << true << 1234.567 << "$1,234.57";
}

void TestNumCtrlValues::valueIsReducedBeforeShown()
{
    QFETCH(QString, locale);
    QFETCH(int, type);
    QFETCH(int, decimals);
    QFETCH(bool, rounding);
    QFETCH(double, value);
    QFETCH(QString, text);

    // The locale is in place before the field exists, so the first formatting already uses its
    // separators.
    QLocale::setDefault(localeNamed(locale));
    TNumEdit e;
    e.setNumericType(TNumericType(type));
    e.setDecimals(quint16(decimals));
    e.setUseRounding(rounding);
    e.setValue(value);
    QCOMPARE(e.text(), text);
    QCOMPARE(double(e.Value()), value); // only the text is reduced
}

// Moving a limit past the value changes the value but leaves the old text standing: with Min 12
// the field holds 12 and still shows "10". Turning the test on does renew the text. A value out of
// range on either side then becomes Min: 40 turns into 0 with limits 0..30, and 2 turns into 5
// with Min 5. The argument column is not read in the validate rows.
void TestNumCtrlValues::limitAssignments_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<double>("argument");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    // The field starts at Value 10, Min 0, Max 30, Validate on.
    QTest::newRow("Min raised above Value") << "min" << 12.0 << 12.0 << "10";
    QTest::newRow("Min below Value") << "min" << 5.0 << 10.0 << "10";
    QTest::newRow("Max lowered below Value") << "max" << 8.0 << 8.0 << "10";
    QTest::newRow("Max above Value") << "max" << 50.0 << 10.0 << "10";
    QTest::newRow("Validate on, Value above Max") << "validate-above" << 0.0 << 0.0 << "0";
    QTest::newRow("Validate on, Value below Min") << "validate-below" << 0.0 << 5.0 << "5";
    QTest::newRow("Validate on, Value inside") << "validate-inside" << 0.0 << 10.0 << "10";
}

void TestNumCtrlValues::limitAssignments()
{
    QFETCH(QString, property);
    QFETCH(double, argument);
    QFETCH(double, value);
    QFETCH(QString, text);

    TNumEdit e;
    configureLikeTheWindows(&e);
    e.setValue(10);
    if (property == u"min") {
        e.setMin(argument);
    } else if (property == u"max") {
        e.setMax(argument);
    } else {
        // The test has to be off while the value is assigned, since setValue would otherwise
        // refuse a number outside the limits and there would be nothing left to correct.
        e.setValidate(false);
        if (property == u"validate-above") e.setValue(40);
        if (property == u"validate-below") {
            // Min rises while the value is still 10, so this step leaves the value alone and the 2
            // assigned next is what lies below it.
            e.setMin(5);
            e.setValue(2); // below Min with the test off: stored
        }
        e.setValidate(true);
    }
    QCOMPARE(double(e.Value()), value);
    QCOMPARE(e.text(), text);
    // Corrections made by a limit or by Validate are silent, unlike a refused assignment, which
    // shows a message.
    QVERIFY(MessageBox::shown().isEmpty());
}

void TestNumCtrlValues::masks()
{
    TNumEdit e;
    // The lower limit is negative so that -5 can be assigned below and the negative mask comes
    // into use.
    configureLikeTheWindows(&e, -100, 100);
    Spies spies(&e);

    // The mask is 5 + 25 = 30 characters long and is cut to 25, which leaves "#,##0" and 20 of the
    // x characters. They are plain text to the formatter, so the value 0 shows as "0" followed by
    // 20 x.
    const QString longMask = QStringLiteral("#,##0") + QString(25, u'x');
    e.Masks()->setPositiveMask(longMask);
    QCOMPARE(e.Masks()->PositiveMask(), longMask.left(25));
    QCOMPARE(e.Masks()->PositiveMask().size(), 25);
    QCOMPARE(e.text(), QStringLiteral("0") + QString(20, u'x')); // reformatted
    // The comparison uses the shortened mask. This longer one has the same first 25 characters, so
    // the field is not reformatted and the count keeps the single change from the assignment
    // above.
    e.Masks()->setPositiveMask(longMask + QStringLiteral("yy")); // same first 25: no change
    QCOMPARE(spies.change.count(), 1);

    e.Masks()->setPositiveMask(QStringLiteral("#,##0"));
    e.Masks()->setNegativeMask(QStringLiteral("(#,##0)"));
    // The quotes mark literal text and are not shown. The value is still 0 here, so the zero mask
    // takes effect at once.
    e.Masks()->setZeroMask(QStringLiteral("'none'"));
    QCOMPARE(e.text(), QStringLiteral("none"));
    e.setValue(-5);
    QCOMPARE(e.text(), QStringLiteral("(5)"));

    // A new TMasks brings the same positive mask the field has at this point; with the other two
    // filled in it equals the field's set, and assigning it must not send a change.
    TMasks same;
    same.setNegativeMask(QStringLiteral("(#,##0)"));
    same.setZeroMask(QStringLiteral("'none'"));
    spies.clear();
    e.setMasks(same);
    QCOMPARE(spies.change.count(), 0);
    // The default set has no negative mask, so -5 falls back to the positive one with a minus sign
    // and the text goes from "(5)" to "-5", one change.
    TMasks plain;
    e.setMasks(plain);
    QCOMPARE(e.Masks()->NegativeMask(), QString());
    QCOMPARE(e.text(), QStringLiteral("-5"));
    QCOMPARE(spies.change.count(), 1);
}

// A number outside a reader's range reads as 0. The range is tested before the rounding and its
// ends do not belong to it: 32766.6 passes and rounds to 32767, while 32767 itself gives 0 as
// IntegerValue. In the same way -32767.6 passes and rounds to -32768, but -32768 gives 0.
void TestNumCtrlValues::integerReaders_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("rounding");
    QTest::addColumn<int>("integer");
    QTest::addColumn<int>("longValue");

    QTest::newRow("2.5 rounded") << 2.5 << true << 2 << 2;
    QTest::newRow("3.5 rounded") << 3.5 << true << 4 << 4;
    QTest::newRow("-2.5 rounded") << -2.5 << true << -2 << -2;
    QTest::newRow("2.9 truncated") << 2.9 << false << 2 << 2;
    QTest::newRow("-2.9 truncated") << -2.9 << false << -2 << -2;
    QTest::newRow("32766.6 rounded") << 32766.6 << true << 32767 << 32767;
    QTest::newRow("32766.6 truncated") << 32766.6 << false << 32766 << 32766;
    QTest::newRow("32767") << 32767.0 << true << 0 << 32767;
    QTest::newRow("65535") << 65535.0 << true << 0 << 65535;
    QTest::newRow("-32768") << -32768.0 << true << 0 << -32768;
    QTest::newRow("-32767.6 rounded") << -32767.6 << true << -32768 << -32768;
    // The same order holds for LongValue: this number is still below 2147483647 when tested and
    // reaches it by rounding, whereas the next row starts on the limit and reads as 0.
    QTest::newRow("2147483646.6 rounded") << 2147483646.6 << true << 0 << 2147483647;
    QTest::newRow("2147483647") << 2147483647.0 << true << 0 << 0;
    QTest::newRow("-2147483647") << -2147483647.0 << true << 0 << 0;
    QTest::newRow("1e12") << 1e12 << true << 0 << 0;
}

void TestNumCtrlValues::integerReaders()
{
    QFETCH(double, value);
    QFETCH(bool, rounding);
    QFETCH(int, integer);
    QFETCH(int, longValue);
    TNumEdit e;
    // Unlike DoubleValue, these two readers follow UseRounding: 2.9 reads as 2 with it off.
    e.setUseRounding(rounding);
    e.setValue(value);
    QCOMPARE(int(e.IntegerValue()), integer);
    QCOMPARE(int(e.LongValue()), longValue);
}

// Expected bytes are written as hex prints them, two lower-case digits each with a space between.
// One and minus one differ in the last byte alone, 00 against 80. A number too large for the
// format gives the same six bytes as zero, whatever its sign.
void TestNumCtrlValues::realValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("bytes"); // exponent first, sign in the top bit of the last
    QTest::newRow("zero") << 0.0 << "00 00 00 00 00 00";
    QTest::newRow("one") << 1.0 << "81 00 00 00 00 00";
    QTest::newRow("minus one") << -1.0 << "81 00 00 00 00 80";
    QTest::newRow("one half") << 0.5 << "80 00 00 00 00 00";
    QTest::newRow("three") << 3.0 << "82 00 00 00 00 40";
    QTest::newRow("ten") << 10.0 << "84 00 00 00 00 20";
    QTest::newRow("one tenth, rounded") << 0.1 << "7d cd cc cc cc 4c";
    QTest::newRow("65535") << 65535.0 << "90 00 00 00 ff 7f";
    QTest::newRow("beyond the range") << 2e38 << "00 00 00 00 00 00";
    QTest::newRow("beyond the range, negative") << -2e38 << "00 00 00 00 00 00";
}

void TestNumCtrlValues::realValue()
{
    QFETCH(double, value);
    QFETCH(QString, bytes);
    TNumEdit e;
    e.setValue(value);
    QCOMPARE(hex(e.RealValue()), bytes);
}

// DoubleValue gives a whole number even with rounding off, so 3.7 reads as 4. Halves go to the
// even neighbour: 2.5 gives 2 and -3.5 gives -4. 5000000000.7 becomes 5000000001, and 1.75e308,
// although a double can hold it, reads as 0.
void TestNumCtrlValues::doubleValue_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("rounding");
    QTest::addColumn<double>("result");
    QTest::newRow("half to even") << 2.5 << true << 2.0;
    QTest::newRow("rounded also without rounding") << 3.7 << false << 4.0;
    QTest::newRow("negative") << -3.5 << true << -4.0;
    QTest::newRow("beyond 32 bits, rounded not wrapped") << 5e9 + 0.7 << true << 5e9 + 1;
    QTest::newRow("beyond the range") << 1.75e308 << true << 0.0;
}

void TestNumCtrlValues::doubleValue()
{
    QFETCH(double, value);
    QFETCH(bool, rounding);
    QFETCH(double, result);
    TNumEdit e;
    e.setUseRounding(rounding);
    e.setValue(value);
    QCOMPARE(e.DoubleValue(), result);
}

// PlainText drops the currency and percent signs and writes a negative amount with a minus instead
// of parentheses, but keeps the separators of the locale. A percentage stays multiplied by 100, so
// 0.5 gives "50.00".
void TestNumCtrlValues::plainText_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("plain");
    QTest::newRow("negative") << "en" << int(ntGeneral) << -1234.0 << "-1,234";
    QTest::newRow("de negative") << "de" << int(ntGeneral) << -1234.0 << "-1.234";
    QTest::newRow("currency in parentheses") << "en" << int(ntCurrency) << -5.0 << "-5.00";
    QTest::newRow("de currency") << "de" << int(ntCurrency) << 1234.5 << "1.234,50";
    QTest::newRow("percentage") << "en" << int(ntPercentage) << 0.5 << "50.00";
}

void TestNumCtrlValues::plainText()
{
    QFETCH(QString, locale);
    QFETCH(int, type);
    QFETCH(double, value);
    QFETCH(QString, plain);
    QLocale::setDefault(localeNamed(locale));
    TNumEdit e;
    // Decimals is left at its creation value of 2, which is where the "50" in "1.234,50" comes
    // from. The general type shows none because its mask "#,##0" has no places for them.
    e.setNumericType(TNumericType(type));
    e.setValue(value);
    QCOMPARE(e.PlainText(), plain);
}

// An assignment during editing replaces the typed 5 by the formatted text, separator included.
// Leaving the field reads that text back, so "12,345" has to be understood as 12345 and not
// refused or cut at the comma.
void TestNumCtrlValues::assignmentWhileEditingShowsFormatted()
{
    FieldWindow w;
    QVERIFY(w.showAndActivate());
    w.field->setMax(100000);
    w.tabIntoField();
    typeKeys(w.field, QStringLiteral("5"));
    w.field->setValue(12345);
    QCOMPARE(w.field->text(), QStringLiteral("12,345")); // what the user now edits
    QTest::keyClick(w.field, Qt::Key_Tab);
    QCOMPARE(w.field->Value(), 12345.0L);
    QCOMPARE(w.field->text(), QStringLiteral("12,345"));
}

// The field is its own top-level window here, so there is no next field to go to. Return then
// neither moves the focus nor takes the typing: the text stays "7" and Value stays 0.
void TestNumCtrlValues::enterOutsideAWindowDoesNothing()
{
    TNumEdit e;
    configureLikeTheWindows(&e);
    e.show();
    e.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&e));
    e.setFocus();
    QVERIFY(e.hasFocus());
    typeKeys(&e, QStringLiteral("7"));
    QTest::keyClick(&e, Qt::Key_Return);
    QVERIFY(e.hasFocus());
    QCOMPARE(e.text(), QStringLiteral("7"));
    QCOMPARE(e.Value(), 0.0L);
}

// Three equal fields are painted, one focused, one plain and one disabled. The plain and the
// disabled one must match pixel for pixel; the focused one is the contrast, since its text starts
// at the left.
void TestNumCtrlValues::paintsItselfWithoutFocus()
{
    QWidget window;
    auto* focused = new TNumEdit(&window);
    auto* enabled = new TNumEdit(&window);
    auto* disabled = new TNumEdit(&window);
    int y = 8;
    for (TNumEdit* e : {focused, enabled, disabled}) {
        configureLikeTheWindows(e, 0, 100000);
        e->setValue(65535);
        e->setGeometry(10, y, 85, 20); // as the windows place them
        y += 28;
    }
    disabled->setEnabled(false);
    window.resize(120, y);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    // The focus is given to the first field by hand so that the other two are sure to be painted
    // without it.
    focused->setFocus();
    QVERIFY(focused->hasFocus());
    // Pictures are kept only when a directory is set, enlarged four times; the checks below do not
    // depend on them.
    if (!test::screenshotDir().isEmpty()) {
        const QImage shot = window.grab().toImage();
        QVERIFY(test::keepScreenshot(shot.scaled(shot.size() * 4), "numctrl-fields"));
    }

    const QImage shownEnabled = enabled->grab().toImage();
    const QImage shownDisabled = disabled->grab().toImage();
    QCOMPARE(shownDisabled, shownEnabled); // the font colour also when disabled

    const QPalette& pal = enabled->palette();
    // The Active colour group is asked for explicitly, so the expected colours do not change with
    // the state of the window.
    const QColor frame = pal.color(QPalette::Active, QPalette::WindowText);
    const QColor fill = pal.color(QPalette::Active, QPalette::Base);
    const QColor ink = pal.color(QPalette::Active, QPalette::Text);
    const int w = shownEnabled.width();
    const int h = shownEnabled.height();
    const qreal dpr = shownEnabled.devicePixelRatio();
    QCOMPARE(shownEnabled.pixelColor(0, h / 2), frame);
    QCOMPARE(shownEnabled.pixelColor(w - 1, h / 2), frame);
    QCOMPARE(shownEnabled.pixelColor(2, h - 2), fill);

    // The text ends TextMargin inside the frame, on the right.
    auto inkColumns = [&](const QImage& image) {
        // Goes through the columns inside the one-pixel frame. The first column with a dark pixel
        // becomes left and each later one moves right along; the break ends a column at its first
        // hit. An image without ink gives -1 for both.
        int left = -1, right = -1;
        for (int x = 1; x < image.width() - 1; ++x)
            for (int yy = 1; yy < image.height() - 1; ++yy)
                if (qGray(image.pixel(x, yy)) < 128 && image.pixelColor(x, yy) != fill) {
                    if (left < 0) left = x;
                    right = x;
                    break;
                }
        return std::pair(left, right);
    };
    const auto [left, right] = inkColumns(shownEnabled);
    // inkColumns counts a pixel as text when its grey is below 128, so the measurement means
    // something only if the text colour is dark.
    QVERIFY(ink.lightness() < 128);
    // The picture is in device pixels, so the margin is scaled to match. At ratio 1 with width 85
    // and a margin of 4, the last ink column has to lie between 77 and 80: the upper bound is 84 -
    // 4, and three columns are allowed for blank space beside the last digit.
    const int margin = int(enabled->TextMargin() * dpr);
    QVERIFY2(right <= w - 1 - margin && right >= w - 1 - margin - 3 * int(dpr),
             qPrintable(QStringLiteral("text ends at %1 of %2").arg(right).arg(w)));
    // The text may not start further left than its own width allows, with two pixels to spare.
    // Together with the bound on the right this shows that the number is drawn once, at its normal
    // width.
    const int textWidth = int(QFontMetrics(enabled->font()).horizontalAdvance(enabled->text()) * dpr);
    QVERIFY2(left >= w - 1 - margin - textWidth - 2 * int(dpr),
             qPrintable(QStringLiteral("text starts at %1").arg(left)));

    // With the focus the platform edit paints: plain text from the left.
    const auto [focusedLeft, focusedRight] = inkColumns(focused->grab().toImage());
    Q_UNUSED(focusedRight);
    QVERIFY2(focusedLeft < w / 3, qPrintable(QString::number(focusedLeft)));
}

QTEST_MAIN(TestNumCtrlValues)
#include "tst_numctrl_values.moc"
