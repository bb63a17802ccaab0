/*
 * Matches many single-word patterns in one reading of a range. The constructor picks the contexts
 * that read words alike and files their patterns in a hash table by key; Scan then cuts the range
 * into words, TakeWord looks up the candidates for each, and Confirm records those that MatchWord
 * accepts. Pattern and word keys both come from the same byte tables, which are filled before the
 * first key is made.
 */
#include "search/MultiPatternScan.h"

#include <algorithm>

#include "corpus/BufStream.h"
#include "search/PatternCompiler.h"
#include "search/Search.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

// Words read between two looks at progress and Cancel.
constexpr int WordsPerTick = 512;

bool IsChar(OptChar option, unsigned char c) { return option && *option == c; }

// How a served pattern is looked up: by its whole text when that is a literal word, else by its
// literal beginning (up to the first wildcard or skipping character, possibly empty).
struct TServedWord {
    std::string_view Literal;
    bool Prefix = false;
};

// The context must have passed ServesContext, as its config and first term are used unchecked.
// Literal is a view into the term's text and lives no longer than that. If '*' is a wildcard,
// "run*" gives "run" with Prefix set, and "run" gives itself without it.
TServedWord SplitServedWord(const TSearchContext& context) {
    const ConcordConfig& config = *context.Config;
    const std::string_view text = context.Terms[0]->TermText;
    std::size_t length = 0;
    for (; length < text.size(); ++length) {
        const auto c = static_cast<unsigned char>(text[length]);
        if (IsChar(config.WildCard0orMore, c) || IsChar(config.WildCard0or1, c) ||
            IsChar(config.WildCardExactly1, c) || InSet(context.SkipSet, c))
            break;
    }
    return {text.substr(0, length), length < text.size()};
}

// Whether two contexts read and compare words alike, so that one pass serves both.
bool SameWordRules(const TSearchContext& a, const TSearchContext& b) {
    // Config and tables are compared as pointers: two equal copies count as different.
    return a.Config == b.Config && a.Tables == b.Tables && a.CaseSensitive == b.CaseSensitive &&
           a.SkipSet == b.SkipSet && a.DelimiterSet == b.DelimiterSet;
}

}  // namespace

TMultiPatternScan::TMultiPatternScan(const std::vector<std::unique_ptr<TSearchContext>>& contexts)
    : contexts(contexts), served(contexts.size(), false), matches(contexts.size()) {
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        const TSearchContext& context = *contexts[i];
        // The first context that can be served sets the rules. One that reads words differently
        // stays unserved, which Serves reports to the caller.
        if (!ServesContext(context) || (model && !SameWordRules(*model, context))) continue;
        if (!model) model = &context;
        served[i] = true;
        ++servedCount;
    }
    // With nothing to serve the tables stay unfilled; Scan then returns true at once without
    // reading.
    if (!model) return;

    const ConcordConfig& config = *model->Config;
    for (int c = 0; c < 256; ++c) {
        const auto byte = static_cast<unsigned char>(c);
        delimiter[byte] = InSet(model->DelimiterSet, byte);
        skipped[byte] = InSet(model->SkipSet, byte);
        lower[byte] = model->CaseSensitive ? byte : model->Tables->LowerChar(byte);
        keyChar[byte] = byte;
        // Characters that compare equal to others all share one key character.
        if (config.UseSkipEqualChars)
            for (const TCharSet& group : config.EqualCharGroups)
                if (group.test(byte)) keyChar[byte] = 0;
        // One skipped or regrouped character is enough to make every word go through MakeKey.
        plainKeys = plainKeys && !skipped[byte] && keyChar[byte] == byte;
    }

    std::string patternKey;
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        if (!served[i]) continue;
        const TServedWord word = SplitServedWord(*contexts[i]);
        MakeKey(word.Literal, patternKey);
        TEntry& entry = table[patternKey];
        (word.Prefix ? entry.Prefixes : entry.Words).push_back(static_cast<std::uint32_t>(i));
        if (word.Prefix) prefixLengths.push_back(patternKey.size());
    }
    // TakeWord relies on the ascending order to stop early, and on distinct lengths so that no
    // match is recorded twice.
    std::sort(prefixLengths.begin(), prefixLengths.end());
    prefixLengths.erase(std::unique(prefixLengths.begin(), prefixLengths.end()), prefixLengths.end());
}

TMultiPatternScan::~TMultiPatternScan() = default;

bool TMultiPatternScan::ServesContext(const TSearchContext& context) {
    if (context.Syntax != sxText || context.TermCount != 1 || context.Terms.size() != 1) return false;
    return context.Terms[0]->TermKind == tkWord && context.Config && context.Tables;
}

void TMultiPatternScan::MakeKey(std::string_view text, std::string& result) const {
    result.clear();
    // Case is not folded here: words arrive already lowered by Scan, while a pattern keeps the
    // letters of its term text.
    for (unsigned char c : text)
        if (!skipped[c]) result.push_back(static_cast<char>(keyChar[c]));
}

bool TMultiPatternScan::Scan(TBufStream& reader) {
    for (std::size_t i = 0; i < matches.size(); ++i) matches[i].clear();
    // Set before reading, so RangeScanned is true after a cancelled scan as well.
    scanned = true;
    if (!model) return true;
    TSearch* owner = model->Owner;
    char word[MaxSearchWordLength];
    int wordsSinceTick = 0;
    // Each attempt of the word matcher starts where the last one ended: just after the delimiter
    // that ended its word (it reads that one too), or at the range end.
    std::int32_t attemptStart = reader.Position();
    unsigned char c = 0;
    while (true) {
        bool more = reader.ReadByte(c);
        while (more && delimiter[c]) more = reader.ReadByte(c);
        if (!more) break;
        std::size_t length = 0;
        while (more && !delimiter[c]) {
            // Characters beyond the buffer are read but dropped, so the end offset still covers
            // the whole word.
            if (length < MaxSearchWordLength) word[length++] = static_cast<char>(lower[c]);
            more = reader.ReadByte(c);
        }
        const std::int32_t attemptEnd = reader.Position();
        // Delimiters before a word belong to its attempt. In "  cat dog" read from 0, "cat" gets 0
        // to 6, and "dog" gets 6 to 9, where the range ends.
        TakeWord(std::string_view(word, length), attemptStart, attemptEnd);
        attemptStart = attemptEnd;
        // Cancel is looked at only once per WordsPerTick words, and without an owner not at all.
        if (++wordsSinceTick == WordsPerTick && owner) {
            wordsSinceTick = 0;
            owner->WordsScanned += WordsPerTick;
            owner->ProgressTickMany(WordsPerTick);
            owner->ReportProgress(attemptEnd, true);
            if (owner->Cancelled) return false;
        }
    }
    if (owner) {
        // Adds the words since the last full tick: of 1200 words, 1024 were counted in the loop
        // and 176 are added here.
        owner->WordsScanned += wordsSinceTick;
        owner->ProgressTickMany(wordsSinceTick);
        return !owner->Cancelled;
    }
    return true;
}

void TMultiPatternScan::TakeWord(std::string_view word, std::int32_t start, std::int32_t end) {
    std::string_view wordKey = word;
    if (!plainKeys) {
        MakeKey(word, key);
        // The view points into the member key and holds until the next MakeKey. MatchWord still
        // gets the word itself, not its key.
        wordKey = key;
    }
    // Finds the literal words and also the beginnings that are as long as the whole key.
    if (auto whole = table.find(wordKey); whole != table.end()) {
        Confirm(whole->second.Words, word, start, end);
        Confirm(whole->second.Prefixes, word, start, end);
    }
    for (std::size_t length : prefixLengths) {
        // Equal length was handled by the look-up above; taking it again would record the match
        // twice. For "running" with a beginning "run", the first three characters are looked up
        // here.
        if (length >= wordKey.size()) break;
        if (auto prefix = table.find(wordKey.substr(0, length)); prefix != table.end())
            Confirm(prefix->second.Prefixes, word, start, end);
    }
}

void TMultiPatternScan::Confirm(const std::vector<std::uint32_t>& candidates, std::string_view word,
                                std::int32_t start, std::int32_t end) {
    for (std::uint32_t index : candidates) {
        const TSearchContext& context = *contexts[index];
        // Each pattern is filed under one key and so tested at most once per word. As words come
        // in reading order, each match list stays in text order.
        if (MatchWord(context, word, context.Terms[0]->TermText)) matches[index].push_back({start, end});
    }
}
