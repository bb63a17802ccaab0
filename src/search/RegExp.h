// TRegExp: one compiled regular expression (POSIX extended syntax) with its match registers and
// fast map, following the program's character tables: case folding and equal characters through
// a copy of TranslateTable taken at compilation, bracket classes from CharClassTable, word
// characters (\w, \b, \<, \> ...) from WordSyntaxTable. Later changes of the tables or options do
// not affect an expression already compiled.
//
// ERegExp carries the engine's own message ("Unmatched ( or \\(", "Invalid preceding regular
// expression", ...) or "Internal regexp error." when the engine fails while searching.
//
// An expression may use a bounded amount of memory (256 MB: its compiled form, the states
// its searches cache and a search's working storage together), may not recurse through the
// thread's stack and may take at most 5 seconds of processor time to compile and to search one
// text (back-references can make matching exponential): one that would need more is refused with
// "Regular expression too big", when compiled or during the search that finds it needs more (from
// then on every search of it is refused).
//
// Compiling is serialised internally (the engine reads the class table from one place); a
// compiled TRegExp is used by one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/Errors.h"
#include "search/RegexLiteral.h"

class TCharTables;
struct re_pattern_buffer;
struct re_registers;

class ERegExp : public EKwixelError {
public:
    using EKwixelError::EKwixelError;
};

// The engine's syntax bits for POSIX extended expressions: character classes, context-independent
// anchors and operators, dot matching newline but not NUL, unescaped braces, parentheses and bar,
// no empty ranges, an unmatched ')' ordinary.
constexpr unsigned long RegexSyntaxPosixExtended = 242396;

class TRegExp {
public:
    static const std::size_t DefaultMemoryBudget;
    // The budget of each expression compiled from now on (tests lower it).
    static void SetMemoryBudget(std::size_t bytes);

    // Compiles pattern with the tables as they are now. ignoreCase: letters are searched without
    // regard to case (then the fast map also admits each marked code's other-case form). Raises
    // ERegExp with the engine's message when the pattern is invalid or too big.
    TRegExp(const std::string& pattern, const TCharTables& tables, bool ignoreCase);
    ~TRegExp();
    TRegExp(const TRegExp&) = delete;
    TRegExp& operator=(const TRegExp&) = delete;

    // Searches the zero-terminated text from startIndex (0 or 1) on for the leftmost match; on a
    // match of at least one character sets its start and end index (end exclusive) and returns
    // true. An empty match counts as none. Raises ERegExp "Internal regexp error." when the engine
    // fails, "Regular expression too big" when the expression needs more than it may have.
    bool RegexSearch(const char* text, int startIndex, int& matchStart, int& matchEnd);

    // The translation table of the compilation, when a text may be translated ahead of the search
    // (the table maps no code but the zero byte to zero); otherwise null.
    const unsigned char* Translation() const { return translation; }
    // RegexSearch over the length bytes of a text already passed through Translation() (the text
    // as it is when that is null), with the results RegexSearch gives for the untranslated text;
    // the engine then need not translate the bytes again at every start position it tries.
    // A caller that knows no match of at least one character starts at an index in
    // [noMatchFrom, noMatchTo) may pass that span: those start positions are then not tried.
    bool RegexSearchTranslated(const char* text, int length, int startIndex, int& matchStart, int& matchEnd,
                               int noMatchFrom = 0, int noMatchTo = 0);

    // The most characters one match can span, or -1 when matches have no such bound (an
    // unlimited repetition, a back-reference).
    int LongestMatch() const { return longestMatch; }

    bool FastMapBuilt() const { return fastMapBuilt; }

    // A run of characters every match contains (FindRequiredLiteral), when the expression has
    // one worth looking for. RegexSearchTranslated then finds the run's occurrences with a byte
    // search and lets the engine try only the start positions within the run's lead before each
    // of them; the matches are the same as when it tries every start position. On by default;
    // turning it off (to compare the two) makes every search try the start positions the fast
    // map allows.
    void SetLiteralPrefilter(bool on) { prefilter = on; }
    bool LiteralPrefilterUsed() const { return prefilter && literal.has_value() && translation != nullptr; }

private:
    bool Search(const char* text, int length, int startIndex, bool translated, int noMatchFrom, int noMatchTo,
                int& matchStart, int& matchEnd);
    // The first start in [first, last] where a match begins, or -1.
    int SearchStarts(const char* text, int length, int first, int last, bool translated);
    int SearchRange(const char* text, int length, int first, int last, bool translated);
    // The first occurrence of the required literal in the translated text at from or later, or -1.
    int FindLiteral(const char* text, int length, int from) const;

    re_pattern_buffer* buffer = nullptr;
    re_registers* registers = nullptr;
    const unsigned char* translation = nullptr;
    int longestMatch = -1;
    bool fastMapBuilt = false;
    std::optional<TRequiredLiteral> literal;
    bool prefilter = true;
};
