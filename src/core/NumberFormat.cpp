// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace tarvik {

namespace {

// Decimal digits of a finite value through the standard conversion, which is
// exact for the binary value and breaks exact ties to the even digit.
std::string toChars(long double value, std::chars_format format, int precision)
{
    // Enough for every digit of the largest long double plus the decimals.
    std::string buffer(std::size_t(precision) + 5000, '\0');
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, precision);
    // to_chars writes no terminator, so the text is cut at the returned pointer. A failed
    // conversion gives an empty text, which allZeros counts as zero.
    buffer.resize(result.ec == std::errc() ? std::size_t(result.ptr - buffer.data()) : 0);
    return buffer;
}

long double fromChars(const std::string& text)
{
    // This remains the result when from_chars cannot read the text, since it leaves the value
    // alone on an error.
    long double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

QString nonFinite(long double value)
{
    // NaN is tested first because it compares false with everything and would otherwise come out
    // as "INF".
    if (std::isnan(value)) return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

bool allZeros(const std::string& digits)
{
    // The point and any other character are skipped, so "0.00" is zero and "0.05" is not. The text
    // must be in fixed form, as the digits of an exponent would be counted too.
    for (char c : digits)
        if (c >= '1' && c <= '9') return false;
    return true;
}

// Sections of a format, split at ";" outside quoted text.
QStringList splitSections(const QString& format)
{
    // The quotes stay in the pieces because parseSection needs them: `0;"a;b"` splits into `0` and
    // `"a;b"`. The result has at least one section, even for an empty format, and an unclosed
    // quote runs to the end.
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

// One section of a format, taken apart.
struct Section {
    struct Item {
        bool placeholder;
        QChar digit;     // '0' or '#'
        QString literal; // for a literal item
    };
    std::vector<Item> integerItems;  // up to the decimal point
    std::vector<Item> fractionItems; // after it
    bool hasPoint = false;
    bool thousands = false;
    int integerPlaceholders = 0;
    // Counts the placeholders from the first "0" up to the point, so "#0##" asks for at least
    // three digits.
    int minIntegerDigits = 0;
    int fractionPlaces = 0;
    // The position of the last "0" after the point: "0.#0#" keeps two decimals even when they are
    // zeros.
    int minFractionDigits = 0;
};

Section parseSection(const QString& text)
{
    Section s;
    bool seenZero = false;
    QChar quote;
    QString literal;
    // The list is chosen anew on each call from `hasPoint`, so items go to the side of the point
    // that is current at that moment.
    auto items = [&]() -> std::vector<Section::Item>& {
        return s.hasPoint ? s.fractionItems : s.integerItems;
    };
    auto flushLiteral = [&]() {
        if (!literal.isEmpty()) items().push_back({false, QChar(), literal});
        literal.clear();
    };
    for (QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            else literal.append(c);
            continue;
        }
        if (c == u'\'' || c == u'"') {
            quote = c;
        } else if (c == u'0' || c == u'#') {
            // Collected text must be stored before the placeholder to keep the items in the order
            // of the format.
            flushLiteral();
            items().push_back({true, c, QString()});
            if (s.hasPoint) {
                ++s.fractionPlaces;
                if (c == u'0') s.minFractionDigits = s.fractionPlaces;
            } else {
                ++s.integerPlaceholders;
                if (c == u'0') seenZero = true;
                if (seenZero) ++s.minIntegerDigits;
            }
        } else if (c == u'.' && !s.hasPoint) {
            // Flushing comes before `hasPoint` is set; the other way round, text standing before
            // the point would land among the fraction items.
            flushLiteral();
            s.hasPoint = true;
        } else if (c == u',' && !s.hasPoint) {
            s.thousands = true;
        } else {
            // A second "." and a "," after the point also end up here and are written as plain
            // text.
            literal.append(c);
        }
    }
    flushLiteral();
    return s;
}

// The magnitude of a value written with one section.
QString applySection(const Section& s, long double magnitude, const QLocale& locale)
{
    // The magnitude must not be negative, since a "-" would be counted as an integer digit.
    // Rounding happens here, once, to the number of fraction placeholders.
    const std::string fixed = toChars(magnitude, std::chars_format::fixed, s.fractionPlaces);
    const auto point = fixed.find('.');
    std::string integerDigits = fixed.substr(0, point);
    std::string fractionDigits = point == std::string::npos ? std::string() : fixed.substr(point + 1);

    // A lone zero is not a digit the format asked for: 0.5 with "#.##" gives ".5", while "0.##"
    // gets its zero back from the padding below.
    if (integerDigits == "0") integerDigits.clear();
    if (int(integerDigits.size()) < s.minIntegerDigits)
        integerDigits.insert(0, std::size_t(s.minIntegerDigits) - integerDigits.size(), '0');
    // Only zeros beyond the last required place are dropped: 1.5 with "0.0##" starts as "500" and
    // ends as "5".
    while (int(fractionDigits.size()) > s.minFractionDigits && fractionDigits.back() == '0')
        fractionDigits.pop_back();

    const QString group = locale.groupSeparator();
    QString out;
    const int count = int(integerDigits.size());
    int next = 0; // next integer digit to write
    auto writeDigits = [&](int upTo) {
        for (; next < upTo; ++next) {
            out.append(QLatin1Char(integerDigits[std::size_t(next)]));
            // The digits still to come decide the grouping: in 1234567 six follow the "1" and
            // three follow the "4", so a separator goes after each of these.
            const int fromRight = count - 1 - next;
            if (s.thousands && fromRight > 0 && fromRight % 3 == 0) out.append(group);
        }
    };

    // Digits go right-aligned under the placeholders; digits beyond them all
    // come out at the first placeholder.
    int placeholder = 0;
    // Negative when there are more digits than placeholders. For 12345 with "0-00" it is 3 - 5 =
    // -2, so the first placeholder writes up to digit 3 and the result is "123-45". For 7 with
    // "###" it is 2, and the first two placeholders write nothing.
    const int firstDigitPlaceholder = s.integerPlaceholders - count;
    for (const auto& item : s.integerItems) {
        if (!item.placeholder) {
            out.append(item.literal);
            continue;
        }
        writeDigits(std::max(0, placeholder - firstDigitPlaceholder + 1));
        ++placeholder;
    }
    // With placeholders the last one has already reached `count`, and this does nothing. With
    // ".00" it writes the 12 of 12.5 ahead of the point.
    writeDigits(count); // a section without integer placeholders

    // The point goes when no decimals are left: 3 with "0.##" gives "3".
    if (s.hasPoint && !fractionDigits.empty()) out.append(locale.decimalPoint());
    int fractionIndex = 0;
    for (const auto& item : s.fractionItems) {
        if (!item.placeholder) {
            out.append(item.literal);
            continue;
        }
        if (fractionIndex < int(fractionDigits.size()))
            out.append(QLatin1Char(fractionDigits[std::size_t(fractionIndex)]));
        ++fractionIndex;
    }
    return out;
}

bool roundsToZero(const Section& s, long double magnitude)
{
    // The test is on the rounded text, so 0.004 counts as zero with "0.00" but not with "0.000".
    return allZeros(toChars(magnitude, std::chars_format::fixed, s.fractionPlaces));
}

} // namespace

long double roundHalfEven(long double x)
{
    if (!std::isfinite(x)) return x;
    // Flooring leaves `rest` between 0 and 1 for negative values too: -2.5 gives -3 and 0.5, and
    // since -3 is odd the result is -2.
    const long double down = std::floor(x);
    const long double rest = x - down;
    if (rest > 0.5L) return down + 1;
    if (rest < 0.5L) return down;
    return std::fmod(down, 2.0L) == 0 ? down : down + 1;
}

long double roundToSignificant(long double x, int digits)
{
    if (digits <= 0 || x == 0 || !std::isfinite(x)) return x;
    // Scientific form has one digit before the point, hence `digits - 1` decimals: 1234.5 to three
    // digits becomes "1.23e+03" and then 1230.
    return fromChars(toChars(x, std::chars_format::scientific, digits - 1));
}

QString formatFloat(const QString& format, long double value, const QLocale& locale)
{
    if (!std::isfinite(value)) return nonFinite(value);
    const QStringList texts = splitSections(format);
    const Section positive = parseSection(texts.value(0));
    const long double magnitude = std::fabs(value);

    const bool negative = value < 0;
    // QStringList::value() returns an empty text for an index past the end, so a missing section
    // and an empty one are treated alike.
    const bool ownNegative = negative && !texts.value(1).isEmpty();
    const Section chosen = ownNegative ? parseSection(texts.value(1)) : positive;

    // The section is chosen first because its own decimals decide whether the value vanishes.
    // -0.004 with "0.00" is written as zero, without a sign.
    if (value == 0 || roundsToZero(chosen, magnitude)) {
        if (!texts.value(2).isEmpty()) return applySection(parseSection(texts.value(2)), 0, locale);
        return applySection(positive, 0, locale);
    }
    QString text = applySection(chosen, magnitude, locale);
    // A negative section of its own has to show the sign itself: -5 gives "(5)" with "0;(0)" but
    // "-5" with "0".
    if (negative && !ownNegative) text.prepend(u'-');
    return text;
}

QString formatFixed(long double value, int decimals, int digits, const QLocale& locale)
{
    if (!std::isfinite(value)) return nonFinite(value);
    // The two roundings follow one another: 1234.567 with four digits and two decimals becomes
    // 1235 and then "1235.00".
    const long double reduced = roundToSignificant(value, digits);
    std::string text = toChars(std::fabs(reduced), std::chars_format::fixed, std::max(0, decimals));
    QString out = QString::fromStdString(text);
    out.replace(u'.', locale.decimalPoint());
    // The sign depends on the digits written, so -0.001 with two decimals gives "0.00" and not
    // "-0.00".
    if (reduced < 0 && !allZeros(text)) out.prepend(u'-');
    return out;
}

QString formatCurrency(long double value, int decimals, int digits, const QLocale& locale)
{
    if (!std::isfinite(value)) return nonFinite(value);
    decimals = std::max(0, decimals);
    // Rounded here, so that the locale's conversion only writes the digits.
    const std::string text = toChars(std::fabs(roundToSignificant(value, digits)),
                                     std::chars_format::fixed, decimals);
    double amount = double(fromChars(text));
    // The sign is put back only if a nonzero digit survived the rounding, so the locale never
    // receives a negative zero.
    if (value < 0 && !allZeros(text)) amount = -amount;
    return locale.toCurrencyString(amount, locale.currencySymbol(), decimals);
}

QString formatGeneral(long double value, int precision, const QLocale& locale)
{
    if (!std::isfinite(value)) return nonFinite(value);
    // Negative zero compares equal to 0, so this replaces it with positive zero.
    if (value == 0) value = 0; // no "-0"
    QString out = QString::fromStdString(
        toChars(value, std::chars_format::general, std::max(1, precision)));
    out.replace(u'.', locale.decimalPoint());
    return out;
}

bool parseFloat(const QString& text, long double* value, const QLocale& locale)
{
    const QString s = text.trimmed();
    const QString point = locale.decimalPoint();
    // The number is rebuilt in the form std::from_chars reads: "." as separator and no leading
    // "+", which it would refuse. With a comma locale "+1,5" becomes "1.5".
    std::string canonical;
    qsizetype i = 0;
    auto isDigit = [&](qsizetype at) { return at < s.size() && s[at] >= u'0' && s[at] <= u'9'; };

    if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
        if (s[i] == u'-') canonical += '-';
        ++i;
    }
    int mantissaDigits = 0;
    for (; isDigit(i); ++i, ++mantissaDigits) canonical += char(s[i].unicode());
    // The separator is compared as a string because it may be longer than one character. "5." and
    // ".5" both pass; group separators are not recognized.
    if (!point.isEmpty() && s.mid(i, point.size()) == point) {
        canonical += '.';
        i += point.size();
        for (; isDigit(i); ++i, ++mantissaDigits) canonical += char(s[i].unicode());
    }
    // Digits on both sides of the separator count together, so only a text with none at all, such
    // as "-" or a bare separator, fails here.
    if (mantissaDigits == 0) return false;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        canonical += 'e';
        ++i;
        if (i < s.size() && (s[i] == u'-' || s[i] == u'+')) {
            if (s[i] == u'-') canonical += '-';
            ++i;
        }
        if (!isDigit(i)) return false;
        for (; isDigit(i); ++i) canonical += char(s[i].unicode());
    }
    // Whatever was not consumed makes the text invalid, including a second separator or blanks
    // inside the number.
    if (i != s.size()) return false;

    long double result = 0;
    const auto r = std::from_chars(canonical.data(), canonical.data() + canonical.size(), result);
    if (r.ec != std::errc() || r.ptr != canonical.data() + canonical.size()) return false;
    // Reached only on success, so a failed call leaves the caller's value as it was; a null
    // pointer merely checks the text.
    if (value) *value = result;
    return true;
}

} // namespace tarvik
