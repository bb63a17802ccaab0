// The vector byte sets answer for every code exactly as the sets they are made from.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "text/VectorByteSet.h"

namespace {

#if KWIXEL_VECTOR_BYTE_SETS
// Bit j: code first + j is in the set, by the vector test.
KWIXEL_TARGET_BYTE_SETS unsigned MaskOfCodes(const TVectorByteSet& set, int first) {
    alignas(16) unsigned char bytes[16];
    for (int j = 0; j < 16; ++j)
        bytes[j] = static_cast<unsigned char>(first + j);
    return VectorByteSetMask(set, _mm_load_si128(reinterpret_cast<const __m128i*>(bytes)));
}
#endif

TEST(VectorByteSet, TestsEveryCodeAsTheSetHasIt) {
    if (!VectorByteSetsAvailable())
        GTEST_SKIP() << "this processor lacks the shuffle instructions";
#if KWIXEL_VECTOR_BYTE_SETS
    std::vector<TCharSet> sets(4);
    sets[1].set();  // all codes
    for (int c = 0; c <= 32; ++c)
        sets[2].set(static_cast<std::size_t>(c));
    sets[2].set(0x80).set(0xFF).set('.').set(0x7F);  // the edges of each half
    std::mt19937 random(7);
    for (int c = 0; c < 256; ++c)
        if (random() % 3 == 0)
            sets[3].set(static_cast<std::size_t>(c));
    for (std::size_t s = 0; s < sets.size(); ++s) {
        const TVectorByteSet vector = MakeVectorByteSet(sets[s]);
        for (int first = 0; first < 256; first += 16) {
            unsigned expected = 0;
            for (int j = 0; j < 16; ++j)
                if (sets[s].test(static_cast<std::size_t>(first + j)))
                    expected |= 1u << j;
            EXPECT_EQ(MaskOfCodes(vector, first), expected) << "set " << s << ", codes from " << first;
        }
    }
#endif
}

}  // namespace
