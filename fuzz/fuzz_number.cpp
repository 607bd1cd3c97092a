// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzzes the numeric field's conversions between text and number: the typed
// text filtered as the field filters it and read with the regional decimal
// separator, and the value formatted by a mask (the fields use "#,##0"), by
// the currency and fixed forms and by the shortest "%g" form, for a few
// locales, with the odd values (infinity, not-a-number, huge) mixed in.
// Besides not crashing: a number that was read must read again, to the same
// value within the 15 digits, from its shortest form.
//
// The same text then goes through a real numeric field (offscreen), typed
// between an arrival and a departure of the focus, with the field's type,
// decimals, masks and limits taken from the input: its departure converts,
// tests the range and formats, and the readers convert the value again.
//
// Input: byte 0 picks the locale, byte 1 the odd value and the digits, the
// rest is the typed text, then a NUL byte and a mask.

#include "FuzzSupport.h"
#include "gui/MessageBox.h"
#include "controls/NumCtrl.h"
#include "core/NumberFormat.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLocale>

#include <cmath>
#include <limits>

using namespace tarvik;

namespace tarvik::fuzz {

// Boxes are answered at once and counted.
inline int& boxesShown()
{
    static int n = 0;
    return n;
}

inline void silenceMessageBoxes()
{
    static bool done = false;
    if (done) return;
    done = true;
    MessageBox::setHandler([](const ShownMessage& m) {
        ++boxesShown();
        return m.answer;
    });
}

} // namespace tarvik::fuzz

namespace {

QLocale localeFor(uint8_t pick)
{
    switch (pick % 5) {
    case 0: return QLocale::c();
    case 1: return QLocale(QLocale::English, QLocale::UnitedStates);
    case 2: return QLocale(QLocale::German, QLocale::Germany);
    case 3: return QLocale(QLocale::French, QLocale::France);
    default: return QLocale(QLocale::German, QLocale::Switzerland);
    }
}

long double oddValue(uint8_t pick, long double parsed)
{
    switch (pick % 8) {
    case 1: return std::numeric_limits<long double>::infinity();
    case 2: return -std::numeric_limits<long double>::infinity();
    case 3: return std::numeric_limits<long double>::quiet_NaN();
    case 4: return std::numeric_limits<long double>::max();
    case 5: return std::numeric_limits<long double>::denorm_min();
    case 6: return -parsed * 1e300L;
    default: return parsed;
    }
}

void formatEverything(const QString& mask, long double v, int decimals, int digits,
                      const QLocale& locale)
{
    (void)formatFloat(mask, v, locale);
    (void)formatFloat(QStringLiteral("#,##0"), v, locale);
    (void)formatCurrency(v, decimals, digits, locale);
    (void)formatFixed(v, decimals, digits, locale);
    (void)formatGeneral(v, 15, locale);
    (void)roundHalfEven(v);
    (void)roundToSignificant(v, digits);
}

QApplication* application()
{
    static int argc = 1;
    static char name[] = "fuzz_number";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return app;
}

// Types `typed` into a fresh field between focus in and focus out.
void throughField(const QString& typed, const QString& mask, uint8_t mode, int decimals,
                  int digits, const QLocale& locale)
{
    application();
    QLocale::setDefault(locale);
    TNumEdit field;
    field.setNumericType(TNumericType(mode % 3));
    field.setDecimals(quint16(decimals));
    field.setDigits(quint16(digits));
    field.setUseRounding(mode & 0x08);
    const bool validate = mode & 0x10;
    field.setMin(validate ? 0 : -1e300L);
    field.setMax(validate ? 599 : 1e300L);
    field.setValidate(validate);
    if (!mask.isEmpty()) {
        const QStringList parts = mask.split(u';');
        TMasks masks;
        masks.setPositiveMask(parts.value(0));
        masks.setNegativeMask(parts.value(1));
        masks.setZeroMask(parts.value(2));
        field.setMasks(masks);
    }
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&field, &in);
    field.setText(typed);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(&field, &out);

    const long double v = field.Value();
    if (validate && !(v >= 0 && v <= 599 * (field.NumericType() == ntPercentage ? 0.01L : 1)))
        fuzz::fail("a field checked against 0..599 took a value outside");
    (void)field.IntegerValue();
    (void)field.LongValue();
    (void)field.DoubleValue();
    (void)field.RealValue();
    (void)field.PlainText();
    field.setValue(oddValue(mode >> 5, v));
    field.ShowPlain();
    field.ShowFormatted();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::silenceMessageBoxes();
    if (size < 2) return 0;
    const QLocale locale = localeFor(data[0]);
    const uint8_t mode = data[1];
    const int decimals = mode % 19;
    const int digits = (mode / 19) % 19;

    const QByteArray rest(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    const qsizetype nul = rest.indexOf('\0');
    const QString typed = QString::fromUtf8(nul < 0 ? rest : rest.left(nul)).left(256);
    const QString mask = nul < 0 ? QString() : QString::fromUtf8(rest.mid(nul + 1)).left(64);

    // What the field keeps of a typed text on departure: digits and the
    // decimal separator (and a "-" put in front).
    const QString allowed = QStringLiteral("0123456789") + locale.decimalPoint();
    const QString filtered = FilterNumber(typed, allowed);
    for (qsizetype i = 0; i < filtered.size(); ++i)
        if (!allowed.contains(filtered[i]) && !(i == 0 && filtered[i] == u'-'))
            fuzz::fail("FilterNumber let a character through");

    for (const QString& text : {typed, filtered}) {
        long double v = 0;
        if (!parseFloat(text, &v, locale)) continue;
        if (!std::isfinite(v)) fuzz::fail("parseFloat accepted a number it cannot hold");
        formatEverything(mask, v, decimals, digits, locale);
        // Below the normal range fewer digits are held than the 15 shown.
        if (v != 0 && std::fabs(v) < std::numeric_limits<long double>::min()) continue;
        const QString shortest = formatGeneral(v, 15, locale);
        long double again = 0;
        if (!parseFloat(shortest, &again, locale)) fuzz::fail("the shortest form does not read back");
        if (std::fabs(again - v) > std::fabs(v) * 1e-14L) fuzz::fail("the shortest form reads back as another value");
    }
    formatEverything(mask, oddValue(mode >> 5, 1.5L), decimals, digits, locale);
    throughField(typed, mask, mode, decimals, digits, locale);
    return 0;
}
