// Where a hit stands in its file: its line, its page, its line within the page and the values of
// the tracked tags there, as the tag information of a corpus file answers them. Output and the
// hit information ask through THitInfoLookup; until a file's tag information is collected, every
// number is unknown (-1) and every tracked-tag value "N/A".
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct THitLocation {
    std::int32_t LineNumber = -1;  // -1: not available
    std::int32_t PageNumber = -1;
    std::int32_t PageLine = -1;          // line counted from the start of the page
    std::vector<std::string> TagValues;  // one per tracked tag, in list order
};

// The location of the byte offset of file fileIndex. An empty lookup knows nothing.
using THitInfoLookup = std::function<THitLocation(std::int32_t fileIndex, std::int32_t offset)>;

// The value shown for a tracked tag whose value is not known.
inline constexpr const char* UnknownTagValue = "N/A";
