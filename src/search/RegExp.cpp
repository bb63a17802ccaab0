#include "search/RegExp.h"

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
        kwx_registers_clear(registers);
        int found = kwx_pattern_search(buffer, text, length, from, last - from, registers, translated ? 1 : 0);
        if (found == -3)
            throw ERegExp(kwx_too_big_message());
        if (found == -2)
            throw ERegExp(InternalErrorText);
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
