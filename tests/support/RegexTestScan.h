// A regex scan set up as the search driver sets one up: the expression, the skip and delimiter
// sets, and window and offset buffers that live as long as the scan. Not copyable: the scan
// points into its own buffers.
#pragma once

#include <cstdint>
#include <vector>

#include "search/RegexSearch.h"

struct TTestRegexScan {
    TTestRegexScan(TRegExp& re, const TCharSet& delimiters, const TCharSet& skip = {},
                   IRegexScanOwner* owner = nullptr) {
        Scan.RegExp = &re;
        Scan.SkipSet = skip;
        Scan.DelimiterSet = delimiters;
        Scan.Owner = owner;
        Scan.Window = &Window;
        Scan.Offsets = &Offsets;
    }
    TTestRegexScan(const TTestRegexScan&) = delete;
    TTestRegexScan& operator=(const TTestRegexScan&) = delete;

    std::vector<char> Window;
    std::vector<std::int32_t> Offsets;
    TRegexScan Scan;
};
