// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A record of the game's files held as its N bytes, exactly as they lie in the
// file. The records built on it read and write their fields at fixed offsets;
// every byte they do not interpret is carried along untouched.

#include "model/NameText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <array>
#include <cstring>

namespace tarvik {

template <int N>
class ByteRecord {
public:
    static constexpr int Size = N;

    ByteRecord() { bytes_.fill(0); }

    // Raw access, for readers, writers and the builders of made-up files.
    quint8 Byte(int offset) const { return bytes_.at(offset); }
    void SetByte(int offset, quint8 value) { bytes_.at(offset) = value; }
    uchar* Data() { return bytes_.data(); }
    const uchar* Data() const { return bytes_.data(); }
    QByteArray ToBytes() const { return QByteArray(reinterpret_cast<const char*>(bytes_.data()), N); }
    // Copies up to N bytes; bytes beyond what is given keep their value.
    void Assign(const QByteArray& bytes)
    {
        std::memcpy(bytes_.data(), bytes.constData(), size_t(qMin<qsizetype>(bytes.size(), N)));
    }

    friend bool operator==(const ByteRecord&, const ByteRecord&) = default;

protected:
    // The bytes from the start up to the first zero byte, looking no further
    // than `width` bytes, as a name's text (Windows code page 1252).
    QString textUpToNul(int width) const { return DecodeName(bytesUpToNul(width)); }
    QByteArrayView bytesUpToNul(int width) const
    {
        const void* nul = std::memchr(bytes_.data(), 0, size_t(width));
        const int len = nul ? int(static_cast<const uchar*>(nul) - bytes_.data()) : width;
        return QByteArrayView(reinterpret_cast<const char*>(bytes_.data()), len);
    }
    // The first `width` bytes: the text's bytes, cut to `width`, padded with
    // zero bytes.
    void setText(int width, const QByteArray& text)
    {
        const QByteArray b = text.left(width);
        std::memset(bytes_.data(), 0, size_t(width));
        std::memcpy(bytes_.data(), b.constData(), size_t(b.size()));
    }
    // Little-endian words.
    quint16 word(int at) const { return quint16(bytes_[at] | (bytes_[at + 1] << 8)); }
    void setWord(int at, quint16 v)
    {
        bytes_[at] = quint8(v & 0xFF);
        bytes_[at + 1] = quint8(v >> 8);
    }

    std::array<uchar, N> bytes_;
};

} // namespace tarvik
