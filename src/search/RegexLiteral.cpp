/*
 * Walks a pattern once by recursive descent, reducing its top level to parts with length bounds,
 * then joins neighbouring literal parts into runs and keeps the best one. Sequence drives the
 * walk: it calls Atom for each part, which re-enters Sequence through Alternatives for a group,
 * and then Repetition to adjust the bounds. They share one cursor that moves only forward, so a
 * parser serves a single TopLevel call, and a false from any step gives up the whole expression.
 * The byte search at the end is independent of the parser and keeps no state.
 */
#include "search/RegexLiteral.h"

#include <algorithm>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Lengths beyond this are treated as unbounded (a most) or as this (a fewest): both only widen
// the start positions a scan tries.
constexpr long LengthCap = 1L << 20;
// Lies below every real length, so it has to be tested for before any sum, product or comparison:
// a plain std::max(Unbounded, 5) would give 5.
constexpr long Unbounded = -1;
// Groups nested deeper than this are not analysed.
constexpr int DepthLimit = 64;

struct TWidth {
    long Min = 0;
    long Max = 0;  // Unbounded: no limit
};

long AddMax(long a, long b) {
    if (a == Unbounded || b == Unbounded)
        return Unbounded;
    const long sum = a + b;
    return sum > LengthCap ? Unbounded : sum;
}

long AddMin(long a, long b) { return std::min(a + b, LengthCap); }

// One part of the top level: its length bounds and, for an ordinary or escaped character that no
// repetition follows, the character as the engine compares it.
struct TPart {
    TWidth Width;
    bool Literal = false;
    char Char = 0;
};

class TParser {
public:
    TParser(const std::string& pattern, const unsigned char* translation) : text(pattern), translation(translation) {}

    // The parts of the top level; false when the expression is outside what is analysed.
    bool TopLevel(std::vector<TPart>& parts) {
        if (!Sequence(0, &parts))
            return false;
        return at == text.size();  // a '|' or a stray ')' stopped the sequence
    }

private:
    bool AtEnd() const { return at >= text.size(); }
    // Gives 0 both past the end and for a zero byte in the pattern, so callers that must tell them
    // apart also ask AtEnd.
    unsigned char Peek(std::size_t ahead = 0) const {
        return at + ahead < text.size() ? static_cast<unsigned char>(text[at + ahead]) : 0;
    }

    // Parts up to the end, a '|' or a ')'; their lengths added into width, each part into parts
    // when given.
    bool Sequence(int depth, std::vector<TPart>* parts, TWidth* width = nullptr) {
        // The stopping character is left for the caller. An empty sequence succeeds with width {0,
        // 0}, so a group such as "(a|)" gets a fewest length of 0.
        while (!AtEnd() && Peek() != '|' && Peek() != ')') {
            TPart part;
            bool zeroWidth = false;
            if (!Atom(depth, part, zeroWidth))
                return false;
            if (IsRepetition(Peek())) {
                if (zeroWidth || !Repetition(part.Width))
                    return false;
                // A repeated character ends the run, even with a fixed count: "ab{2}c" gives the
                // literal a, a part of width {2, 2} and the literal c.
                part.Literal = false;
                if (IsRepetition(Peek()))
                    return false;  // repetitions of repetitions are not analysed
            }
            if (width != nullptr) {
                width->Min = AddMin(width->Min, part.Width.Min);
                width->Max = AddMax(width->Max, part.Width.Max);
            }
            if (parts != nullptr)
                parts->push_back(part);
        }
        return true;
    }

    // Alternatives up to the ')' that closes a group (not consumed).
    bool Alternatives(int depth, TWidth& width) {
        bool first = true;
        for (;;) {
            TWidth branch;
            if (!Sequence(depth, nullptr, &branch))
                return false;
            // The first branch must replace the starting {0, 0}; taking the minimum with it would
            // hold Min at 0. "(ab|c|defg)" ends as {1, 4}.
            if (first) {
                width = branch;
                first = false;
            } else {
                width.Min = std::min(width.Min, branch.Min);
                width.Max = width.Max == Unbounded || branch.Max == Unbounded ? Unbounded : std::max(width.Max, branch.Max);
            }
            if (Peek() != '|' || AtEnd())
                return true;
            ++at;
        }
    }

    static bool IsRepetition(unsigned char c) { return c == '*' || c == '+' || c == '?' || c == '{'; }

    bool Atom(int depth, TPart& part, bool& zeroWidth) {
        const unsigned char c = Peek();
        part.Width = {1, 1};
        switch (c) {
        case '(': {
            // Bounds the recursion, since each nested group adds calls on the stack; the 65th
            // level is refused.
            if (depth >= DepthLimit)
                return false;
            ++at;
            // The group's part stays non-literal even for "(abc)": only its width reaches the top
            // level.
            if (!Alternatives(depth + 1, part.Width) || Peek() != ')' || AtEnd())
                return false;
            ++at;
            return true;
        }
        case '[':
            return Bracket();
        case '.':
            ++at;
            return true;
        case '^':
        case '$':
            ++at;
            part.Width = {0, 0};
            zeroWidth = true;
            return true;
        case '\\':
            return Escape(part, zeroWidth);
        case '*':
        case '+':
        case '?':
        case '{':
            return false;  // a repetition of nothing
        case ']':
        case '}':
            ++at;  // ordinary here, but not taken into a run
            return true;
        case 0:
            return false;
        default:
            ++at;
            part.Literal = true;
            part.Char = static_cast<char>(translation != nullptr ? translation[c] : c);
            // A character that the table maps to zero gives up the whole expression, which keeps
            // zeros out of every run.
            return part.Char != 0;
        }
    }

    bool Escape(TPart& part, bool& zeroWidth) {
        if (at + 1 >= text.size())
            return false;
        const unsigned char c = Peek(1);
        at += 2;
        // Must come before the strchr calls: strchr also finds the terminating zero, so a zero
        // byte would pass as a listed escape.
        if (c == 0)
            return false;
        if (std::strchr("wWsS", c) != nullptr)
            return true;
        if (std::strchr("bB<>`'", c) != nullptr) {
            part.Width = {0, 0};
            zeroWidth = true;
            return true;
        }
        if (std::strchr(".[]()*+?{}|^$\\", c) != nullptr) {
            part.Literal = true;
            part.Char = static_cast<char>(c);  // the engine compares it untranslated
            return true;
        }
        return false;
    }

    // A bracket expression: one character.
    bool Bracket() {
        std::size_t i = at + 1;
        if (i < text.size() && text[i] == '^')
            ++i;
        // A ']' right after "[" or "[^" is a member, not the end, so "[]a]" is read as one bracket
        // expression. A backslash has no special meaning in here.
        if (i < text.size() && text[i] == ']')
            ++i;
        while (i < text.size() && text[i] != ']') {
            if (text[i] == '[' && i + 1 < text.size() && text[i + 1] != 0 && std::strchr(":.=", text[i + 1]) != nullptr) {
                if (text[i + 1] != ':')
                    return false;
                // Skips the class name so that its own ']' does not close the bracket: in
                // "[[:alpha:]]" close is 8 and the scan goes on at 10, the real end.
                const std::size_t close = text.find(":]", i + 2);
                if (close == std::string::npos)
                    return false;
                i = close + 2;
                continue;
            }
            ++i;
        }
        if (i >= text.size())
            return false;
        at = i + 1;
        return true;
    }

    static bool Count(const std::string& digits, long& value) {
        // At most five digits keep std::stol within range; the caller has already made sure that
        // only digits remain.
        if (digits.empty() || digits.size() > 5)
            return false;
        value = std::stol(digits);
        return true;
    }

    bool Repetition(TWidth& width) {
        const unsigned char c = Peek();
        ++at;
        if (c == '*') {
            width = {0, Unbounded};
            return true;
        }
        if (c == '+') {
            // Min stays, as one round is still required. A part that can only be empty, such as
            // "(^)", stays empty however often it repeats.
            width.Max = width.Max == 0 ? 0 : Unbounded;
            return true;
        }
        if (c == '?') {
            width.Min = 0;
            return true;
        }
        // {m} {m,} {m,n} {,n}: ASCII digits only.
        const std::size_t close = text.find('}', at);
        if (close == std::string::npos)
            return false;
        const std::string inside = text.substr(at, close - at);
        at = close + 1;
        if (inside.find_first_not_of("0123456789,") != std::string::npos)
            return false;
        const std::size_t comma = inside.find(',');
        long low = 0;
        // The defaults serve the open forms: "{2,}" leaves high unbounded and "{,3}" leaves low at
        // 0.
        long high = Unbounded;
        if (comma == std::string::npos) {
            if (!Count(inside, low))
                return false;
            high = low;
        } else {
            const std::string first = inside.substr(0, comma);
            const std::string second = inside.substr(comma + 1);
            if (second.find(',') != std::string::npos || (first.empty() && second.empty()))
                return false;
            if (!first.empty() && !Count(first, low))
                return false;
            if (!second.empty() && !Count(second, high))
                return false;
            if (high != Unbounded && high < low)
                return false;
        }
        // Both bounds scale with the counts: "(ab|c){2,3}" turns {1, 2} into {2, 6}.
        const long min = std::min(width.Min * low, LengthCap);
        long max = Unbounded;
        if (high != Unbounded && width.Max != Unbounded)
            max = width.Max * high > LengthCap ? Unbounded : width.Max * high;
        if (high == Unbounded && width.Max == 0)
            max = 0;
        width = {min, max};
        return true;
    }

    const std::string& text;
    const unsigned char* translation;
    // Index of the next unread character. A failing step may leave it anywhere, because nothing
    // resumes after a failure.
    std::size_t at = 0;
};

}  // namespace

std::optional<TRequiredLiteral> FindRequiredLiteral(const std::string& pattern, const unsigned char* translation) {
    std::vector<TPart> parts;
    TParser parser(pattern, translation);
    if (!parser.TopLevel(parts))
        return std::nullopt;

    std::optional<TRequiredLiteral> best;
    // For "a.?bcd" the run "a" has lead {0, 0}; adding a and then ".?" makes it {1, 2}, so "bcd"
    // gets MinLead 1 and MaxLead 2 and wins by length.
    TWidth lead;  // of the parts before the one at i
    for (std::size_t i = 0; i < parts.size();) {
        if (!parts[i].Literal) {
            lead.Min = AddMin(lead.Min, parts[i].Width.Min);
            lead.Max = AddMax(lead.Max, parts[i].Width.Max);
            ++i;
            continue;
        }
        if (lead.Max == Unbounded)
            break;  // every later run follows the unbounded part too
        TRequiredLiteral run;
        // The casts lose nothing: both bounds are at most LengthCap here, the unbounded case
        // having left the loop.
        run.MinLead = static_cast<int>(lead.Min);
        run.MaxLead = static_cast<int>(lead.Max);
        for (; i < parts.size() && parts[i].Literal; ++i) {
            run.Chars += parts[i].Char;
            // The run's own characters count towards the lead of whatever follows it.
            lead.Min = AddMin(lead.Min, 1);
            lead.Max = AddMax(lead.Max, 1);
        }
        if (!best || run.Chars.size() > best->Chars.size() ||
            (run.Chars.size() == best->Chars.size() && run.MaxLead < best->MaxLead))
            best = run;
    }
    // Still empty when the pattern is empty or no literal part was reached.
    return best;
}

int FindCharRun(const char* text, int length, int from, const std::string& chars) {
    const auto size = static_cast<int>(chars.size());
    const int lastStart = length - size;
    // A text shorter than the run makes lastStart negative, so this test covers that case too.
    if (size == 0 || from < 0 || from > lastStart)
        return -1;
    if (size == 1) {
        const void* at = std::memchr(text + from, chars[0], static_cast<std::size_t>(length - from));
        return at == nullptr ? -1 : static_cast<int>(static_cast<const char*>(at) - text);
    }
    int i = from;
#if defined(__SSE2__)
    // The first, a middle and the last character must agree; the rest is compared only then.
    const int middle = size / 2;
    const __m128i first = _mm_set1_epi8(chars[0]);
    const __m128i inner = _mm_set1_epi8(chars[static_cast<std::size_t>(middle)]);
    const __m128i last = _mm_set1_epi8(chars[static_cast<std::size_t>(size - 1)]);
    // 16 start positions at a time while all of them leave room for the run.
    for (; i + 15 <= lastStart; i += 16) {
        // The furthest load, at offset size - 1, ends at text + i + 15 + size - 1, which the loop
        // condition keeps within length. The loads need no alignment.
        const auto at = [&](int offset) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i + offset)); };
        const __m128i agree = _mm_and_si128(_mm_and_si128(_mm_cmpeq_epi8(at(0), first), _mm_cmpeq_epi8(at(middle), inner)),
                                            _mm_cmpeq_epi8(at(size - 1), last));
        auto candidates = static_cast<unsigned>(_mm_movemask_epi8(agree));
        while (candidates != 0) {
            // Bit j stands for start i + j, so taking the lowest bit first returns the earliest
            // occurrence.
            const int start = i + __builtin_ctz(candidates);
            // Up to three characters, the first, middle and last are the whole run. Longer runs
            // compare only the size - 2 characters between the ends.
            if (size <= 3 || std::memcmp(text + start + 1, chars.data() + 1, static_cast<std::size_t>(size - 2)) == 0)
                return start;
            // Clears the lowest set bit, the candidate just rejected: 0110 becomes 0100.
            candidates &= candidates - 1;
        }
    }
#endif
    // Takes the last starts, fewer than 16, that the vector loop leaves, or all of them where SSE2
    // is not compiled in.
    for (; i <= lastStart; ++i)
        if (text[i] == chars[0] && std::memcmp(text + i, chars.data(), static_cast<std::size_t>(size)) == 0)
            return i;
    return -1;
}
