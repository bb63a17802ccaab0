// TSearchRec: one search request as the search dialog fills it and the search driver consumes it:
// the syntax, the option flags, the patterns with their display names, the heading and context
// restrictions and the option texts copied for display. Plain data, single-threaded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Values of TSearchRec::Syntax. The numbers are those of the settings file and the search history.
enum class TSearchSyntax : std::uint8_t {
    sxText = 0,
    sxRegExp = 1,
    sxTag = 2
};
using enum TSearchSyntax;

// Bits of TSearchRec::SearchFlags.
enum TSearchFlag : std::uint8_t {
    sfContextSearch = 1,  // restrict to the text between left and right context patterns
    sfHeadingSearch = 2,  // restrict to the text of matching headings
    sfSkipEqual = 4,      // skipping and equal characters take part in matching
    sfCaseSensitive = 8,  // "&Ignore case of letters" was cleared
    sfSentenceMode = 16,  // matches that cross a sentence end are dropped
};

class TSearchRec {
public:
    TSearchSyntax Syntax = sxText;
    std::uint8_t SearchFlags = 0;
    std::vector<std::string> PatternNames;  // display name of each pattern
    std::vector<std::string> Patterns;      // the pattern texts, parallel to PatternNames
    std::string LeftContext;
    std::string RightContext;  // may be empty
    std::string HeadStart;
    std::string HeadPattern;
    std::string HeadStop;
    std::string TextStart;
    std::string TextStop;
    std::string SkipCharsText;       // the skipping characters, when sfSkipEqual is set
    std::string EqualCharsText;      // the equal-character groups as typed (display only)
    std::uint32_t HitFrequency = 0;  // every Nth match becomes a hit (display only)

    bool HasFlag(TSearchFlag flag) const { return (SearchFlags & flag) != 0; }

    // Copies Syntax, SearchFlags and the eight texts from LeftContext to SkipCharsText; the
    // pattern lists, EqualCharsText and HitFrequency of this record stay as they are.
    void Assign(const TSearchRec& source);
};
