// TVectorByteSet: a set of byte codes laid out so that 16 bytes are tested against it at once
// with the SSSE3 byte shuffle: two 16-entry tables indexed by a byte's low four bits, whose entry
// holds one bit per value of its high four bits (the first table for codes below 128, the second
// for the others).
//
// The processor may lack the instructions: VectorByteSetsAvailable() tells, once for the run,
// whether it has them and the bit-count instruction. VectorByteSetMask may only be called when it
// is true, from code compiled for that target (KWIXEL_TARGET_BYTE_SETS, under which
// __builtin_popcount is one instruction); where the compiler cannot target it, KWIXEL_VECTOR_BYTE_SETS is 0 and
// VectorByteSetsAvailable() false. Plain data and functions, any thread.
#pragma once

#include <cstdint>

#include "text/CharSet.h"

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define KWIXEL_VECTOR_BYTE_SETS 1
#define KWIXEL_TARGET_BYTE_SETS __attribute__((target("ssse3,popcnt")))
#include <tmmintrin.h>
#else
#define KWIXEL_VECTOR_BYTE_SETS 0
#endif

struct TVectorByteSet {
    alignas(16) std::uint8_t Low[16] = {};   // bit h of entry l: code 16 * h + l is in the set (h < 8)
    alignas(16) std::uint8_t High[16] = {};  // bit h of entry l: code 16 * (h + 8) + l is in the set
};

TVectorByteSet MakeVectorByteSet(const TCharSet& set);

// Whether this processor runs the shuffle and bit-count instructions.
bool VectorByteSetsAvailable();

#if KWIXEL_VECTOR_BYTE_SETS
// Bit j is set when byte j of bytes is in the set.
KWIXEL_TARGET_BYTE_SETS inline unsigned VectorByteSetMask(const TVectorByteSet& set, __m128i bytes) {
    const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(set.Low));
    const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(set.High));
    // The shuffle gives 0 for an index byte with its top bit set, so each table answers for its
    // own half of the codes.
    const __m128i inLow = _mm_shuffle_epi8(low, bytes);
    const __m128i inHigh = _mm_shuffle_epi8(high, _mm_xor_si128(bytes, _mm_set1_epi8(static_cast<char>(0x80))));
    const __m128i bitOf = _mm_setr_epi8(1, 2, 4, 8, 16, 32, 64, static_cast<char>(-128), 1, 2, 4, 8, 16, 32, 64,
                                        static_cast<char>(-128));
    const __m128i highBits = _mm_and_si128(_mm_srli_epi16(bytes, 4), _mm_set1_epi8(0x0F));
    const __m128i bit = _mm_shuffle_epi8(bitOf, highBits);
    const __m128i member = _mm_and_si128(_mm_or_si128(inLow, inHigh), bit);
    return ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(member, _mm_setzero_si128()))) & 0xFFFFu;
}
#endif
