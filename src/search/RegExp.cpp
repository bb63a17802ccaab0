#include "search/RegExp.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "search/regex/KwixelRegex.h"
#include "text/CharTables.h"

// The matcher's wrapper is C and keeps its own names for the class bits; they must be ours.
namespace {
constexpr bool SameBit(int wrapper, TCharClassBits ours) { return wrapper == static_cast<int>(ours); }
}  // namespace
static_assert(SameBit(KWX_CLASS_SPACE, cbSpace) && SameBit(KWX_CLASS_DIGIT, cbDigit) &&
                  SameBit(KWX_CLASS_UPPER, cbUpper) && SameBit(KWX_CLASS_LOWER, cbLower) &&
                  SameBit(KWX_CLASS_XDIGIT, cbXDigit) && SameBit(KWX_CLASS_CNTRL, cbControl) &&
                  SameBit(KWX_CLASS_PUNCT, cbPunct) && SameBit(KWX_CLASS_BLANK, cbBlank),
              "the matcher's class bits differ from the character tables'");

namespace {

// The engine keeps its syntax and class table in one place each; compilations take turns.
std::mutex& CompileMutex() {
    static std::mutex mutex;
    return mutex;
}

const char* const InternalErrorText = "Internal regexp error.";

// A text translated ahead keeps its zero bytes where they were and gains none.
bool SafeToTranslateAhead(const unsigned char* table) {
    for (int c = 0; c < 256; ++c)
        if ((table[c] == 0) != (c == 0))
            return false;
    return true;
}

// A literal of one character that a match begins with is what the fast map finds already.
bool WorthLookingFor(const TRequiredLiteral& run) { return run.Chars.size() >= 2 || run.MaxLead > 0; }

// Occurrences of the required literal this close after the last start positions to try are
// tried in the same call of the engine: its cost per call outweighs trying a few more positions.
constexpr int MergeGap = 64;
// The engine is called for the occurrences of a literal at most once per this many start
// positions (and at least a few times) before it is left to try the rest of the range itself.
constexpr int BytesPerCall = 256;
constexpr int MinCallLimit = 8;

}  // namespace

const std::size_t TRegExp::DefaultMemoryBudget = std::size_t{KWX_DEFAULT_BUDGET_MB} << 20;

void TRegExp::SetMemoryBudget(std::size_t bytes) {
    std::lock_guard<std::mutex> lock(CompileMutex());
    kwx_set_memory_budget(bytes);
}

TRegExp::TRegExp(const std::string& pattern, const TCharTables& tables, bool ignoreCase) {
    std::lock_guard<std::mutex> lock(CompileMutex());
    kwx_set_class_table(tables.CharClassTable.data());
    buffer = kwx_pattern_new(tables.TranslateTable.data());
    if (buffer == nullptr)
        throw std::bad_alloc();

    const char* error = kwx_pattern_compile(buffer, pattern.data(), pattern.size(), RegexSyntaxPosixExtended);
    if (error != nullptr) {
        std::string message = error;
        kwx_pattern_free(buffer);
        throw ERegExp(message);
    }
    kwx_set_word_chars(buffer, tables.WordSyntaxTable.data());
    longestMatch = kwx_pattern_longest_match(buffer);

    registers = kwx_registers_new();
    char* fastMap = kwx_pattern_attach_fastmap(buffer);
    if (registers == nullptr || fastMap == nullptr) {
        kwx_registers_free(registers);
        kwx_pattern_free(buffer);
        throw std::bad_alloc();
    }
    translation = SafeToTranslateAhead(kwx_pattern_translate(buffer)) ? kwx_pattern_translate(buffer) : nullptr;
    if (translation != nullptr) {
        literal = FindRequiredLiteral(pattern, translation);
        if (literal && !WorthLookingFor(*literal))
            literal.reset();
    }
    fastMapBuilt = kwx_pattern_compile_fastmap(buffer) == 0;
    if (ignoreCase && fastMapBuilt) {
        // A start position is tried only when its code is marked; with case ignored either case
        // of a marked letter may begin a match.
        char marked[256];
        std::memcpy(marked, fastMap, sizeof marked);
        for (int c = 0; c < 256; ++c) {
            if (marked[c] == 0)
                continue;
            unsigned char counterpart = tables.CaseCounterpart(static_cast<unsigned char>(c));
            if (counterpart != 0)
                fastMap[counterpart] = 1;
        }
    }
}

TRegExp::~TRegExp() {
    kwx_registers_free(registers);
    kwx_pattern_free(buffer);
}

bool TRegExp::RegexSearch(const char* text, int startIndex, int& matchStart, int& matchEnd) {
    return Search(text, static_cast<int>(std::strlen(text)), startIndex, false, 0, 0, matchStart, matchEnd);
}

bool TRegExp::RegexSearchTranslated(const char* text, int length, int startIndex, int& matchStart, int& matchEnd,
                                    int noMatchFrom, int noMatchTo) {
    return Search(text, length, startIndex, translation != nullptr, noMatchFrom, noMatchTo, matchStart, matchEnd);
}

bool TRegExp::Search(const char* text, int length, int startIndex, bool translated, int noMatchFrom, int noMatchTo,
                     int& matchStart, int& matchEnd) {
    int from = startIndex;
    // The engine reports the leftmost match, which may be empty (for 'x*' almost everywhere). An
    // empty match at a position means no longer one starts there, so the search goes on from the
    // next position until a match of at least one character or the end of the text.
    for (;;) {
        if (from >= noMatchFrom && from < noMatchTo)
            from = noMatchTo;
        if (from > length)
            return false;
        // Start positions up to the span without matches, or to the end of the text.
        const int last = from < noMatchFrom ? noMatchFrom - 1 : length;
        const int found = SearchStarts(text, length, from, last, translated);
        if (found < 0) {
            if (last == length)
                return false;
            from = noMatchTo;
            continue;
        }
        int end = kwx_registers_end(registers);
        if (end > found) {
            matchStart = found;
            matchEnd = end;
            return true;
        }
        from = found + 1;
    }
}

int TRegExp::SearchRange(const char* text, int length, int first, int last, bool translated) {
    // The registers are read only after a search that found a match, which sets them; left as
    // they are, they keep their arrays, which the engine would otherwise allocate anew for
    // every search (one per hit).
    const int found = kwx_pattern_search(buffer, text, length, first, last - first, registers, translated ? 1 : 0);
    if (found == -3)
        throw ERegExp(kwx_too_big_message());
    if (found == -2)
        throw ERegExp(InternalErrorText);
    return found < 0 ? -1 : found;
}

int TRegExp::FindLiteral(const char* text, int length, int from) const {
    return FindCharRun(text, length, from, literal->Chars);
}

int TRegExp::SearchStarts(const char* text, int length, int first, int last, bool translated) {
    if (!translated || !literal || !prefilter)
        return SearchRange(text, length, first, last, translated);
    // Every match holds the literal MinLead to MaxLead characters after its start, so a match
    // starting at s or later holds an occurrence at s + MinLead or later, and the first such
    // occurrence o rules out the starts before o - MaxLead. Invariant: no match starts in
    // [first, tried), and every occurrence before seek lies at most MinLead after a start below
    // tried.
    const int minLead = literal->MinLead;
    const int maxLead = literal->MaxLead;
    int tried = first;
    int seek = first + minLead;
    int following = -2;  // the first occurrence after the last one tried when known (-1: none)
    // A literal that occurs densely costs more in calls of the engine than it saves: then the
    // engine tries the remaining starts itself.
    const int callLimit = std::max(MinCallLimit, (last - first) / BytesPerCall);
    int calls = 0;
    while (tried <= last) {
        if (++calls > callLimit)
            return SearchRange(text, length, tried, last, true);
        int at = following >= seek || following == -1 ? following : FindLiteral(text, length, seek);
        if (at < 0)
            return -1;
        const int from = std::max(tried, at - maxLead);
        if (from > last)
            return -1;
        int to = std::min(last, at - minLead);
        following = -2;
        while (to < last) {
            const int next = FindLiteral(text, length, at + 1);
            if (next < 0 || next - maxLead > to + MergeGap) {
                following = next;
                break;
            }
            at = next;
            to = std::min(last, at - minLead);
        }
        const int found = SearchRange(text, length, from, to, true);
        if (found >= 0)
            return found;
        tried = to + 1;
        seek = std::max(at + 1, tried + minLead);
    }
    return -1;
}
