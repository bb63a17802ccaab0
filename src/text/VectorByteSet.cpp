/*
 * Turns a set of byte codes into two bit tables indexed by a code's low four bits, and reports
 * whether the processor has SSSE3 and POPCNT.
 */
#include "text/VectorByteSet.h"

TVectorByteSet MakeVectorByteSet(const TCharSet& set) {
    TVectorByteSet vector;
    for (int code = 0; code < 256; ++code) {
        if (!set.test(static_cast<std::size_t>(code)))
            continue;
        const int low = code & 0x0F;
        const int high = code >> 4;
        // Eight bits per entry cover half the high nibbles, hence two tables: 0xC5 sets bit 12 - 8
        // = 4 of High[5].
        if (high < 8)
            vector.Low[low] |= static_cast<std::uint8_t>(1u << high);
        else
            vector.High[low] |= static_cast<std::uint8_t>(1u << (high - 8));
    }
    return vector;
}

bool VectorByteSetsAvailable() {
#if KWIXEL_VECTOR_BYTE_SETS
    static const bool available = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    return available;
#else
    return false;
#endif
}
