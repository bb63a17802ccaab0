#include "search/PatternCompiler.h"

#include <algorithm>
#include <array>

#include "base/Errors.h"
#include "search/LiteralScan.h"
#include "search/RegExp.h"
#include "search/Search.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

TTerm::TTerm() = default;
TTerm::TTerm(TTermKind kind, std::string text) : TermKind(kind), TermText(std::move(text)) {}
TTerm::~TTerm() = default;

TSearchContext::TSearchContext() = default;
TSearchContext::~TSearchContext() = default;

namespace {

// MatchTerms without its progress tick, cancel test and remembered failures.
bool MatchTermsFrom(TSearchContext& context, std::int32_t termIndex, std::int32_t& restartPosition,
                    bool& firstToken);

bool IsChar(OptChar option, unsigned char c) { return option && *option == c; }

bool IsCharWildcard(const ConcordConfig& config, unsigned char c) {
    return IsChar(config.WildCard0orMore, c) || IsChar(config.WildCard0or1, c) ||
           IsChar(config.WildCardExactly1, c);
}

// The text standing for "any word" or "any tag": the zero-or-more wildcard alone.
std::string AnyText(const ConcordConfig& config) {
    return config.WildCard0orMore ? std::string(1, static_cast<char>(*config.WildCard0orMore)) : std::string();
}

std::string LowerUnlessCaseSensitive(const TSearchContext& context, std::string_view text) {
    return context.CaseSensitive ? std::string(text) : context.Tables->LowerCaseText(text);
}

const TMetaTag* FindMetaTag(const TSearchContext& context, std::string_view name) {
    std::string wanted = context.Tables->LowerCaseText(name);
    for (const TMetaTag& metaTag : context.Config->MetaTags)
        if (context.Tables->LowerCaseText(metaTag.Name) == wanted) return &metaTag;
    return nullptr;
}

TCharSet ComputeDelimiterSet(const ConcordConfig& config, const TCharSet& skipSet) {
    TCharSet set;
    for (int c = 0; c <= 32; ++c) set.set(c);
    for (unsigned char c : config.NonWordChars) set.set(c);
    for (OptChar wildcard : {config.WildCard0orMore, config.WildCard0or1, config.WildCardExactly1})
        if (wildcard) set.set(*wildcard);
    return set & ~skipSet;
}

// Adds the word term and the tag term of one tag-search token, in the order in which word and tag
// stand in the corpus.
void AddTagPair(TSearchContext& context, std::string word, std::string tag) {
    const ConcordConfig& config = *context.Config;
    bool hasWildcard = false;
    for (unsigned char c : tag) hasWildcard = hasWildcard || IsCharWildcard(config, c);
    TTermKind tagKind = (!hasWildcard && FindMetaTag(context, tag)) ? tkMetaTag : tkTag;
    auto wordTerm = std::make_unique<TTerm>(tkWord, std::move(word));
    auto tagTerm = std::make_unique<TTerm>(tagKind, std::move(tag));
    if (config.WordTag != wtEmbedded && config.wTagBefore) {
        context.Terms.push_back(std::move(tagTerm));
        context.Terms.push_back(std::move(wordTerm));
    } else {
        context.Terms.push_back(std::move(wordTerm));
        context.Terms.push_back(std::move(tagTerm));
    }
}

void CompileToken(TSearchContext& context, const std::string& token) {
    const ConcordConfig& config = *context.Config;
    std::string wildcard = config.WildCardMatchWords ? std::string(1, static_cast<char>(*config.WildCardMatchWords)) : "";
    if (!wildcard.empty() && token == wildcard) {
        context.Terms.push_back(std::make_unique<TTerm>(tkWordRange, ""));
        return;
    }
    if (!wildcard.empty() && token == wildcard + wildcard) {
        context.Terms.push_back(std::make_unique<TTerm>(tkAnyWords, ""));
        return;
    }
    std::string text = LowerUnlessCaseSensitive(context, token);
    if (context.Syntax == sxText) {
        context.Terms.push_back(std::make_unique<TTerm>(tkWord, std::move(text)));
        return;
    }
    std::string any = AnyText(config);
    std::size_t separator = config.TagSearchSeparator ? text.find(static_cast<char>(*config.TagSearchSeparator))
                                                      : std::string::npos;
    if (separator != std::string::npos) {
        std::string word = text.substr(0, separator);
        std::string tag = text.substr(separator + 1);
        AddTagPair(context, word.empty() ? any : word, tag.empty() ? any : tag);
    } else if (!any.empty() && text == any + any) {
        AddTagPair(context, any, "");
    } else {
        AddTagPair(context, text, any);
    }
}

// The text of a tag that stands outside its word: the run without the start string that opened it
// and without its stop character.
std::string OutsideTagText(const TSearchContext& context, const std::string& run) {
    const TBufStream& reader = *context.CurrentReader;
    std::size_t startLength = static_cast<std::size_t>(std::max<std::int32_t>(reader.WordTagStartLength, 0));
    std::size_t end = run.size();
    if (end > startLength && InSet(reader.WordTagStopSet, static_cast<unsigned char>(run[end - 1]))) --end;
    return startLength < end ? run.substr(startLength, end - startLength) : std::string();
}

bool IsTagToken(const TSearchContext& context) { return context.LastTokenClass == ccWordTag; }
bool IsWordToken(const TSearchContext& context) { return context.LastTokenClass == ccWord; }

// A tag term that a word without a tag satisfies: no meta tag, and an empty or "any" text.
bool IsOptionalTag(const TSearchContext& context, const TTerm& tagTerm) {
    return tagTerm.TermKind != tkMetaTag && (tagTerm.TermText.empty() || tagTerm.TermText == AnyText(*context.Config));
}

void StepBack(TSearchContext& context, std::int32_t position) {
    context.CurrentReader->SetPosition(position);
    context.CurrentReader->ResetTagState();
}

void Tick(TSearchContext& context) {
    if (context.Owner) context.Owner->ProgressTick();
}

bool IsCancelled(const TSearchContext& context) { return context.Owner && context.Owner->Cancelled; }

// One word of a word range: a word and its tag (two tokens) in tag syntax. False at the end.
bool SkipRangeWord(TSearchContext& context) {
    int tokens = context.Syntax == sxTag ? 2 : 1;
    for (int n = 0; n < tokens; ++n) {
        ReadSearchWord(context);
        if (context.AtRangeEnd) return false;
    }
    return true;
}

bool IsBranchingWildcard(const ConcordConfig& config, unsigned char c) {
    return IsChar(config.WildCard0orMore, c) || IsChar(config.WildCard0or1, c);
}

bool BacktrackWordAt(const TSearchContext& context, std::string_view w, std::size_t wi, std::string_view p,
                     std::size_t pi) {
    const ConcordConfig& config = *context.Config;
    while (true) {
        if (pi < p.size() && wi < w.size()) {
            while (wi < w.size() && InSet(context.SkipSet, static_cast<unsigned char>(w[wi]))) ++wi;
        }
        if (pi >= p.size() || wi >= w.size()) break;
        unsigned char c = static_cast<unsigned char>(p[pi]);
        if (IsChar(config.WildCard0orMore, c)) {
            if (pi + 1 == p.size()) return true;
            for (std::size_t from = wi; from < w.size(); ++from)
                if (BacktrackWordAt(context, w, from, p, pi + 1)) return true;
            return false;
        }
        if (IsChar(config.WildCard0or1, c)) {
            if (pi + 1 == p.size()) return w.size() - wi == 1;
            return BacktrackWordAt(context, w, wi, p, pi + 1) || BacktrackWordAt(context, w, wi + 1, p, pi + 1);
        }
        if (!IsChar(config.WildCardExactly1, c) && !config.CharsEqual(static_cast<unsigned char>(w[wi]), c))
            return false;
        ++wi;
        ++pi;
    }
    if (pi >= p.size()) return wi >= w.size();
    for (; pi < p.size(); ++pi) {
        unsigned char c = static_cast<unsigned char>(p[pi]);
        if (!IsBranchingWildcard(config, c)) return false;
    }
    return true;
}

// Working rows of the table matcher, on the stack for words of the length the reader keeps.
class TMatchRows {
public:
    explicit TMatchRows(std::size_t columns) : columns(columns) {
        if (columns > LocalColumns) {
            heapRows.resize(3 * columns);
            heapPositions.resize(columns);
        }
    }
    std::uint8_t* Row(int n) { return (heapRows.empty() ? localRows.data() : heapRows.data()) + n * columns; }
    std::size_t* Positions() { return heapPositions.empty() ? localPositions.data() : heapPositions.data(); }

private:
    static constexpr std::size_t LocalColumns = MaxSearchWordLength + 2;
    std::size_t columns;
    std::array<std::uint8_t, 3 * LocalColumns> localRows;
    std::array<std::size_t, LocalColumns> localPositions;
    std::vector<std::uint8_t> heapRows;
    std::vector<std::size_t> heapPositions;
};

// The answer BacktrackWordAt gives for (wi, pi) where p[pi] is a zero-or-more or zero-or-one
// wildcard that is not the pattern's last character and w[wi] exists and is no skipping
// character, found without backtracking. Row r of the table tells for each word position x
// whether the word from x matches the pattern from r, in the order the backtracking takes its
// steps: skipping characters are passed over before each pattern character, a zero-or-more
// wildcard before the pattern's last character tries the positions up to the word's last
// character, a zero-or-one wildcard there takes no character or one. Each row needs only the one
// after it, so the rows are filled from the pattern's end back to pi: time |p| times |w|.
bool MatchWordTable(const TSearchContext& context, std::string_view w, std::size_t wi, std::string_view p,
                    std::size_t pi) {
    const ConcordConfig& config = *context.Config;
    const std::size_t wordLength = w.size();
    const std::size_t patternLength = p.size();
    TMatchRows rows(wordLength + 1);
    std::uint8_t* next = rows.Row(0);
    std::uint8_t* current = rows.Row(1);
    std::uint8_t* anyFrom = rows.Row(2);     // anyFrom[x]: next holds a match at x or after it, before the word's end
    std::size_t* skipTo = rows.Positions();  // skipTo[x]: the first position from x on without a skipping character
    skipTo[wordLength] = wordLength;
    for (std::size_t x = wordLength; x-- > wi;)
        skipTo[x] = InSet(context.SkipSet, static_cast<unsigned char>(w[x])) ? skipTo[x + 1] : x;

    auto fillAnyFrom = [&] {
        anyFrom[wordLength] = 0;
        for (std::size_t x = wordLength; x-- > wi;) anyFrom[x] = next[x] || anyFrom[x + 1];
    };

    // Row patternLength: the pattern has ended, so has the word (no skipping there).
    for (std::size_t x = wi; x <= wordLength; ++x) next[x] = x >= wordLength;
    bool restOptional = true;  // every pattern character after row r is a branching wildcard
    for (std::size_t r = patternLength - 1; r > pi; --r) {
        const unsigned char c = static_cast<unsigned char>(p[r]);
        const bool last = r + 1 == patternLength;
        const bool optional = restOptional && IsBranchingWildcard(config, c);
        // Each row holds one kind of pattern character; the word's end is the same for all.
        std::size_t x = wi;
        if (IsChar(config.WildCard0orMore, c)) {
            fillAnyFrom();
            for (; x <= wordLength; ++x) current[x] = skipTo[x] >= wordLength ? optional : last || anyFrom[skipTo[x]];
        } else if (IsChar(config.WildCard0or1, c)) {
            for (; x <= wordLength; ++x) {
                const std::size_t s = skipTo[x];
                current[x] = s >= wordLength ? optional : last ? wordLength - s == 1
                                                               : (next[s] || next[s + 1]);
            }
        } else if (IsChar(config.WildCardExactly1, c)) {
            for (; x <= wordLength; ++x) current[x] = skipTo[x] >= wordLength ? optional : next[skipTo[x] + 1];
        } else {
            for (; x <= wordLength; ++x) {
                const std::size_t s = skipTo[x];
                current[x] = s >= wordLength ? optional
                                             : config.CharsEqual(static_cast<unsigned char>(w[s]), c) && next[s + 1];
            }
        }
        bool anyTrue = false;
        for (x = wi; x <= wordLength; ++x) anyTrue = anyTrue || current[x];
        // No position matches the pattern from r, so none matches it from an earlier row.
        if (!anyTrue) return false;
        std::swap(next, current);
        restOptional = optional;
    }
    if (IsChar(config.WildCard0orMore, static_cast<unsigned char>(p[pi]))) {
        fillAnyFrom();
        return anyFrom[wi];
    }
    return next[wi] || next[wi + 1];
}

const TTerm& TermAt(const TSearchContext& context, std::int32_t index) {
    if (index >= context.TermCount) throw EKwixelError("Internal error: a tag pair lacks its second term");
    return *context.Terms[index];
}

// Tag syntax, a word term at index i and its tag term after it. The first token has been read.
bool MatchWordFirstPair(TSearchContext& context, std::int32_t i, std::int32_t& restartPosition,
                        bool& firstToken) {
    TBufStream& reader = *context.CurrentReader;
    const TTerm& wordTerm = TermAt(context, i);
    const TTerm& tagTerm = TermAt(context, i + 1);
    if (!IsWordToken(context)) return false;
    if (!MatchWord(context, context.WordBuffer, wordTerm.TermText)) {
        // Let the next attempt start after the word and its tag.
        std::int32_t before = reader.Position();
        ReadSearchWord(context);
        if (!IsTagToken(context)) StepBack(context, before);
        if (firstToken) {
            restartPosition = reader.Position();
            firstToken = false;
        }
        return false;
    }
    std::int32_t before = reader.Position();
    const std::string& tag = ReadSearchWord(context);
    if (context.AtRangeEnd) return false;
    if (!IsTagToken(context)) {
        if (!IsOptionalTag(context, tagTerm)) return false;
        StepBack(context, before);
        return true;
    }
    if (firstToken) restartPosition = reader.Position();
    return MatchTagTerm(context, tag, tagTerm);
}

// Tag syntax, a tag term at index i and its word term after it. The first token has been read.
bool MatchTagFirstPair(TSearchContext& context, std::int32_t i, std::int32_t& restartPosition,
                       bool& firstToken) {
    TBufStream& reader = *context.CurrentReader;
    const TTerm& tagTerm = TermAt(context, i);
    const TTerm& wordTerm = TermAt(context, i + 1);
    if (IsWordToken(context)) {
        if (!IsOptionalTag(context, tagTerm)) return false;
        return MatchWord(context, context.WordBuffer, wordTerm.TermText);
    }
    if (!MatchTagTerm(context, context.WordBuffer, tagTerm)) {
        // Let the next attempt start after the tag and its word.
        std::int32_t before = reader.Position();
        ReadSearchWord(context);
        if (!IsWordToken(context)) StepBack(context, before);
        if (firstToken) {
            restartPosition = reader.Position();
            firstToken = false;
        }
        return false;
    }
    std::int32_t before = reader.Position();
    const std::string& word = ReadSearchWord(context);
    if (context.AtRangeEnd) return false;
    if (!IsWordToken(context)) {
        StepBack(context, before);
        firstToken = false;
        return false;
    }
    if (firstToken) restartPosition = reader.Position();
    return MatchWord(context, word, wordTerm.TermText);
}

bool MatchWordRange(TSearchContext& context, std::int32_t i, std::int32_t& restartPosition, bool& firstToken) {
    TBufStream& reader = *context.CurrentReader;
    int lo = context.Config->MatchWordsLo;
    int hi = context.Config->MatchWordsHi;
    for (int n = 0; n < lo; ++n) {
        if (!SkipRangeWord(context)) return false;
        if (firstToken) {
            restartPosition = reader.Position();
            firstToken = false;
        }
    }
    if (i + 1 >= context.TermCount) return true;
    if (hi <= lo) return MatchTerms(context, i + 1, restartPosition, firstToken);
    for (int n = lo; n <= hi; ++n) {
        std::int32_t mark = reader.Position();
        if (MatchTerms(context, i + 1, restartPosition, firstToken)) return true;
        if (n == hi) break;
        StepBack(context, mark);
        if (!SkipRangeWord(context)) return false;
    }
    return false;
}

bool MatchAnyWords(TSearchContext& context, std::int32_t i, std::int32_t& restartPosition, bool& firstToken) {
    if (i + 1 >= context.TermCount) return true;
    TBufStream& reader = *context.CurrentReader;
    while (true) {
        std::int32_t mark = reader.Position();
        if (MatchTerms(context, i + 1, restartPosition, firstToken)) return true;
        if (IsCancelled(context)) return false;
        StepBack(context, mark);
        ReadSearchWord(context);
        if (context.AtRangeEnd) return false;
    }
}

}  // namespace

std::string NextPatternToken(std::string_view pattern, std::size_t& pos, OptChar wordRangeWildcard) {
    std::string token;
    auto isRange = [&](std::size_t at) {
        return at < pattern.size() && IsChar(wordRangeWildcard, static_cast<unsigned char>(pattern[at]));
    };
    if (isRange(pos)) {
        token.push_back(pattern[pos++]);
        if (isRange(pos)) token.push_back(pattern[pos++]);
        while (isRange(pos)) ++pos;
    } else {
        while (pos < pattern.size() && pattern[pos] != ' ' && pattern[pos] != '\t' && !isRange(pos))
            token.push_back(pattern[pos++]);
    }
    while (pos < pattern.size() && (pattern[pos] == ' ' || pattern[pos] == '\t')) ++pos;
    return token;
}

std::unique_ptr<TSearchContext> CompileContext(const TMatchTables& tables, const std::string& pattern,
                                               bool caseSensitive, const std::string& equalCharsText,
                                               const TCharSet& skipSet, TSearchSyntax syntax) {
    auto context = std::make_unique<TSearchContext>();
    context->Config = &tables.Config;
    context->Tables = &tables.CharTables;
    context->CaseSensitive = caseSensitive;
    context->SkipSet = skipSet;
    context->EqualCharsText = equalCharsText;
    context->Syntax = syntax;
    context->DelimiterSet = ComputeDelimiterSet(tables.Config, skipSet);
    if (syntax == sxRegExp) {
        auto term = std::make_unique<TTerm>(tkRegExp, pattern);
        term->TermRegExp = std::make_unique<TRegExp>(pattern, tables.CharTables, !caseSensitive);
        context->Terms.push_back(std::move(term));
    } else {
        std::size_t pos = 0;
        while (true) {
            std::string token = NextPatternToken(pattern, pos, tables.Config.WildCardMatchWords);
            if (token.empty()) break;
            CompileToken(*context, token);
        }
    }
    context->TermCount = static_cast<std::int32_t>(context->Terms.size());
    for (const auto& term : context->Terms)
        context->HasWordRange = context->HasWordRange || term->TermKind == tkWordRange || term->TermKind == tkAnyWords;
    context->FirstWordScan = PlanFirstWordScan(*context);
    return context;
}

const std::string& ReadSearchWord(TSearchContext& context) {
    TBufStream& reader = *context.CurrentReader;
    std::string& word = context.WordBuffer;
    word.clear();
    context.AtRangeEnd = false;
    unsigned char c = 0;
    if (context.Syntax != sxTag) {
        bool more = reader.ReadByte(c);
        while (more && InSet(context.DelimiterSet, c)) more = reader.ReadByte(c);
        if (!more) {
            context.AtRangeEnd = true;
            return word;
        }
        while (more && !InSet(context.DelimiterSet, c)) {
            if (word.size() < MaxSearchWordLength) word.push_back(static_cast<char>(c));
            more = reader.ReadByte(c);
        }
    } else {
        TCharClass cls = ccDelimiter;
        bool more = reader.ReadClassifiedByte(c, cls);
        while (more && cls != ccWord && cls != ccWordTag) more = reader.ReadClassifiedByte(c, cls);
        if (!more) {
            context.AtRangeEnd = true;
            return word;
        }
        TCharClass tokenClass = cls;
        context.LastTokenClass = tokenClass;
        std::string run;
        while (more && cls == tokenClass) {
            if (run.size() < MaxSearchWordLength) run.push_back(static_cast<char>(c));
            more = reader.ReadClassifiedByte(c, cls);
        }
        if (more) {
            // The character after the run is read again by the next token.
            reader.SetPosition(reader.Position() - 1);
            reader.ResetTagState();
        }
        if (tokenClass == ccWord) {
            word = std::move(run);
        } else if (context.Config->WordTag == wtOutside) {
            word = OutsideTagText(context, run);
        } else {
            word = run.substr(run.empty() ? 0 : 1);
        }
    }
    if (!context.CaseSensitive) context.Tables->LowerCaseInPlace(word);
    return word;
}

bool MatchWord(const TSearchContext& context, std::string_view word, std::string_view pattern) {
    if (context.Backtracking) return MatchWordBacktracking(context, word, pattern);
    // Up to the first zero-or-more or zero-or-one wildcard the backtracking goes straight ahead.
    const ConcordConfig& config = *context.Config;
    std::size_t wi = 0;
    std::size_t pi = 0;
    while (true) {
        if (pi < pattern.size())
            while (wi < word.size() && InSet(context.SkipSet, static_cast<unsigned char>(word[wi]))) ++wi;
        if (pi >= pattern.size() || wi >= word.size()) break;
        unsigned char c = static_cast<unsigned char>(pattern[pi]);
        if (IsBranchingWildcard(config, c)) {
            if (pi + 1 == pattern.size())
                return IsChar(config.WildCard0orMore, c) || word.size() - wi == 1;
            return MatchWordTable(context, word, wi, pattern, pi);
        }
        if (!IsChar(config.WildCardExactly1, c) && !config.CharsEqual(static_cast<unsigned char>(word[wi]), c))
            return false;
        ++wi;
        ++pi;
    }
    if (pi >= pattern.size()) return wi >= word.size();
    for (; pi < pattern.size(); ++pi)
        if (!IsBranchingWildcard(config, static_cast<unsigned char>(pattern[pi]))) return false;
    return true;
}

bool MatchWordBacktracking(const TSearchContext& context, std::string_view word, std::string_view pattern) {
    return BacktrackWordAt(context, word, 0, pattern, 0);
}

bool MatchTagTerm(const TSearchContext& context, std::string_view tag, const TTerm& term) {
    if (term.TermKind != tkMetaTag) return MatchWord(context, tag, term.TermText);
    const TMetaTag* metaTag = FindMetaTag(context, term.TermText);
    if (!metaTag) throw EKwixelError("Unknown meta tag: " + term.TermText);
    for (const std::string& tagPattern : metaTag->Patterns)
        if (MatchWord(context, tag, LowerUnlessCaseSensitive(context, tagPattern))) return true;
    return false;
}

void BeginMatching(TSearchContext& context) { context.FailedMatches.clear(); }

bool MatchTerms(TSearchContext& context, std::int32_t termIndex, std::int32_t& restartPosition,
                bool& firstToken) {
    Tick(context);
    if (IsCancelled(context) || termIndex >= context.TermCount) return false;
    // Word ranges let the same terms be tried at the same place by many ways through the text.
    // Once an attempt has read its first token, whether the terms from termIndex on match depends
    // only on where the reader stands (every token read or step back leaves the tag state clear),
    // so a failure found there is remembered, with the end-of-range state it left.
    if (!context.HasWordRange || context.Backtracking || firstToken || termIndex == 0)
        return MatchTermsFrom(context, termIndex, restartPosition, firstToken);
    const std::uint64_t key = (static_cast<std::uint64_t>(termIndex) << 32) |
                              static_cast<std::uint32_t>(context.CurrentReader->Position());
    if (auto failed = context.FailedMatches.find(key); failed != context.FailedMatches.end()) {
        context.AtRangeEnd = failed->second;
        return false;
    }
    if (MatchTermsFrom(context, termIndex, restartPosition, firstToken)) return true;
    if (!IsCancelled(context)) context.FailedMatches.emplace(key, context.AtRangeEnd);
    return false;
}

namespace {

bool MatchTermsFrom(TSearchContext& context, std::int32_t termIndex, std::int32_t& restartPosition,
                    bool& firstToken) {
    const TTerm& term = *context.Terms[termIndex];
    std::int32_t next = termIndex + 1;
    switch (term.TermKind) {
    case tkWord:
    case tkTag:
    case tkMetaTag: {
        const std::string& word = ReadSearchWord(context);
        if (context.AtRangeEnd) return false;
        if (firstToken) restartPosition = context.CurrentReader->Position();
        if (context.Syntax != sxTag) {
            if (!MatchWord(context, word, term.TermText)) return false;
        } else if (term.TermKind == tkWord) {
            if (!MatchWordFirstPair(context, termIndex, restartPosition, firstToken)) return false;
            next = termIndex + 2;
        } else {
            if (!MatchTagFirstPair(context, termIndex, restartPosition, firstToken)) return false;
            next = termIndex + 2;
        }
        firstToken = false;
        if (next >= context.TermCount) return true;
        return MatchTerms(context, next, restartPosition, firstToken);
    }
    case tkRegExp:
        throw EKwixelError("Missplaced case.");
    case tkWordRange:
        return MatchWordRange(context, termIndex, restartPosition, firstToken);
    case tkAnyWords:
        return MatchAnyWords(context, termIndex, restartPosition, firstToken);
    default:
        return false;
    }
}

}  // namespace
