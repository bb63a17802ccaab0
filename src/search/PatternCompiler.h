// The text-pattern compiler and the word matcher of text and tag search.
//
// CompileContext turns one pattern into a TSearchContext: a sequence of terms (words with
// wildcards, part-of-speech tags, word ranges) in text and tag syntax, or one regular-expression
// term. MatchTerms then tells whether the terms match the words that follow the position of the
// context's CurrentReader; the search driver moves that position word by word. In text syntax a
// word is a run of characters outside the context's DelimiterSet; in tag syntax a token is a run of
// word characters (ccWord) or one part-of-speech tag (ccWordTag). All offsets are byte offsets of
// the corpus text.
//
// A context belongs to one search and is used on the user-interface thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "corpus/BufStream.h"
#include "search/SearchRec.h"
#include "tagset/ConcordConfig.h"
#include "text/CharSet.h"

class TCharTables;

// The search options and character tables a pattern is compiled with; they must outlive the
// compiled context.
struct TMatchTables {
    const ConcordConfig& Config;
    const TCharTables& CharTables;
};
class TCharTables;
class TRegExp;
class TSearch;

// Values of TTerm::TermKind.
enum class TTermKind : std::uint8_t {
    tkWord = 0,       // one word: a word pattern with wildcards
    tkTag = 1,        // one part-of-speech tag: a tag pattern with wildcards, possibly empty
    tkMetaTag = 2,    // one part-of-speech tag matching a meta tag: the meta tag's name
    tkRegExp = 3,     // the whole pattern as a regular expression
    tkWordRange = 4,  // MatchWordsLo to MatchWordsHi arbitrary words
    tkAnyWords = 5,   // any number of words, zero included
};
using enum TTermKind;

class TTerm {
public:
    TTerm();
    TTerm(TTermKind kind, std::string text);
    ~TTerm();

    TTermKind TermKind = tkWord;
    std::string TermText;
    std::unique_ptr<TRegExp> TermRegExp;  // tkRegExp only
};

using TTermArray = std::vector<std::unique_ptr<TTerm>>;

// Most words (tokens, word ranges included) a text or tag pattern may hold: the matcher goes one
// level deeper for each, and the pattern box holds far fewer.
constexpr std::size_t MaxPatternTokens = 1000;

// Longest word kept for matching; longer words are still read to their end.
constexpr std::size_t MaxSearchWordLength = 255;

class TSearchContext {
public:
    TSearchContext();
    ~TSearchContext();
    TSearchContext(const TSearchContext&) = delete;
    TSearchContext& operator=(const TSearchContext&) = delete;

    TSearch* Owner = nullptr;  // gives the cancel flag and progress; none outside a search
    TSearchSyntax Syntax = sxText;
    TTermArray Terms;
    std::int32_t TermCount = 0;
    TBufStream* CurrentReader = nullptr;  // the reader currently matched against; not owned
    TCharSet SkipSet;                     // skipping characters; empty unless they are in use
    std::string EqualCharsText;           // for display only
    bool CaseSensitive = false;
    TCharSet DelimiterSet;   // what ends a word in text syntax
    std::string WordBuffer;  // the last word read, at most 255 characters
    // True when the last ReadSearchWord found no word because the reader had no more bytes (and
    // before anything was read). An empty word alone is no end: an empty tag reads as one.
    bool AtRangeEnd = true;
    // Storage of regular-expression search, sized by that search on first use: the text window
    // (8192 characters and a terminating zero) followed by what the next scan takes over, and one
    // left-out count per window character.
    std::vector<char> RegexWindow;
    std::vector<std::int32_t> RegexOffsets;
    TCharClass LastTokenClass = ccWord;  // class of the token last read in tag syntax
    std::int32_t MatchStart = 0;
    std::int32_t MatchEnd = 0;
    std::string PatternName;  // display name, set by the search
    // Matching of word ranges remembers where the terms after a range failed to match, so that
    // no attempt tries them there again: key term index << 32 | reader position, value the
    // AtRangeEnd that failure left. BeginMatching clears it; only patterns with a word range use it.
    std::unordered_map<std::uint64_t, bool> FailedMatches;
    bool HasWordRange = false;
    // Match by plain backtracking: no remembered failures and the recursive word matcher. Slow on
    // patterns with many wildcards or word ranges; the reference the usual matching is held to.
    bool Backtracking = false;
    // Text syntax: the byte scan for where the first word can begin (see LiteralScan.h); no
    // positions when the pattern does not allow one.
    TByteScan FirstWordScan;

    // The options and tables the pattern was compiled with; they must outlive the context.
    const ConcordConfig* Config = nullptr;
    const TCharTables* Tables = nullptr;
};

// The next token of a text or tag pattern from pos on: "@" or "@@" (the word-range wildcard once
// or twice, further ones skipped), else the run up to a space, a tab, the end or a word-range
// wildcard. Spaces and tabs after the token are skipped. An empty result ends the pattern.
std::string NextPatternToken(std::string_view pattern, std::size_t& pos, OptChar wordRangeWildcard);

// Compiles pattern in the given syntax with the options of tables.Config and tables.CharTables.
// skipSet holds the skipping characters (empty unless they are in use). A regular expression that
// does not compile raises ERegExp with the engine's message.
std::unique_ptr<TSearchContext> CompileContext(const TMatchTables& tables, const std::string& pattern,
                                               bool caseSensitive, const std::string& equalCharsText,
                                               const TCharSet& skipSet, TSearchSyntax syntax);

// Reads the next word (text syntax) or token (tag syntax) from the context's CurrentReader into
// WordBuffer and returns it, lower-cased unless the context is case-sensitive. At the end of the
// reader's range the result is empty and AtRangeEnd is set; a tag token may be empty too (a tag
// with no text, "./." with the delimiter '/'), which leaves AtRangeEnd clear. A NUL byte in the
// text is a delimiter, not the end.
const std::string& ReadSearchWord(TSearchContext& context);

// Whether word matches the word pattern, with the wildcards of the context's options and its
// skipping and equal characters. Takes time in proportion to the word's length times the number
// of wildcards, whatever the pattern.
bool MatchWord(const TSearchContext& context, std::string_view word, std::string_view pattern);
// The same answer by recursive backtracking, which takes exponential time on patterns with many
// zero-or-more or zero-or-one wildcards; what MatchWord does for a context set to Backtracking.
bool MatchWordBacktracking(const TSearchContext& context, std::string_view word, std::string_view pattern);

// Whether the tag text just read matches a tag term (kind 1 or 2). A meta tag that no longer
// exists raises "Unknown meta tag: " followed by its name.
bool MatchTagTerm(const TSearchContext& context, std::string_view tag, const TTerm& term);

// Starts matching the context against its CurrentReader's range: forgets the failures remembered
// for an earlier reader or range. The search driver calls it on every search for a next match.
void BeginMatching(TSearchContext& context);

// Whether the terms from termIndex on match the words that follow the reader's position.
// restartPosition and firstToken are the state of the driver's attempt: where its next attempt
// starts, and whether this attempt has not yet read its first token.
bool MatchTerms(TSearchContext& context, std::int32_t termIndex, std::int32_t& restartPosition,
                bool& firstToken);
