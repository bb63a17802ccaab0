// The regular-expression path: the input's first byte chooses the options, the bytes up to the
// first zero byte are the expression, the rest (at most a few kilobytes) is the text. The
// expression is compiled as a search compiles it and the text is scanned the way a search scans a
// corpus range; it is also matched directly, once as it is and once translated ahead. Invalid and
// too big expressions are expected outcomes; anything else the sanitizers or the fuzzer catch
// (a crash, a leak, a hang, memory beyond the limit) is a fault.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "corpus/BufStream.h"
#include "search/RegExp.h"
#include "search/RegexSearch.h"
#include "support/RegexTestStream.h"
#include "tagset/ConcordConfig.h"
#include "text/CharSet.h"
#include "text/CharTables.h"

namespace {

constexpr std::size_t MaxText = 4096;

const TCharTables& Tables(bool ignoreCase, bool skipEqual) {
    static TCharTables tables[2][2];
    static bool built[2][2] = {};
    TCharTables& chosen = tables[ignoreCase][skipEqual];
    if (!built[ignoreCase][skipEqual]) {
        ConcordConfig config;
        config.IgnoreCase = ignoreCase;
        config.UseSkipEqualChars = skipEqual;
        chosen.RebuildCharTables(0x0409, config);
        built[ignoreCase][skipEqual] = true;
    }
    return chosen;
}

void Scan(TRegExp& re, const std::string& text, bool skipDashes) {
    TCharSet skipSet;
    if (skipDashes)
        skipSet.set('-');
    TCharSet delimiters;
    for (int c = 0; c <= 32; ++c)
        delimiters.set(c);
    for (unsigned char c : std::string(DefaultNonWordChars))
        delimiters.set(c);
    delimiters &= ~skipSet;

    TRegexTestStream stream(text);
    TBufStream reader(stream, delimiters);
    reader.SetRange(0, static_cast<std::int32_t>(text.size()));
    std::vector<char> window;
    std::vector<std::int32_t> offsets;
    TRegexScan scan;
    scan.RegExp = &re;
    scan.SkipSet = skipSet;
    scan.DelimiterSet = delimiters;
    scan.Window = &window;
    scan.Offsets = &offsets;
    for (int hits = 0; hits < 1000; ++hits) {
        std::int32_t matchStart = reader.Position();
        std::int32_t matchEnd = -1;
        if (!RegexFindNext(scan, reader, true, matchStart, matchEnd))
            break;
        if (matchEnd <= matchStart || matchEnd > static_cast<std::int32_t>(text.size()))
            __builtin_trap();
    }
}

void Match(TRegExp& re, const std::string& text) {
    int start = -1;
    int end = -1;
    if (re.RegexSearch(text.c_str(), 0, start, end) && (start < 0 || end <= start))
        __builtin_trap();
    const unsigned char* table = re.Translation();
    std::string translated = text;
    if (table != nullptr)
        for (char& c : translated)
            c = static_cast<char>(table[static_cast<unsigned char>(c)]);
    int length = static_cast<int>(translated.size());
    if (re.RegexSearchTranslated(translated.data(), length, 0, start, end, length / 3, length / 2) &&
        (start < 0 || end <= start || end > length))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const unsigned options = data[0];
    const bool ignoreCase = options & 1;
    const bool skipEqual = options & 2;
    std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::size_t split = rest.find('\0');
    std::string pattern = rest.substr(0, split);
    std::string text = split == std::string::npos ? std::string("the Fulton County Grand Jury said")
                                                  : rest.substr(split + 1, MaxText);
    try {
        TRegExp re(pattern, Tables(ignoreCase, skipEqual), ignoreCase);
        Scan(re, text, skipEqual);
        Match(re, text.substr(0, text.find('\0')));
    } catch (const ERegExp&) {
        // An invalid or too big expression: its message is the result.
    }
    return 0;
}
