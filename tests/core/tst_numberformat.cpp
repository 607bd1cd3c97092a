// SPDX-License-Identifier: GPL-3.0-or-later
// Number formatting and reading with the regional separators of a locale.

#include "core/NumberFormat.h"

#include <QLocale>
#include <QTest>

using namespace tarvik;

namespace {
// Checks rounding, formatting and reading of numbers with tables of cases. Each row names a locale
// by a short text, which byName() turns into one of two fixed locales, so the results do not
// depend on the machine's settings. English and German are a useful pair because they swap the
// point and the comma. The last test passes no locale and checks that the default one is used
// instead.
QLocale english() { return QLocale(QLocale::English, QLocale::UnitedStates); }
QLocale german() { return QLocale(QLocale::German, QLocale::Germany); }
// Any name other than "de" means English.
QLocale byName(const QString& name) { return name == u"de" ? german() : english(); }
} // namespace

class TestNumberFormat : public QObject {
    Q_OBJECT
private slots:
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void formatsWithMasks_data();
    void formatsWithMasks();
    void formatsGeneral_data();
    void formatsGeneral();
    void formatsFixed_data();
    void formatsFixed();
    void formatsCurrency_data();
    void formatsCurrency();
    void parses_data();
    void parses();
    void followsTheDefaultLocale();
};

// A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, and the same with a minus sign.
// Values just beside a tie go to the nearer number.
void TestNumberFormat::roundsHalfToEven_data()
{
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("rounded");
    QTest::newRow("2.5") << 2.5 << 2.0;
    QTest::newRow("3.5") << 3.5 << 4.0;
    QTest::newRow("-2.5") << -2.5 << -2.0;
    QTest::newRow("-3.5") << -3.5 << -4.0;
    QTest::newRow("0.5") << 0.5 << 0.0;
    QTest::newRow("2.4999") << 2.4999 << 2.0;
    QTest::newRow("2.5001") << 2.5001 << 3.0;
    QTest::newRow("-2.6") << -2.6 << -3.0;
    QTest::newRow("32766.6") << 32766.6 << 32767.0;
    // Far above the largest 64-bit integer, about 9.2e18, so rounding by way of such an integer
    // would spoil it.
    QTest::newRow("beyond 64 bits") << 1e30 << 1e30;
}

void TestNumberFormat::roundsHalfToEven()
{
    QFETCH(double, x);
    QFETCH(double, rounded);
    QCOMPARE(double(roundHalfEven(x)), rounded);
}

// A mask has up to three sections, split by semicolons: for positive, negative and zero values. In
// a section 0 is a required digit, # an optional one, and a comma asks for thousands separators.
void TestNumberFormat::formatsWithMasks_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // The second and third sections are empty, so negative values and zero use the first one, and
    // a negative value gets a minus sign.
    const QString editor = QStringLiteral("#,##0;;");
    QTest::newRow("small") << "en" << editor << 30.0 << "30";
    QTest::newRow("thousands") << "en" << editor << 65535.0 << "65,535";
    QTest::newRow("thousands de") << "de" << editor << 65535.0 << "65.535";
    QTest::newRow("millions") << "en" << editor << 1234567.0 << "1,234,567";
    QTest::newRow("rounded up") << "en" << editor << 12345.68 << "12,346";
    QTest::newRow("half to even down") << "en" << editor << 2.5 << "2";
    QTest::newRow("half to even up") << "en" << editor << 3.5 << "4";
    QTest::newRow("negative takes a sign") << "en" << editor << -1234.0 << "-1,234";
    QTest::newRow("zero") << "en" << editor << 0.0 << "0";
    // Rounding comes before the choice of sign: -0.4 becomes 0 and must not show as "-0".
    QTest::newRow("tiny negative is zero") << "en" << editor << -0.4 << "0";
    QTest::newRow("three digits no separator") << "en" << editor << 999.0 << "999";

    QTest::newRow("required decimals") << "en" << "0.00" << 1.5 << "1.50";
    // The mask is written with comma and point in all locales; only the output takes the locale's
    // own characters.
    QTest::newRow("required decimals de") << "de" << "#,##0.00" << 1234.5 << "1.234,50";
    // 0.125 is exact in binary and so a real tie between 0.12 and 0.13; the even last digit wins.
    QTest::newRow("exact tie to even") << "en" << "0.00" << 0.125 << "0.12";
    QTest::newRow("optional decimals") << "en" << "#.##" << 1.5 << "1.5";
    // Once the optional decimals are gone, the separator goes too.
    QTest::newRow("no decimals left") << "en" << "#.##" << 1.0 << "1";
    QTest::newRow("leading zeros") << "en" << "000" << 7.0 << "007";
    // Placeholders set a minimum. Digits beyond them are still written, never cut off.
    QTest::newRow("more digits than placeholders") << "en" << "00" << 12345.0 << "12345";
    // An optional digit shows nothing for a lone zero, so the text is empty.
    QTest::newRow("empty for zero") << "en" << "#" << 0.0 << "";
    // With a negative section of its own the number is written without a minus sign; the
    // parentheses of the mask take its place.
    QTest::newRow("own negative section")
        << "en" << "#,##0.00;(#,##0.00);'nil'" << -1234.5 << "(1,234.50)";
    QTest::newRow("own zero section") << "en" << "#,##0.00;(#,##0.00);'nil'" << 0.0 << "nil";
    // Single and double quotes both enclose literal text.
    QTest::newRow("quoted and literal text")
        << "en" << "'No. '0\" pcs\"" << 3.0 << "No. 3 pcs";
    // A quoted semicolon does not split the mask. It stands between two digit places, so the
    // digits of 12 are laid out around it.
    QTest::newRow("semicolon inside quotes") << "en" << "0';'0" << 12.0 << "1;2";
}

void TestNumberFormat::formatsWithMasks()
{
    QFETCH(QString, locale);
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatFloat(format, value, byName(locale)), text);
}

// The value is shown with at most 15 significant digits, without thousands separators or trailing
// zeros.
void TestNumberFormat::formatsGeneral_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << "en" << 0.0 << "0";
    // The sign that a floating-point zero can carry must not show.
    QTest::newRow("negative zero") << "en" << -0.0 << "0";
    QTest::newRow("whole") << "en" << 30.0 << "30";
    QTest::newRow("fraction") << "en" << 0.5 << "0.5";
    QTest::newRow("fraction de") << "de" << 0.5 << "0,5";
    QTest::newRow("negative") << "en" << -2.5 << "-2.5";
    QTest::newRow("15 digits") << "en" << 1.0 / 3 << "0.333333333333333";
    // The number has 18 digits before the point, more than the 15 allowed, so it changes to an
    // exponent.
    QTest::newRow("large") << "en" << 123456789012345678.0 << "1.23456789012346e+17";
    QTest::newRow("small") << "en" << 0.0001 << "0.0001";
    // 0.0001 in the row above is still written plainly; one decimal place further the exponent
    // form begins.
    QTest::newRow("smaller") << "en" << 0.00001 << "1e-05";
    QTest::newRow("65535") << "en" << 65535.0 << "65535";
}

void TestNumberFormat::formatsGeneral()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(formatGeneral(value, 15, byName(locale)), text);
}

// The number is first limited to the given significant digits and then written with a fixed count
// of decimals, without thousands separators.
void TestNumberFormat::formatsFixed_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<int>("digits");
    QTest::addColumn<QString>("text");
    QTest::newRow("percent") << "en" << 50.0 << 2 << 12 << "50.00";
    QTest::newRow("percent de") << "de" << 50.0 << 2 << 12 << "50,00";
    QTest::newRow("no thousands separator") << "en" << 1234.5 << 2 << 12 << "1234.50";
    // A tie between 1.2 and 1.3, settled by the even digit.
    QTest::newRow("negative") << "en" << -1.25 << 1 << 12 << "-1.2";
    QTest::newRow("negative rounds to zero") << "en" << -0.001 << 2 << 12 << "0.00";
    // Three significant digits of 1234.5 are 1230; the two decimals are then filled with zeros.
    QTest::newRow("significant digits") << "en" << 1234.5 << 2 << 3 << "1230.00";
    QTest::newRow("no decimals") << "en" << 7.5 << 0 << 12 << "8";
}

void TestNumberFormat::formatsFixed()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(int, digits);
    QFETCH(QString, text);
    QCOMPARE(formatFixed(value, decimals, digits, byName(locale)), text);
}

void TestNumberFormat::formatsCurrency_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    // Holds no sign: a negative amount is flagged in the next column, as locales mark it in
    // different ways.
    QTest::addColumn<QString>("amount"); // the number as the locale writes it
    QTest::addColumn<bool>("negative");
    QTest::newRow("en") << "en" << 1234.5 << 2 << "1,234.50" << false;
    QTest::newRow("de") << "de" << 1234.5 << 2 << "1.234,50" << false;
    QTest::newRow("negative") << "en" << -5.0 << 2 << "5.00" << true;
    QTest::newRow("negative de") << "de" << -5.0 << 2 << "5,00" << true;
    QTest::newRow("tie to even") << "en" << 0.125 << 2 << "0.12" << false;
    // The result is zero, so neither a minus sign nor parentheses may appear.
    QTest::newRow("negative rounds to zero") << "en" << -0.001 << 2 << "0.00" << false;
    QTest::newRow("no decimals") << "en" << 7.5 << 0 << "8" << false;
}

void TestNumberFormat::formatsCurrency()
{
    QFETCH(QString, locale);
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, amount);
    QFETCH(bool, negative);
    const QLocale l = byName(locale);
    const QString shown = formatCurrency(value, decimals, 12, l);
    // Looks for the amount and the symbol separately, so their order and the space between them
    // are left to the locale.
    QVERIFY2(shown.contains(amount), qPrintable(shown));
    QVERIFY2(shown.contains(l.currencySymbol()), qPrintable(shown));
    // The locale's negative pattern: a minus sign or parentheses.
    QCOMPARE(shown.contains(u'-') || shown.contains(u'('), negative);
}

// The whole text has to be a number in the given locale, apart from blanks around it. A separator
// may lead or trail as long as there is a digit, so ".5" and "5." are read but "." is not.
void TestNumberFormat::parses_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "en" << "12" << true << 12.0;
    QTest::newRow("fraction") << "en" << "1.5" << true << 1.5;
    QTest::newRow("fraction de") << "de" << "1,5" << true << 1.5;
    QTest::newRow("negative") << "en" << "-12" << true << -12.0;
    QTest::newRow("plus sign") << "en" << "+3" << true << 3.0;
    QTest::newRow("leading separator") << "en" << ".5" << true << 0.5;
    QTest::newRow("trailing separator") << "en" << "5." << true << 5.0;
    QTest::newRow("blanks around") << "en" << " 7 " << true << 7.0;
    QTest::newRow("exponent") << "en" << "1e3" << true << 1000.0;
    QTest::newRow("two separators") << "en" << "1.2.3" << false << 0.0;
    QTest::newRow("two separators de") << "de" << "1,2,3" << false << 0.0;
    QTest::newRow("lone sign") << "en" << "-" << false << 0.0;
    QTest::newRow("lone separator") << "en" << "." << false << 0.0;
    QTest::newRow("empty") << "en" << "" << false << 0.0;
    // The other locale's separator makes the text unreadable. It is not skipped as a thousands
    // mark, which would turn "1,5" into 15.
    QTest::newRow("other separator") << "en" << "1,5" << false << 0.0;
    QTest::newRow("point under de") << "de" << "1.5" << false << 0.0;
    QTest::newRow("letters") << "en" << "1a" << false << 0.0;
    QTest::newRow("bare exponent") << "en" << "1e" << false << 0.0;
    // Too large even for a long double, so it is refused and not read as infinity.
    QTest::newRow("beyond range") << "en" << "1e99999" << false << 0.0;
}

void TestNumberFormat::parses()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(bool, readable);
    QFETCH(double, value);
    // A marker value: when the text is refused, the variable must keep it, so callers can set a
    // fallback beforehand.
    long double read = -99;
    QCOMPARE(parseFloat(text, &read, byName(locale)), readable);
    if (readable) QCOMPARE(double(read), value);
    else QCOMPARE(double(read), -99.0);
}

void TestNumberFormat::followsTheDefaultLocale()
{
    // A default-made QLocale copies the default in force now, which is put back at the end.
    const QLocale before;
    QLocale::setDefault(german());
    // No locale is given, so the default at the time of the call counts. The same call after the
    // switch to English gives the other separators, which shows that the first locale was not
    // kept.
    QCOMPARE(formatFloat(QStringLiteral("#,##0.0"), 1234.5), QStringLiteral("1.234,5"));
    QCOMPARE(formatGeneral(2.5), QStringLiteral("2,5"));
    long double read = 0;
    QVERIFY(parseFloat(QStringLiteral("2,5"), &read));
    QCOMPARE(double(read), 2.5);
    QLocale::setDefault(english());
    QCOMPARE(formatFloat(QStringLiteral("#,##0.0"), 1234.5), QStringLiteral("1,234.5"));
    QLocale::setDefault(before);
}

QTEST_GUILESS_MAIN(TestNumberFormat)
#include "tst_numberformat.moc"
