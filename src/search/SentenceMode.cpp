#include "search/SentenceMode.h"

#include <algorithm>

#include "corpus/BufStream.h"
#include "search/PatternCompiler.h"
#include "search/SentenceRule.h"

bool CrossesSentenceEnd(const TSentenceRule& rule, TSearchContext& context, std::int32_t start, std::int32_t end) {
    TBufStream& reader = *context.CurrentReader;
    const std::int32_t from = std::max(0, start - 64);
    if (std::int64_t(end) - from > SentenceTestWindow) return true;
    if (end <= start) return false;

    reader.ClassifyRange(from, end);
    reader.SetPosition(start);
    TCharClass charClass = ccDelimiter;
    // Delimiters before the first word belong to the sentence before the match.
    // ClassifyRange made every byte of the range readable, so each read moves on by one.
    auto more = [&reader, end] { return reader.Position() >= 0 && reader.Position() < end; };
    do {
        if (!more()) return false;
        reader.ReadClassified(charClass);
    } while (charClass != ccWord);

    while (more()) {
        unsigned char c = reader.ReadClassified(charClass);
        // EndsSentence keeps the reader after the delimiter, where reading goes on.
        if (rule.IsSentenceEnd(reader, c, charClass)) return true;
    }
    return false;
}
