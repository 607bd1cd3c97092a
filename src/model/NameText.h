// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts of the names in the game's records: bytes of the Windows code
// page 1252, the one the game and its editor show them in. There the bytes
// 0x80 to 0x9F are letters and signs (the euro sign, typographic quotes,
// S and Z with caron, oe, Y with diaeresis and so on), 0xA0 to 0xFF are
// Latin-1. The five bytes that the code page leaves without a character
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) read as the replacement character followed
// by their two hex digits, "\uFFFD81", which no other byte gives: every name
// stays visible, and different bytes never read as the same text.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace tarvik {

QString DecodeName(QByteArrayView bytes);

// The bytes of `text` read back: exactly the bytes DecodeName took, for any
// text it gave. False when a character has no byte in the code page.
bool EncodeName(const QString& text, QByteArray& bytes);
// As above, with "?" for a character that has no byte.
QByteArray EncodeNameLossy(const QString& text);

} // namespace tarvik
