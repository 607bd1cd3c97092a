// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bit set that tells which slots of a picture list are in use.

#include <QtGlobal>

namespace tarvik {

// A growable set of bits kept in 16-bit words; bit i is bit (i mod 16) of
// word (i div 16). The block changes only when the bit count crosses a
// multiple of 16; new bits are 0.
class TBitPool {
public:
    TBitPool() = default;
    ~TBitPool();
    TBitPool(const TBitPool&) = delete;
    TBitPool& operator=(const TBitPool&) = delete;

    // A negative count counts as 0.
    void Resize(int bitCount);
    // Bit numbers outside the block are ignored (TestBit gives false); bits
    // inside the block but at or above BitCount() may be set and tested.
    void SetBit(int bit, bool on);
    bool TestBit(int bit) const;
    // The lowest clear bit below BitCount(), or -1.
    int FirstClear() const;

    int BitCount() const { return m_bitCount; }
    int BlockBytes() const { return WordCount(m_bitCount) * 2; }
    // The block itself (null without one); exposed so that one can tell
    // whether a resize kept it.
    const quint16* Words() const { return m_words; }

private:
    static int WordCount(int bits) { return (bits + 15) / 16; }
    qint16 m_bitCount = 0;
    quint16* m_words = nullptr;
};

} // namespace tarvik
