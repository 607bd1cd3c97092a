// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/BitPool.h"

#include <algorithm>
#include <cstring>

namespace tarvik {

// Keeps one bit per slot in a block of 16-bit words; Resize alone allocates and frees that block,
// so the destructor only has to resize to 0.
TBitPool::~TBitPool()
{
    Resize(0);
}

void TBitPool::Resize(int bitCount)
{
    // The count is kept in a qint16, whose largest value is 32767.
    bitCount = std::clamp(bitCount, 0, 32767);
    if (bitCount == m_bitCount)
        return;
    const int newBytes = WordCount(bitCount) * 2;
    const int oldBytes = WordCount(m_bitCount) * 2;
    if (newBytes != oldBytes) {
        quint16* block = nullptr;
        if (newBytes > 0) {
            block = new quint16[size_t(newBytes / 2)]();
            if (m_words)
                std::memcpy(block, m_words, size_t(std::min(oldBytes, newBytes)));
        }
        delete[] m_words;
        m_words = block;
    }
    m_bitCount = qint16(bitCount);
}

void TBitPool::SetBit(int bit, bool on)
{
    // The bound is the whole block: 20 bits take two words, so bit 31 passes and bit 32 is
    // refused.
    if (bit < 0 || bit / 16 >= WordCount(m_bitCount))
        return;
    const quint16 mask = quint16(1u << (bit % 16));
    if (on)
        m_words[bit / 16] |= mask;
    else
        m_words[bit / 16] &= quint16(~mask);
}

bool TBitPool::TestBit(int bit) const
{
    if (bit < 0 || bit / 16 >= WordCount(m_bitCount))
        return false;
    return (m_words[bit / 16] >> (bit % 16)) & 1u;
}

int TBitPool::FirstClear() const
{
    const int words = WordCount(m_bitCount);
    for (int w = 0; w < words; ++w) {
        if (m_words[w] == 0xFFFF)
            continue;
        int j = 0;
        while ((m_words[w] >> j) & 1u)
            ++j;
        const int i = w * 16 + j;
        // The clear bit may lie past the count: with bits 0 to 19 of 20 set, i is 20 and the
        // answer is -1.
        return i < m_bitCount ? i : -1;
    }
    return -1;
}

} // namespace tarvik
