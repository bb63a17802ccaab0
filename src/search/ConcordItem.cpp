#include "search/ConcordItem.h"

#include <algorithm>

#include "corpus/BufStream.h"
#include "search/SearchRec.h"

namespace {

constexpr std::size_t RegexHeadLength = 27;  // kept characters of a long hit's start
constexpr std::int32_t RegexTailBytes = 28;  // bytes of a long hit's end
constexpr std::size_t LastWordLimit = 54;    // a last word this long is not kept whole

// The words inside a text or tag hit, joined by single spaces; beyond 60 characters cut so that
// " ... " and the last word end it (59 characters), unless the last word is itself 54 characters
// or longer, when the text is simply cut at 60. joined holds all the words, last the last one.
std::string CutHitWords(std::string joined, const std::string& last) {
    if (joined.size() <= MaxHitTextLength) return joined;
    if (last.size() >= LastWordLimit) return joined.substr(0, MaxHitTextLength);
    joined.resize(LastWordLimit - last.size());
    joined += " ... ";
    joined += last;
    return joined;
}

// Appends the bytes of [from, to), every class included, with line breaks folded, until text holds
// limit characters.
void AppendHitBytes(TBufStream& reader, std::int32_t from, std::int32_t to, std::string& text, std::size_t limit) {
    reader.SetPosition(from);
    while (reader.Position() >= 0 && reader.Position() < to && text.size() < limit) {
        std::int32_t before = reader.Position();
        unsigned char c = reader.ReadChar();
        if (reader.Position() == before) break;
        if (c == 0) continue;
        AppendFolded(text, c);
    }
}

std::string RegexHitText(TBufStream& reader, std::int32_t s, std::int32_t e) {
    std::string text;
    if (std::int64_t(e) - s <= std::int64_t(MaxHitTextLength)) {
        AppendHitBytes(reader, s, e, text, SIZE_MAX);
    } else {
        AppendHitBytes(reader, s, e, text, RegexHeadLength);
        text += " ... ";
        AppendHitBytes(reader, e - RegexTailBytes, e, text, MaxHitTextLength);
    }
    std::replace(text.begin(), text.end(), '\r', ' ');
    return text;
}

// The words on either side of a hit, nearest first.
constexpr int LeftWords[] = {kwLeft1, kwLeft2, kwLeft3};
constexpr int RightWords[] = {kwRight1, kwRight2, kwRight3};

// How many words of a side are read to reach the farthest one wanted: they are found one after
// the other from the hit outwards.
int WordsToRead(TKeyWordSet wanted, const int (&side)[3]) {
    int count = 0;
    for (int n = 0; n < 3; ++n)
        if (wanted.Has(side[n])) count = n + 1;
    return count;
}

// The words of the range the reader is set to, joined and cut as CutHitWords does.
std::string HitWords(TBufStream& reader) {
    std::string joined;
    std::string last;
    for (std::string word = reader.NextWord(); !word.empty(); word = reader.NextWord()) {
        if (!joined.empty()) joined += ' ';
        joined += word;
        last = std::move(word);
    }
    return CutHitWords(std::move(joined), last);
}

}  // namespace

void TKeyWords::Set(int index, std::string_view word) {
    if (!pool) pool = std::make_shared<TWordPool>();
    ids[Slot(index)] = pool->Intern(word);
}

void TKeyWords::SetOrClear(int index, const std::optional<std::string>& word) {
    if (word)
        Set(index, std::string_view(*word));
    else
        Clear(index);
}

std::array<std::optional<std::string>, KeyWordCount> TKeyWords::Words() const {
    std::array<std::optional<std::string>, KeyWordCount> words;
    for (int index = 0; index < KeyWordCount; ++index)
        if (auto word = Get(index)) words[Slot(index)] = std::string(*word);
    return words;
}

bool TKeyWords::operator==(const TKeyWords& other) const {
    for (int index = 0; index < KeyWordCount; ++index)
        if (Get(index) != other.Get(index)) return false;
    return true;
}

void BuildKeyWords(TBufStream& reader, std::int32_t hitStart, std::int32_t hitEnd, TConcordItem& item,
                   TSearchSyntax syntax, TKeyWordSet wanted) {
    const std::int32_t s = hitStart;
    const std::int32_t e = std::max(hitEnd, hitStart);
    const std::int32_t size = reader.StreamSize();

    // Left words, within the 255 bytes before the hit. The byte at s is classified too, for the
    // tag state the hit starts in; an empty hit at the very end of the text has no such byte.
    reader.ClassifyRange(std::max(0, s - KeyWordReach), std::min(s + 1, std::max(size, s)));
    reader.SetPosition(s);
    const int left = WordsToRead(wanted, LeftWords);
    for (int n = 0; n < left; ++n) {
        std::string word = reader.PreviousWord();
        if (word.empty()) break;
        if (wanted.Has(LeftWords[n])) item.KeyWords.Set(LeftWords[n], word);
    }

    reader.SetPosition(s);
    TCharClass first = ccDelimiter;
    reader.ReadClassified(first);
    reader.SetRange(s, e);
    reader.SetTagState(first);
    if (wanted.Has(kwHit)) item.KeyWords.Set(kwHit, syntax == sxRegExp ? RegexHitText(reader, s, e) : HitWords(reader));

    // Right words, within the 255 bytes after the hit; the 64 bytes before its end settle the tag
    // state of what follows.
    const int right = WordsToRead(wanted, RightWords);
    if (right == 0) return;
    reader.ClassifyRange(std::max(0, e - 64),
                         static_cast<std::int32_t>(std::min<std::int64_t>(size, std::int64_t(e) + KeyWordReach)));
    reader.SetPosition(e);
    for (int n = 0; n < right; ++n) {
        std::string word = reader.NextWord();
        if (word.empty()) break;
        if (wanted.Has(RightWords[n])) item.KeyWords.Set(RightWords[n], word);
    }
}
