// ConcordConfig: the one record of search options of the program, with the neighbouring batch,
// tag, part-of-speech and font settings. One instance lives in the program state from start to
// exit; it is filled from the settings file and written back at exit. Not thread-safe:
// user-interface thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/FontSetting.h"
#include "tagset/ContextRecord.h"
#include "tagset/SortKey.h"
#include "tagset/WordTagForm.h"
#include "text/CharSet.h"
#include "text/CharTableOptions.h"

class TIniFile;

// A meta-tag name with its list of tag patterns.
struct TMetaTag {
    std::string Name;
    std::vector<std::string> Patterns;
};

// A wildcard or separator character that may be switched off (no character).
using OptChar = std::optional<unsigned char>;

// The character-table options (word delimiters, equal-character groups, case folding) are the
// inherited TCharTableOptions, so the character tables are built from this record directly.
class ConcordConfig : public TCharTableOptions {
public:
    ConcordConfig();  // the start values of program start (MaximumHits 1024, fonts, ...)

    std::uint32_t MaximumHits = 1024;
    std::int32_t FrequencyOfHits = 0;
    TContextSpec Context;
    std::string SkippingChars;
    std::string EqualChars;
    OptChar WildCard0orMore;
    OptChar WildCard0or1;
    OptChar WildCardExactly1;
    OptChar WildCardMatchWords;
    std::uint8_t MatchWordsLo = 0;
    std::uint8_t MatchWordsHi = 0;
    OptChar TagSearchSeparator;
    bool SentenceMode = false;
    bool RegularExpressions = false;
    bool TagSearch = false;
    TContextSpec BatchContext;
    bool BatchSuppressTags = false;
    bool BatchSuppressPartOfSpeech = false;
    bool BatchSuppressWords = false;
    TSortKey BatchFirstKey = skNone;
    bool BatchFirstReverse = false;
    TSortKey BatchSecondKey = skNone;
    bool BatchSecondReverse = false;
    TSortKey BatchThirdKey = skNone;
    bool BatchThirdReverse = false;
    std::string AdvCollocationText;
    std::optional<TSortLevels> BatchSortLevels;
    TFontSpec NormalFont;
    TFontSpec HiliteFont;
    // The font hits are highlighted in. A highlight font the user never chose (the built-in one)
    // follows the normal font, so a larger display font does not leave the hit small; only its
    // colour is the highlight's.
    TFontSpec ShownHiliteFont() const;
    unsigned char TagStart = 0;
    unsigned char TagStop = 0;
    std::string PageSeparator;
    bool ShowLines = false;
    bool ShowPages = false;
    bool RelativeLines = false;
    TWordTagForm WordTag = wtNone;
    bool wTagBefore = false;
    unsigned char wTagDelimiter = 0;
    std::vector<std::string> wTagStarts;
    unsigned char wTagStop = 0;
    std::vector<TMetaTag> MetaTags;

    // Sets every field to the defaults of the options table (what an absent settings file gives,
    // except MaximumHits which reads as 500 there).
    void SetDefaults();

    bool ParseEqualChars();
    bool CharsEqual(unsigned char a, unsigned char b) const;
    TCharSet WordDelimiterSet() const;
    void ClearWordTagLists();
};
