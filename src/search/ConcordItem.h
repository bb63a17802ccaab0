// TConcordItem: one hit of a search. Where it is (file index and byte range), the hit text and the
// three words on either side that sorting and collocation work on, the letter a user may give it
// and its place in the order of finding. The display line is never stored: it is built again from
// the corpus text whenever it is asked for. Plain data, owned by the list that holds it.
//
// BuildKeyWords fills the sort words of a new record once, when the search creates it; they never
// change afterwards, so sorting reflects the text and tag settings in force at the search.
// User-interface thread (the reader it is given belongs to the calling search).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "search/SearchRec.h"
#include "search/ViewFormat.h"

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

struct TConcordItem {
    // A word that does not exist (start or end of the text, or out of reach) is absent, which sorts
    // differently from an empty word.
    std::array<std::optional<std::string>, 7> KeyWords;
    std::int32_t OrderIndex = 0;      // set by the window when the hit is added
    std::int32_t FileIndex = 0;       // position of the corpus entry in the registry
    std::int32_t HitStart = 0;        // offset of the hit's first byte
    std::int32_t HitEnd = 0;          // offset just past its last byte
    TSVFormatArray HitFormat;         // highlight span of the display line built last
    unsigned char Letter = NoLetter;  // 'a'..'z' as the user assigned it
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

// Fills item.KeyWords from the text around [hitStart, hitEnd) as reader sees it: up to three words
// on either side, found within 255 bytes of the hit (fewer at the start or end of the text; the
// missing ones stay absent), and the hit text: for a regular-expression search (syntax 1) the hit's
// characters with line breaks folded to single spaces, for text and tag searches the words inside
// the hit joined by single spaces; either way cut to at most 60 characters so that both of its
// ends stay visible. Changes the reader's range and position. Raises the reader's error when the
// bytes around the hit cannot be read.
void BuildKeyWords(TBufStream& reader, std::int32_t hitStart, std::int32_t hitEnd, TConcordItem& item,
                   TSearchSyntax syntax);
