// Fuzzes the numeric field's conversions between text and number: the typed
// text filtered as the field filters it and read with the regional decimal
// separator, and the value formatted by a mask (the fields use "#,##0"), by
// the currency and fixed forms and by the shortest "%g" form, for a few
// locales, with the odd values (infinity, not-a-number, huge) mixed in.
// Besides not crashing: a number that was read must read again, to the same
// value within the 15 digits, from its shortest form.
//
// Input: byte 0 picks the locale, byte 1 the odd value and the digits, the
// rest is the typed text, then a NUL byte and a mask.

#include "FuzzSupport.h"
#include "controls/NumCtrl.h"
#include "platform/NumberFormat.h"

#include <QLocale>

#include <cmath>
#include <limits>

using namespace tarvik;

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

    // The field keeps digits, the decimal separator, the exponent and signs.
    const QString allowed = QStringLiteral("0123456789eE+-") + locale.decimalPoint();
    const QString filtered = FilterNumber(typed, allowed);
    for (const QChar c : filtered)
        if (!allowed.contains(c)) fuzz::fail("FilterNumber let a character through");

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
    return 0;
}
