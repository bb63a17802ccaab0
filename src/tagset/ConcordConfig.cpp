/*
 * Sets the search options to their defaults and answers questions derived from them. EqualChars is
 * only text: ParseEqualChars has to run after it changes, because CharsEqual reads the parsed
 * EqualCharGroups. WordDelimiterSet is computed anew on each call, so it follows NonWordChars and
 * the wildcards without a further step.
 */
#include "tagset/ConcordConfig.h"

// The other fields keep their in-class values, which are not all those of SetDefaults:
// FrequencyOfHits is 0 here rather than 1, and NonWordChars is empty.
ConcordConfig::ConcordConfig() {
    NormalFont = SystemFont();
    HiliteFont = SystemFont();
    HiliteFont.Color = clBlue;
}

void ConcordConfig::SetDefaults() {
    MaximumHits = 1024;
    FrequencyOfHits = 1;
    Context = TContextSpec{};
    NonWordChars = DefaultNonWordChars;
    SkippingChars = "-=";
    EqualChars.clear();
    EqualCharGroups.clear();
    WildCard0orMore = '*';
    WildCard0or1 = '%';
    WildCardExactly1 = '?';
    WildCardMatchWords = '@';
    MatchWordsLo = 2;
    MatchWordsHi = 5;
    TagSearchSeparator = '&';
    IgnoreCase = true;
    UseSkipEqualChars = false;
    SentenceMode = false;
    RegularExpressions = false;
    TagSearch = false;
    BatchContext = TContextSpec{};
    BatchSuppressTags = false;
    BatchSuppressPartOfSpeech = false;
    BatchSuppressWords = false;
    BatchFirstKey = skNone;
    BatchFirstReverse = false;
    BatchSecondKey = skNone;
    BatchSecondReverse = false;
    BatchThirdKey = skNone;
    BatchThirdReverse = false;
    AdvCollocationText.clear();
    BatchSortLevels.reset();
    NormalFont = SystemFont();
    HiliteFont = SystemFont();
    HiliteFont.Color = clBlue;
    TagStart = '<';
    TagStop = '>';
    PageSeparator.clear();
    ShowLines = false;
    ShowPages = false;
    RelativeLines = false;
    WordTag = wtNone;
    wTagBefore = false;
    wTagDelimiter = '_';
    wTagStarts.clear();
    wTagStop = '>';
    MetaTags.clear();
}

TFontSpec ConcordConfig::ShownHiliteFont() const {
    TFontSpec builtIn = SystemFont();
    builtIn.Color = clBlue;
    // The whole font is compared, so a highlight font that differs from the built-in one only in
    // colour keeps its own size too.
    if (!(HiliteFont == builtIn)) return HiliteFont;
    TFontSpec shown = NormalFont;
    shown.Color = HiliteFont.Color;
    return shown;
}

// '=' joins members and ';' ends a group, with spaces ignored: "A=B; C=D" gives {A,B} and {C,D}.
// The groups collect in a local array, so a false return leaves EqualCharGroups as it was, while
// an empty text clears it.
bool ConcordConfig::ParseEqualChars() {
    std::string text;
    for (char c : EqualChars)
        if (c != ' ') text += c;

    CharSetArray groups;
    if (!text.empty()) {
        if (text.back() != ';') text += ';';
        TCharSet group;
        bool empty = true;
        bool expectMember = true;
        for (char ch : text) {
            auto c = static_cast<unsigned char>(ch);
            if (c == ';') {
                if (empty) return false;
                groups.push_back(group);
                group.reset();
                empty = true;
                expectMember = true;
            } else if (expectMember) {
                // The unsigned value lets bytes from 128 up pass; digits and a second '=' in a row
                // lie below 'A' and fail.
                if (c < 'A') return false;
                group.set(c);
                empty = false;
                expectMember = false;
            } else {
                if (c != '=') return false;
                expectMember = true;
            }
        }
    }
    EqualCharGroups = std::move(groups);
    return true;
}

// Groups are not chained: with {a,b} and {b,c}, a equals b and b equals c, but a does not equal c.
bool ConcordConfig::CharsEqual(unsigned char a, unsigned char b) const {
    if (a == b) return true;
    if (!UseSkipEqualChars) return false;
    for (const TCharSet& group : EqualCharGroups)
        if (group.test(a) && group.test(b)) return true;
    return false;
}

TCharSet ConcordConfig::WordDelimiterSet() const {
    TCharSet set;
    for (int c = 0; c <= 32; ++c) set.set(c);
    for (char c : NonWordChars) set.set(static_cast<unsigned char>(c));
    for (const OptChar& wildcard : {WildCard0orMore, WildCard0or1, WildCardExactly1, WildCardMatchWords})
        if (wildcard) set.set(*wildcard);
    return set;
}

void ConcordConfig::ClearWordTagLists() {
    wTagStarts.clear();
    MetaTags.clear();
}
