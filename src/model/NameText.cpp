// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/NameText.h"

namespace tarvik {

namespace {

// The characters of 0x80..0x9F; 0 where the code page has none.
constexpr char16_t kHighRow[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// DecodeName writes this mark before the two hex digits of a byte without a character. encode
// takes it back only where the digits after it name such a byte.
constexpr char16_t kNoCharacter = 0xFFFD;

// Takes upper-case digits only, the form DecodeName writes; a lower-case letter gives -1, so
// encode does not read it as part of an escape.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

} // namespace

QString DecodeName(QByteArrayView bytes)
{
    bool plain = true;
    for (const char b : bytes) {
        if (uchar(b) >= 0x80 && uchar(b) < 0xA0) {
            plain = false;
            break;
        }
    }
    // Outside 0x80 to 0x9F the code page agrees with Latin-1, so one call converts such a name, an
    // empty one included.
    if (plain) return QString::fromLatin1(bytes.data(), bytes.size());
    static const char* const digits = "0123456789ABCDEF";
    QString text;
    // An escape takes three characters for one byte; the 4 leaves room for two of them, and the
    // string grows if there are more.
    text.reserve(bytes.size() + 4);
    for (const char c : bytes) {
        const uchar b = uchar(c);
        if (b < 0x80 || b >= 0xA0) {
            text += QChar(char16_t(b));
        } else if (const char16_t u = kHighRow[b - 0x80]) {
            text += QChar(u);
        } else {
            // Byte 0x8D becomes the mark, then digits[8] and digits[13], which read "8D".
            text += QChar(kNoCharacter);
            text += QChar(char16_t(digits[b >> 4]));
            text += QChar(char16_t(digits[b & 0xF]));
        }
    }
    return text;
}

namespace {

// Appends the bytes of `text`; `lossy` puts "?" for a character without a
// byte, else the first such character ends the work with false.
bool encode(const QString& text, QByteArray& bytes, bool lossy)
{
    // After a false return `bytes` holds what came before the character that failed, so a caller
    // must not use it as the name.
    bytes.clear();
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes += char(u);
            continue;
        }
        if (u == kNoCharacter && i + 2 < text.size() && hexDigit(text.at(i + 1)) >= 0 &&
            hexDigit(text.at(i + 2)) >= 0) {
            const int b = hexDigit(text.at(i + 1)) * 16 + hexDigit(text.at(i + 2));
            // The mark with "8D" gives 8 * 16 + 13 = 0x8D, whose table entry is 0, so it is
            // accepted. With "80" it is not, because that byte has the euro sign and two texts
            // would then give one byte.
            if (b >= 0x80 && b < 0xA0 && kHighRow[b - 0x80] == 0) {
                bytes += char(b);
                // Steps over the two digits; the loop's own increment passes the mark.
                i += 2;
                continue;
            }
        }
        // U+0160 stands at index 10 and gives 0x8A. U+0080 to U+009F also come here, match no
        // entry and count as characters without a byte.
        int found = -1;
        for (int k = 0; k < 32; ++k) {
            if (kHighRow[k] == u && u != 0) {
                found = 0x80 + k;
                break;
            }
        }
        if (found >= 0) {
            bytes += char(found);
        } else if (lossy) {
            bytes += '?';
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

bool EncodeName(const QString& text, QByteArray& bytes) { return encode(text, bytes, false); }

QByteArray EncodeNameLossy(const QString& text)
{
    QByteArray bytes;
    // The result can be ignored: with `lossy` set, encode has no path that returns false.
    encode(text, bytes, true);
    return bytes;
}

} // namespace tarvik
