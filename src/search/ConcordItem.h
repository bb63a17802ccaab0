// TConcordItem: one hit of a search. Where it is (file index and byte range), the hit text and the
// three words on either side that sorting and collocation work on, the letter a user may give it
// and its place in the order of finding. The display line is never stored: it is built again from
// the corpus text whenever it is asked for. Plain data, owned by the list that holds it.
//
// BuildKeyWords fills the sort words of a new record once, when the search creates it; they never
// change afterwards, so sorting reflects the text and tag settings in force at the search. The
// words go into the pool the record was given, which the search shares between all its hits.
// Runs on the thread of the search that creates the record (the user-interface thread, or a
// worker of the command line's parallel search, which keeps one pool per file so that no pool is
// written while another thread reads it), or on a thread that builds a sorted batch's words after
// its search, with a pool of its own; the reader it is given belongs to that thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "search/SearchRec.h"
#include "search/WordPool.h"

class TBufStream;

// Indexes of TConcordItem::KeyWords (the sort key codes 0..6).
enum TKeyWordIndex : int {
    kwHit = 0,  // the hit text, at most 60 characters
    kwLeft3 = 1,
    kwLeft2 = 2,
    kwLeft1 = 3,
    kwRight1 = 4,
    kwRight2 = 5,
    kwRight3 = 6,
};

constexpr unsigned char NoLetter = 255;
constexpr int KeyWordCount = 7;

// Which of the seven sort words a search builds for its hits: all of them for a list that may be
// sorted any way later, only those a sort already chosen compares, or none for hits that are only
// counted or written as they are found.
class TKeyWordSet {
public:
    static TKeyWordSet All() { return TKeyWordSet(AllBits); }
    static TKeyWordSet None() { return TKeyWordSet(0); }

    bool Has(int index) const { return (bits >> index & 1u) != 0; }
    bool Any() const { return bits != 0; }
    void Add(int index) { bits = static_cast<std::uint8_t>(bits | 1u << index); }
    // The words wanted by both.
    TKeyWordSet operator&(TKeyWordSet other) const { return TKeyWordSet(static_cast<std::uint8_t>(bits & other.bits)); }
    bool operator==(const TKeyWordSet&) const = default;

private:
    static constexpr std::uint8_t AllBits = (1u << KeyWordCount) - 1;
    explicit TKeyWordSet(std::uint8_t bits) : bits(bits) {}
    std::uint8_t bits;
};

// The seven sort words of a hit, as numbers into the word pool of the search that found it, which
// the hit shares (the pool lives as long as a hit holds it). A word that does not exist (start or
// end of the text, or out of reach) is absent, which sorts differently from an empty word.
class TKeyWords {
public:
    TKeyWords() { ids.fill(TWordPool::NoWord); }
    // No words yet; words set later go into pool.
    explicit TKeyWords(std::shared_ptr<TWordPool> pool) : pool(std::move(pool)) { ids.fill(TWordPool::NoWord); }

    bool Has(int index) const { return ids[Slot(index)] != TWordPool::NoWord; }
    // The word at index (a TKeyWordIndex), or nothing when it is absent.
    std::optional<std::string_view> Get(int index) const {
        if (!Has(index)) return std::nullopt;
        return pool->Word(ids[Slot(index)]);
    }
    // The word at index; empty when it is absent.
    std::string Text(int index) const { return Has(index) ? std::string(pool->Word(ids[Slot(index)])) : std::string(); }
    // Sets the word at index, adding it to the pool (a pool of its own when none was given).
    void Set(int index, std::string_view word);
    // Sets the word at index, or makes it absent when word is nothing.
    void SetOrClear(int index, const std::optional<std::string>& word);
    void Clear(int index) { ids[Slot(index)] = TWordPool::NoWord; }

    // The pool the numbers belong to; null while none was given and no word set.
    const TWordPool* Pool() const { return pool.get(); }
    // The number of the word at index in Pool(), or TWordPool::NoWord when it is absent.
    TWordId Id(int index) const { return ids[Slot(index)]; }

    // The seven words as plain strings, for comparing and showing.
    std::array<std::optional<std::string>, KeyWordCount> Words() const;
    // Word by word, whatever pools the two hold them in.
    bool operator==(const TKeyWords& other) const;

private:
    static std::size_t Slot(int index) { return static_cast<std::size_t>(index); }

    std::shared_ptr<TWordPool> pool;
    std::array<TWordId, KeyWordCount> ids;
};

// Where the hit stands in the display line built last for it: Start is the 1-based character
// index in the line, Center tells that the line is centred on the span (Characters and Words
// lines). The line's font for the span is always the highlight font of the time of the build.
struct THitSpan {
    int Start = 1;
    int Length = 0;
    bool Center = false;
    bool operator==(const THitSpan&) const = default;
};

struct TConcordItem {
    TKeyWords KeyWords;
    std::int32_t OrderIndex = 0;        // set by the window when the hit is added
    std::int32_t FileIndex = 0;         // position of the corpus entry in the registry
    std::int32_t HitStart = 0;          // offset of the hit's first byte
    std::int32_t HitEnd = 0;            // offset just past its last byte
    std::optional<THitSpan> HitFormat;  // highlight span of the display line built last; none before
    unsigned char Letter = NoLetter;    // 'a'..'z' as the user assigned it
};

// Appends c to a line buffer, folding line breaks so that any run of CR, LF and CR LF leaves one
// CR: an LF is dropped at the start of the buffer or after a CR and otherwise becomes a CR, a CR
// is dropped after a CR.
inline void AppendFolded(std::string& buffer, unsigned char c) {
    if (c == '\n') {
        if (buffer.empty() || buffer.back() == '\r') return;
        c = '\r';
    } else if (c == '\r' && !buffer.empty() && buffer.back() == '\r') {
        return;
    }
    buffer.push_back(static_cast<char>(c));
}

// The longest hit text kept among the sort words.
constexpr std::size_t MaxHitTextLength = 60;
// How far from the hit its neighbouring sort words are looked for, in bytes.
constexpr std::int32_t KeyWordReach = 255;

// Fills the words of wanted in item.KeyWords from the text around [hitStart, hitEnd) as reader
// sees it (the others stay absent): up to three words
// on either side, found within 255 bytes of the hit (fewer at the start or end of the text; the
// missing ones stay absent), and the hit text: for a regular-expression search (syntax 1) the hit's
// characters with line breaks folded to single spaces, for text and tag searches the words inside
// the hit joined by single spaces; either way cut to at most 60 characters so that both of its
// ends stay visible. Changes the reader's range and position. Raises the reader's error when the
// bytes around the hit cannot be read.
void BuildKeyWords(TBufStream& reader, std::int32_t hitStart, std::int32_t hitEnd, TConcordItem& item,
                   TSearchSyntax syntax, TKeyWordSet wanted = TKeyWordSet::All());
