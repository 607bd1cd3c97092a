// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers as the user sees and types them, with the system's regional
// separators (taken from the default QLocale, so that a program or a test can
// choose them with QLocale::setDefault).
//
// - formatFloat: mask-based formatting. A format holds up to three sections
//   separated by ";" for positive, negative and zero values; an empty or
//   missing section falls back to the first, negative values then getting a
//   leading "-". In a section "0" is a required digit, "#" an optional one,
//   "," anywhere before the decimal point asks for thousands separators and
//   the first "." marks the decimal point; both are written with the
//   locale's separators. Text in single or double quotes is copied as it
//   stands, as is every other character.
// - formatCurrency: the locale's currency format.
// - formatFixed: fixed-point, no thousands separators.
// - formatGeneral: the shortest form with up to `precision` significant
//   digits, fixed or with an exponent, as printf's "%g" chooses.
// - parseFloat: a decimal number with the locale's decimal separator.
//
// Every rounding of this module goes to the nearest value, an exact half to
// the even neighbour.

#include <QLocale>
#include <QString>

namespace tarvik {

// Nearest integer, an exact half to the even neighbour (2.5 -> 2, -2.5 -> -2).
long double roundHalfEven(long double x);

// x rounded to `digits` significant decimal digits (digits <= 0: unchanged).
long double roundToSignificant(long double x, int digits);

QString formatFloat(const QString& format, long double value, const QLocale& locale = QLocale());

// `decimals` digits after the decimal separator; the value is first reduced to
// `digits` significant digits (0: no reduction).
QString formatCurrency(long double value, int decimals, int digits,
                       const QLocale& locale = QLocale());
QString formatFixed(long double value, int decimals, int digits,
                    const QLocale& locale = QLocale());

QString formatGeneral(long double value, int precision = 15, const QLocale& locale = QLocale());

// Optional blanks, an optional sign, digits with at most one decimal
// separator (at least one digit in all), an optional exponent ("e" or "E",
// optional sign, digits), optional blanks. False for anything else and for a
// number beyond the range of long double.
bool parseFloat(const QString& text, long double* value, const QLocale& locale = QLocale());

} // namespace tarvik
