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

// The literal part of a served pattern's word and whether a zero-or-more wildcard follows it.
struct TServedWord {
    std::string_view Literal;
    bool Prefix = false;
};

bool SplitServedWord(const TSearchContext& context, TServedWord& word) {
    const ConcordConfig& config = *context.Config;
    std::string_view text = context.Terms[0]->TermText;
    word.Prefix = !text.empty() && IsChar(config.WildCard0orMore, static_cast<unsigned char>(text.back()));
    word.Literal = word.Prefix ? text.substr(0, text.size() - 1) : text;
    if (word.Literal.empty() && !word.Prefix) return false;
    for (unsigned char c : word.Literal) {
        if (IsChar(config.WildCard0orMore, c) || IsChar(config.WildCard0or1, c) ||
            IsChar(config.WildCardExactly1, c) || IsChar(config.WildCardMatchWords, c))
            return false;
        if (InSet(context.SkipSet, c)) return false;
    }
    return true;
}

// Whether two contexts read and compare words alike, so that one pass serves both.
bool SameWordRules(const TSearchContext& a, const TSearchContext& b) {
    return a.Config == b.Config && a.Tables == b.Tables && a.CaseSensitive == b.CaseSensitive &&
           a.SkipSet == b.SkipSet && a.DelimiterSet == b.DelimiterSet;
}

}  // namespace

TMultiPatternScan::TMultiPatternScan(const std::vector<std::unique_ptr<TSearchContext>>& contexts)
    : contexts(contexts), served(contexts.size(), false), matches(contexts.size()) {
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        const TSearchContext& context = *contexts[i];
        if (!ServesContext(context) || (model && !SameWordRules(*model, context))) continue;
        if (!model) model = &context;
        served[i] = true;
        ++servedCount;
    }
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
        plainKeys = plainKeys && !skipped[byte] && keyChar[byte] == byte;
    }

    std::string patternKey;
    for (std::size_t i = 0; i < contexts.size(); ++i) {
        if (!served[i]) continue;
        TServedWord word;
        SplitServedWord(*contexts[i], word);
        MakeKey(word.Literal, patternKey);
        TEntry& entry = table[patternKey];
        (word.Prefix ? entry.Prefixes : entry.Words).push_back(static_cast<std::uint32_t>(i));
        if (word.Prefix) prefixLengths.push_back(patternKey.size());
    }
    std::sort(prefixLengths.begin(), prefixLengths.end());
    prefixLengths.erase(std::unique(prefixLengths.begin(), prefixLengths.end()), prefixLengths.end());
}

TMultiPatternScan::~TMultiPatternScan() = default;

bool TMultiPatternScan::ServesContext(const TSearchContext& context) {
    if (context.Syntax != sxText || context.TermCount != 1 || context.Terms.size() != 1) return false;
    if (context.Terms[0]->TermKind != tkWord || !context.Config || !context.Tables) return false;
    TServedWord word;
    return SplitServedWord(context, word);
}

void TMultiPatternScan::MakeKey(std::string_view text, std::string& result) const {
    result.clear();
    for (unsigned char c : text)
        if (!skipped[c]) result.push_back(static_cast<char>(keyChar[c]));
}

bool TMultiPatternScan::Scan(TBufStream& reader) {
    for (std::size_t i = 0; i < matches.size(); ++i) matches[i].clear();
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
            if (length < MaxSearchWordLength) word[length++] = static_cast<char>(lower[c]);
            more = reader.ReadByte(c);
        }
        const std::int32_t attemptEnd = reader.Position();
        TakeWord(std::string_view(word, length), attemptStart, attemptEnd);
        attemptStart = attemptEnd;
        if (++wordsSinceTick == WordsPerTick && owner) {
            wordsSinceTick = 0;
            owner->WordsScanned += WordsPerTick;
            owner->ProgressTickMany(WordsPerTick);
            owner->ReportProgress(attemptEnd, true);
            if (owner->Cancelled) return false;
        }
    }
    if (owner) {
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
        wordKey = key;
    }
    if (auto whole = table.find(wordKey); whole != table.end()) {
        Confirm(whole->second.Words, word, start, end);
        Confirm(whole->second.Prefixes, word, start, end);
    }
    for (std::size_t length : prefixLengths) {
        if (length >= wordKey.size()) break;
        if (auto prefix = table.find(wordKey.substr(0, length)); prefix != table.end())
            Confirm(prefix->second.Prefixes, word, start, end);
    }
}

void TMultiPatternScan::Confirm(const std::vector<std::uint32_t>& candidates, std::string_view word,
                                std::int32_t start, std::int32_t end) {
    for (std::uint32_t index : candidates) {
        const TSearchContext& context = *contexts[index];
        if (MatchWord(context, word, context.Terms[0]->TermText)) matches[index].push_back({start, end});
    }
}
