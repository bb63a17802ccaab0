#include "search/LiteralScan.h"

#include "search/PatternCompiler.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

bool IsWildcard(const ConcordConfig& config, unsigned char c) {
    for (OptChar wildcard : {config.WildCard0orMore, config.WildCard0or1, config.WildCardExactly1})
        if (wildcard && *wildcard == c) return true;
    return false;
}

// The bytes of the text that the matcher takes as the pattern character p: word characters that,
// folded as the context folds them, equal p or stand in one equal-character group with it.
TCharSet BytesMatching(const TSearchContext& context, unsigned char p) {
    TCharSet set;
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<unsigned char>(b);
        if (InSet(context.DelimiterSet, c) || InSet(context.SkipSet, c)) continue;
        const unsigned char folded = context.CaseSensitive ? c : context.Tables->LowerChar(c);
        if (context.Config->CharsEqual(folded, p)) set.set(c);
    }
    return set;
}

}  // namespace

TByteScan PlanFirstWordScan(const TSearchContext& context) {
    TByteScan scan;
    if (context.Syntax != sxText || context.Terms.empty() || !context.Config || !context.Tables) return scan;
    const TTerm& first = *context.Terms[0];
    if (first.TermKind != tkWord) return scan;
    const std::string& text = first.TermText;
    const std::size_t most = context.SkipSet.any() ? 1 : TByteScan::MaxPositions;
    for (std::size_t i = 0; i < text.size() && i < most; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (IsWildcard(*context.Config, c)) break;
        scan.AddPosition(BytesMatching(context, c));
    }
    return scan;
}

std::int32_t WordStartAt(const TSearchContext& context, TBufStream& reader, std::int32_t offset, std::int32_t from) {
    std::int32_t start = offset;
    while (start > from) {
        const unsigned char c = reader.ByteAt(start - 1);
        if (InSet(context.DelimiterSet, c)) break;
        // Skipping characters may open a word; any other word character before it continues one.
        if (!InSet(context.SkipSet, c)) return -1;
        --start;
    }
    return start;
}

std::int32_t AttemptStartFor(const TSearchContext& context, TBufStream& reader, std::int32_t wordStart,
                             std::int32_t from) {
    std::int32_t delimiter = wordStart;
    while (delimiter > from && InSet(context.DelimiterSet, reader.ByteAt(delimiter - 1))) --delimiter;
    // The word before ended just before delimiter; reading it took that delimiter too.
    return delimiter > from ? delimiter + 1 : from;
}
