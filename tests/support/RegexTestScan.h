// A regex scan set up as the search driver sets one up: the expression, the skip and delimiter
// sets, and window and offset buffers that live as long as the scan. Not copyable: the scan
// points into its own buffers. Also the character tables such scans are compiled against.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "search/RegexSearch.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

// English tables (0x0409) with case ignored or not and skipping characters on or off.
inline std::unique_ptr<TCharTables> RegexTestTables(bool ignoreCase, bool skipping) {
    auto tables = std::make_unique<TCharTables>();
    ConcordConfig config;
    config.IgnoreCase = ignoreCase;
    config.UseSkipEqualChars = skipping;
    EXPECT_TRUE(tables->RebuildCharTables(0x0409, config));
    return tables;
}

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
