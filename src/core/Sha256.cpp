// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Sha256.h"

#include <QCryptographicHash>

#include <cstdint>
#include <cstring>

#if (defined(__x86_64__) || defined(_M_X64)) && (defined(__GNUC__) || defined(__clang__))
// Computes SHA-256 by one of two routes that give the same 32 bytes. On x86-64 with GCC or Clang a
// block routine built on the SHA instructions is compiled in, and a processor check stored in a
// constant decides whether it runs; otherwise Qt's hash does the work. processorSha256 calls
// compress twice, first on the whole blocks in place and then on a padded tail, with the state
// carried from one call to the next.
#define TARVIK_SHA_X86 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace tarvik {

#ifdef TARVIK_SHA_X86
namespace {

// The alignment is required by the aligned load in compress, which takes four constants at a time.
alignas(16) const uint32_t kRound[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

bool processorHasSha()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d)) return false;
    // Both bits are taken now because the next query overwrites c.
    const bool ssse3 = c & (1u << 9), sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d)) return false;
    // compress is compiled for all three extensions, and lacking one would mean an illegal
    // instruction.
    return ssse3 && sse41 && (b & (1u << 29));
}

// The rounds over `blocks` blocks of 64 bytes. The state is kept in the
// order the instructions want it: ABEF and CDGH.
__attribute__((target("sha,ssse3,sse4.1"))) void compress(uint32_t state[8], const unsigned char* data,
                                                             size_t blocks)
{
    // Reverses the bytes of each 32-bit word, as the message is big-endian: bytes 61 62 63 80
    // become 0x61626380.
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    __m128i tmp = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0xB1);
    __m128i cdgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state + 4)), 0x1B);
    // From the highest lane down, tmp holds CDAB and cdgh holds EFGH. AB and EF join here; the
    // blend then joins CD and GH.
    __m128i abef = _mm_alignr_epi8(tmp, cdgh, 8);
    cdgh = _mm_blend_epi16(cdgh, tmp, 0xF0);
    for (; blocks > 0; --blocks, data += 64) {
        const __m128i abefBefore = abef, cdghBefore = cdgh;
        __m128i w[4];
        for (int i = 0; i < 4; ++i)
            w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(data + 16 * i)), byteOrder);
        // Sixteen passes of four rounds make the 64. The four slots of w form a ring: at i = 4,
        // slot 0 gives up words 0-3 for words 16-19.
        for (int i = 0; i < 16; ++i) {
            if (i >= 4) {
                // w[t] from w[t-16] (in this slot), w[t-15..], w[t-7..], w[t-2..].
                __m128i t = _mm_sha256msg1_epu32(w[i & 3], w[(i + 1) & 3]);
                t = _mm_add_epi32(t, _mm_alignr_epi8(w[(i + 3) & 3], w[(i + 2) & 3], 4));
                w[i & 3] = _mm_sha256msg2_epu32(t, w[(i + 3) & 3]);
            }
            __m128i msg = _mm_add_epi32(w[i & 3], _mm_load_si128(reinterpret_cast<const __m128i*>(kRound + 4 * i)));
            // Each instruction does two rounds and returns the new ABEF, while the old ABEF serves
            // as the new CDGH. The variables therefore swap roles, and the second call swaps them
            // back.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, msg);
            // The instruction reads only the low two words, so the upper pair is moved down.
            msg = _mm_shuffle_epi32(msg, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, msg);
        }
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // Undoes the reordering, so the state leaves as A to H and can go into another call.
    tmp = _mm_shuffle_epi32(abef, 0x1B);
    cdgh = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), _mm_blend_epi16(tmp, cdgh, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state + 4), _mm_alignr_epi8(cdgh, tmp, 8));
}

QByteArray processorSha256(QByteArrayView bytes)
{
    uint32_t state[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                         0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = size_t(bytes.size());
    const size_t whole = size / 64;
    compress(state, data, whole);
    // The last bytes, the 0x80 mark and the length in bits, big-endian.
    unsigned char tail[128] = {};
    const size_t rest = size % 64;
    // Empty input may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (rest) std::memcpy(tail, data + whole * 64, rest);
    tail[rest] = 0x80;
    // The mark and the length need 9 bytes: a rest of 55 still fits one block, 56 takes two.
    const size_t tailBlocks = rest + 1 + 8 <= 64 ? 1 : 2;
    const uint64_t bits = uint64_t(size) * 8;
    // The length ends the last block used: for 3 bytes, tail[63] is 24 and the seven bytes before
    // it are 0.
    for (int i = 0; i < 8; ++i) tail[tailBlocks * 64 - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    compress(state, tail, tailBlocks);
    QByteArray digest(32, Qt::Uninitialized);
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 4; ++k) digest[4 * i + k] = char(state[i] >> (24 - 8 * k));
    return digest;
}

// Before this initializer runs the flag is zero, so an earlier call takes Qt's route.
const bool kProcessorSha = processorHasSha();

} // namespace
#endif

bool Sha256UsesProcessor()
{
#ifdef TARVIK_SHA_X86
    return kProcessorSha;
#else
    return false;
#endif
}

QByteArray Sha256(QByteArrayView bytes)
{
#ifdef TARVIK_SHA_X86
    if (kProcessorSha) return processorSha256(bytes);
#endif
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

} // namespace tarvik
