// A set of the 256 byte values, and a growable array of them (one per equal-character group).
#pragma once

#include <bitset>
#include <vector>

using TCharSet = std::bitset<256>;
using CharSetArray = std::vector<TCharSet>;

inline bool InSet(const TCharSet& set, unsigned char c) { return set.test(c); }
