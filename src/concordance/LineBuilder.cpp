#include "concordance/LineBuilder.h"

#include <algorithm>
#include <optional>

#include "base/Errors.h"
#include "base/FontSetting.h"
#include "concordance/ConcordanceEnvironment.h"
#include "corpus/CorpusRegistry.h"
#include "search/SentenceRule.h"
#include "tagset/ConcordConfig.h"

namespace {

// Bytes read on each side of a hit for its display line, and the most the reader classifies at once.
constexpr std::int64_t LineReach = 512;
constexpr std::int64_t ClassifyLimit = TBufStream::BufferSize;
// Of a hit longer than 512 bytes only its first and last 256 bytes are read.
constexpr std::int64_t LongHitPart = 256;
// Bytes before the window that only settle the tag state of what follows.
constexpr std::int64_t TagSettling = 64;
// What the entry's reader reads at least after a far jump: both reaches and what it keeps behind.
constexpr std::int32_t LineJumpRead = 2 * LineReach + TBufStream::KeepBehind + 1024;
constexpr std::size_t MaxShownHit = 60;
constexpr std::size_t ShownHitHead = 27;
constexpr std::size_t ShownHitTail = 28;
constexpr std::int64_t BigContextUnit = 512;

std::int32_t Narrow(std::int64_t value) { return static_cast<std::int32_t>(value); }

bool InsideTag(TCharClass charClass) { return charClass == ccTag || charClass == ccWordTag; }

// Reads one byte forward; false at the end of what can be read (the position did not move).
bool ReadForward(TBufStream& reader, unsigned char& c, TCharClass& charClass) {
    return reader.ReadClassifiedByte(c, charClass);
}

// Reads one byte backward; false at the range start.
bool ReadBackward(TBufStream& reader, unsigned char& c, TCharClass& charClass) {
    std::int32_t before = reader.Position();
    if (before <= reader.RangeStart) return false;
    c = reader.ReadClassifiedBack(charClass);
    return reader.Position() != before;
}

// Copies the kept characters of [from, to) into line.
void CopyStretch(TBufStream& reader, std::int64_t from, std::int64_t to, TClassMask mask, TStretchLine& line) {
    reader.SetPosition(Narrow(from));
    if (reader.Position() < 0) return;
    reader.CopyStretch(Narrow(to), mask, line);
}

// ---- left boundaries: reading backwards from the hit start s, never below limit -------------

std::int64_t WordsLeft(TBufStream& reader, std::int64_t s, std::int64_t limit, std::int64_t words) {
    reader.SetPosition(Narrow(s));
    bool wordAfter = false;  // the byte read before (to the right of) this one was a word byte
    std::int64_t counted = 0;
    for (;;) {
        unsigned char c = 0;
        TCharClass charClass = ccDelimiter;
        if (!ReadBackward(reader, c, charClass)) return reader.Position();
        std::int64_t at = reader.Position();
        if (wordAfter && charClass != ccWord && ++counted >= words) return at + 1;
        if (at < limit) return at + 1;
        wordAfter = charClass == ccWord;
    }
}

std::int64_t LinesLeft(TBufStream& reader, std::int64_t s, std::int64_t limit, std::int64_t lines) {
    reader.SetPosition(Narrow(s));
    std::int64_t counted = 0;
    for (;;) {
        unsigned char c = 0;
        TCharClass charClass = ccDelimiter;
        if (!ReadBackward(reader, c, charClass)) return reader.Position();
        std::int64_t at = reader.Position();
        if (charClass == ccLineBreak && ++counted >= lines) return at + 1;
        if (at < limit) return at + 1;
    }
}

// The first byte above a space from from on, not beyond s.
std::int64_t SkipBlanks(TBufStream& reader, std::int64_t from, std::int64_t s) {
    reader.SetPosition(Narrow(from));
    while (reader.Position() >= 0 && reader.Position() < s) {
        std::int32_t at = reader.Position();
        unsigned char c = 0;
        TCharClass charClass = ccDelimiter;
        if (!ReadForward(reader, c, charClass)) return at;
        if (c > ' ') return at;
    }
    return std::min<std::int64_t>(s, std::max<std::int32_t>(reader.Position(), 0));
}

std::int64_t SentenceLeft(TBufStream& reader, const TSentenceRule& rule, std::int64_t s, std::int64_t limit) {
    reader.SetPosition(Narrow(s));
    std::int64_t from = limit;
    while (reader.Position() > limit) {
        unsigned char c = 0;
        TCharClass charClass = ccDelimiter;
        if (!ReadBackward(reader, c, charClass)) break;
        std::int32_t at = reader.Position();
        if (!rule.IsSentenceDelimiter(c) || InsideTag(charClass)) continue;
        // The abbreviation tests look at the word before the delimiter from just after it.
        reader.SetPosition(at + 1);
        bool ends = rule.EndsSentence(reader, c);
        reader.SetPosition(at);
        if (ends) {
            from = at + 1;
            break;
        }
    }
    return SkipBlanks(reader, from, s);
}

// ---- right boundaries: reading forwards from the hit end e, within the classified range -----

std::int64_t WordsRight(TBufStream& reader, std::int64_t e, std::int64_t words) {
    reader.SetPosition(Narrow(e));
    bool wordBefore = false;
    std::int64_t counted = 0;
    for (;;) {
        unsigned char c = 0;
        TCharClass charClass = ccDelimiter;
        std::int32_t at = reader.Position();
        if (!ReadForward(reader, c, charClass)) return at;
        if (wordBefore && charClass != ccWord && ++counted >= words) return reader.Position();
        wordBefore = charClass == ccWord;
    }
}

std::int64_t LinesRight(TBufStream& reader, std::int64_t e, std::int64_t lines) {
    reader.SetPosition(Narrow(e));
    std::int64_t counted = 0;
    for (;;) {
        unsigned char c = 0;
        TCharClass charClass = ccDelimiter;
        std::int32_t at = reader.Position();
        if (!ReadForward(reader, c, charClass)) return at;
        if (charClass == ccLineBreak && ++counted >= lines) return reader.Position();
    }
}

std::int64_t SentenceRight(TBufStream& reader, const TSentenceRule& rule, std::int64_t e) {
    reader.SetPosition(Narrow(e));
    for (;;) {
        unsigned char c = 0;
        TCharClass charClass = ccDelimiter;
        std::int32_t at = reader.Position();
        if (!ReadForward(reader, c, charClass)) return at;
        if (rule.IsSentenceDelimiter(c) && !InsideTag(charClass) && rule.EndsSentence(reader, c))
            return reader.Position();
    }
}

const TSentenceRule& NeedRule(const TLineSource& source) {
    if (!source.Sentences) throw EKwixelError("Internal error: a sentence context needs the sentence rule");
    return *source.Sentences;
}

}  // namespace

TClassMask VisibleClassMask(bool suppressTags, bool suppressPartOfSpeech, bool suppressWords) {
    TClassMask mask = 0;
    for (unsigned charClass = ccDelimiter; charClass <= ccWordTag; ++charClass) mask |= TClassMask(1u << charClass);
    if (suppressTags) mask &= TClassMask(~(1u << ccTag));
    if (suppressPartOfSpeech) mask &= TClassMask(~(1u << ccWordTag));
    if (suppressWords) mask &= TClassMask(~((1u << ccWord) | (1u << ccDelimiter)));
    return mask;
}

TSVFontInfo HighlightFontInfo(const TFontSpec& font) {
    TSVFontInfo info;
    info.Name = font.Name;
    info.Style = font.StyleBits;
    info.Color = font.Color;
    info.Size = font.Size;
    return info;
}

void BuildDisplayLine(const TLineSource& source, TConcordItem& item, const TContextSpec& context, TClassMask mask,
                      std::string& text) {
    TBufStream& reader = source.Reader;
    const std::int64_t s = item.HitStart;
    const std::int64_t e = std::max(item.HitEnd, item.HitStart);
    const std::size_t typeIndex = ContextTypeIndex(context.Type);
    const TContextType type = static_cast<TContextType>(typeIndex);
    const std::int64_t size = context.Sizes[typeIndex];
    const std::int64_t lo = std::max<std::int64_t>(0, s - LineReach);
    const std::int64_t hi = std::min<std::int64_t>(reader.StreamSize(), e + LineReach);

    // The window around the hit is classified at once when it fits; of a very long hit only the
    // stretch around each end is.
    const bool whole = hi - lo <= ClassifyLimit;
    const bool longHit = e - s > 2 * LongHitPart;
    std::int64_t m1;
    if (whole) {
        reader.ClassifyRange(Narrow(lo), Narrow(hi));
        m1 = longHit ? s + LongHitPart : s + (e - s) / 2;
    } else {
        reader.ClassifyRange(Narrow(lo), Narrow(s + LongHitPart));
        m1 = s + LongHitPart;
    }
    // Context reaches back only as far as the tag state of the window is settled.
    const std::int64_t limit = std::min(lo > 0 ? lo + TagSettling : 0, s);

    std::int64_t left = s;
    switch (type) {
    case ctCharacters: left = std::max({s - size, limit, std::int64_t(0)}); break;
    case ctWords: left = WordsLeft(reader, s, limit, size); break;
    case ctLines: left = LinesLeft(reader, s, limit, size); break;
    default: left = SentenceLeft(reader, NeedRule(source), s, limit); break;
    }

    // The line is copied straight behind the dots; its breaks are shown as spaces.
    const bool dotted = type == ctCharacters || type == ctWords;
    text.clear();
    if (dotted) text.append("... ", 4);
    TStretchLine line;
    line.Text = &text;
    line.Start = text.size();
    line.Break = ' ';
    line.MarkAt[0] = s;
    line.MarkAt[1] = e;
    CopyStretch(reader, left, m1, mask, line);

    std::int64_t m2 = m1;
    if (!whole) {
        reader.ClassifyRange(Narrow(e - LongHitPart), Narrow(hi));
        m2 = e - LongHitPart;
    } else if (longHit) {
        m2 = e - LongHitPart;
    }

    std::int64_t right = e;
    switch (type) {
    case ctCharacters: right = std::min(e + size, hi); break;
    case ctWords: right = WordsRight(reader, e, size); break;
    case ctLines: right = LinesRight(reader, e, size); break;
    default: right = SentenceRight(reader, NeedRule(source), e); break;
    }
    right = std::min(right, hi);
    CopyStretch(reader, m2, right, mask, line);

    // A hit none of whose characters is shown stands, empty, at the end of what is shown.
    const std::size_t length = text.size() - line.Start;
    const auto placeOf = [&](std::int64_t mark) {
        return mark < 0 ? length : static_cast<std::size_t>(mark) - line.Start;
    };
    const std::size_t hs = placeOf(line.Marks[0]);
    const std::size_t he = std::max(hs, placeOf(line.Marks[1]));
    const std::size_t shown = he - hs;

    std::size_t spanLength = shown;
    if (shown > MaxShownHit) {
        const std::size_t cut = line.Start + hs + ShownHitHead;
        text.replace(cut, (he - ShownHitTail) - (hs + ShownHitHead), " ... ");
        spanLength = MaxShownHit;
    }
    if (dotted) text += " ...";

    item.HitFormat = THitSpan{static_cast<int>(hs) + (dotted ? 5 : 1), static_cast<int>(spanLength), dotted};
}

std::string BuildDisplayLine(const TLineSource& source, TConcordItem& item, const TContextSpec& context,
                             TClassMask mask) {
    std::string text;
    BuildDisplayLine(source, item, context, mask, text);
    return text;
}

void PrepareEntryReader(const ConcordConfig& config, TBufStream& reader) {
    reader.ApplyTagSettings(config);
    reader.ResetTagState();
}

void BuildDisplayLine(const TConcordanceEnvironment& environment, TConcordItem& item, const TContextSpec& context,
                      TClassMask mask, std::string& text) {
    TBufStream& reader = *environment.Registry.Entry(item.FileIndex).Reader;
    PrepareEntryReader(environment.Config, reader);
    // Lines of a sorted list hop about the text: each needs the bytes within LineReach of its hit.
    reader.FarJumpRead = LineJumpRead;
    // The sentence rule copies the exception words; only Sentence contexts need it.
    std::optional<TSentenceRule> rule;
    if (context.Type == ctSentence) rule.emplace(environment.Sentence());
    TLineSource source{reader, rule ? &*rule : nullptr};
    BuildDisplayLine(source, item, context, mask, text);
}

TOwnReaderLines::TOwnReaderLines(const TConcordanceEnvironment& environment)
    : environment(environment), rule(std::make_unique<TSentenceRule>(environment.Sentence())) {}

TOwnReaderLines::~TOwnReaderLines() = default;

void TOwnReaderLines::Build(TConcordItem& item, const TContextSpec& context, TClassMask mask, std::string& text) {
    TBufStream* reader = own.Current(item.FileIndex);
    if (!reader) {
        const CorpusEntry& entry = environment.Registry.Entry(item.FileIndex);
        // The words of a line are those the entry's own reader delimits (a set nothing changes).
        const TCharSet delimiters = entry.Reader ? entry.Reader->WordDelimiters() : environment.Config.WordDelimiterSet();
        reader = &own.Open(entry, item.FileIndex, delimiters);
        reader->FarJumpRead = LineJumpRead;
    }
    PrepareEntryReader(environment.Config, *reader);
    TLineSource source{*reader, context.Type == ctSentence ? rule.get() : nullptr};
    BuildDisplayLine(source, item, context, mask, text);
}

std::string BuildDisplayLine(const TConcordanceEnvironment& environment, TConcordItem& item, const TContextSpec& context,
                             TClassMask mask) {
    std::string text;
    BuildDisplayLine(environment, item, context, mask, text);
    return text;
}

std::string BuildBigContext(TBufStream& reader, std::int32_t hitStart, std::int32_t hitEnd, TSVFormatArray& spans,
                            TClassMask mask, int units, const TSVFontInfo& highlightFont) {
    const std::int64_t s = hitStart;
    const std::int64_t e = std::max(hitEnd, hitStart);
    const std::int64_t reach = std::int64_t(std::max(units, 0)) * BigContextUnit;
    const std::int64_t lo = std::max<std::int64_t>(0, s - reach);
    const std::int64_t hi = std::min<std::int64_t>(reader.StreamSize(), e + reach);

    reader.SetRange(Narrow(std::max<std::int64_t>(0, lo - TagSettling)), Narrow(hi));
    std::string text;
    std::int64_t hs = -1, he = -1;
    for (;;) {
        std::int32_t at = reader.Position();
        TCharClass charClass = ccDelimiter;
        unsigned char c = reader.ReadClassified(charClass);
        if (c == 0) break;
        if (at < lo || !ClassVisible(mask, charClass)) continue;
        if (hs < 0 && at >= s) hs = static_cast<std::int64_t>(text.size());
        if (he < 0 && at >= e) he = static_cast<std::int64_t>(text.size());
        text.push_back(static_cast<char>(c));
    }
    const std::int64_t length = static_cast<std::int64_t>(text.size());
    if (hs < 0) hs = length;
    if (he < 0) he = length;

    TSVFormatInfo span;
    span.Start = static_cast<int>(hs) + 1;
    span.Length = static_cast<int>(std::max(he - hs, std::int64_t(0)));
    span.Center = false;
    span.Font = highlightFont;
    spans.assign(1, span);
    return text;
}

std::string BuildBigContext(const TConcordanceEnvironment& environment, std::int32_t fileIndex, std::int32_t hitStart, std::int32_t hitEnd,
                            TSVFormatArray& spans, TClassMask mask) {
    TBufStream& reader = *environment.Registry.Entry(fileIndex).Reader;
    PrepareEntryReader(environment.Config, reader);
    return BuildBigContext(reader, hitStart, hitEnd, spans, mask, environment.BigContextSize,
                           HighlightFontInfo(environment.Config.ShownHiliteFont()));
}
