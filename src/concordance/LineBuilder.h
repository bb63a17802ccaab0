// The texts built for a hit from the corpus text around it: the display line (the KWIC line of a
// concordance, also printed and saved) and the large context of the context pane. Neither is
// stored: each is built again from the corpus whenever it is asked for, so a line always reflects
// the tag and suppress settings in force when it is built, and the cost of a line does not depend
// on the size of the file (reading is confined to 512 bytes on each side of the hit).
//
// The builders that take the concordance environment read the hit's file through the reader of
// its corpus entry, after giving it the current tag settings. User-interface thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "corpus/BufStream.h"
#include "corpus/OwnEntryReader.h"
#include "search/ConcordItem.h"
#include "search/ViewFormat.h"
#include "tagset/ContextRecord.h"

struct TConcordanceEnvironment;
class TSentenceRule;
struct TFontSpec;

// The character classes a line keeps: bit (1 << class) for each kept TCharClass.
using TClassMask = std::uint8_t;

// Every class but those the three suppress flags remove: tags remove ccTag, part of speech
// ccWordTag, words ccWord and ccDelimiter. Spaces and line breaks are always kept.
TClassMask VisibleClassMask(bool suppressTags, bool suppressPartOfSpeech, bool suppressWords);
// Whether a character of class charClass is kept; a class above 7 never is.
inline bool ClassVisible(TClassMask mask, unsigned charClass) {
    return charClass <= 7 && (mask & (1u << charClass)) != 0;
}

// The highlight font of the view's format record for a font setting.
TSVFontInfo HighlightFontInfo(const TFontSpec& font);

// What a display line is built from besides the hit: the reader of the hit's file, the sentence
// rule (needed by Sentence contexts only; may be null otherwise).
struct TLineSource {
    TBufStream& Reader;
    const TSentenceRule* Sentences = nullptr;
};

// The display line of item for a context and a class mask, read through source.Reader as it is
// (tag settings and tag state as the caller left them). Characters and Words lines are "dotted":
// "... " + text + " ...", with the span marked for centring; Lines and Sentence lines are not.
// Line breaks are folded and shown as spaces. A hit of more than 60 shown characters is shown as
// its first 27 characters, " ... " and its last 28. item.HitFormat becomes the hit's span in the
// line (1-based start). Raises the reader's error when the bytes around the hit cannot be read.
std::string BuildDisplayLine(const TLineSource& source, TConcordItem& item, const TContextSpec& context,
                             TClassMask mask);
// The same into text, whose former content it replaces: a caller that builds line after line
// into one buffer allocates nothing once the buffer has grown to the longest line.
void BuildDisplayLine(const TLineSource& source, TConcordItem& item, const TContextSpec& context, TClassMask mask,
                      std::string& text);
// The same through the reader of the hit's corpus entry, with the program's tag and sentence
// settings and its highlight font.
std::string BuildDisplayLine(const TConcordanceEnvironment& environment, TConcordItem& item, const TContextSpec& context,
                             TClassMask mask);
void BuildDisplayLine(const TConcordanceEnvironment& environment, TConcordItem& item, const TContextSpec& context,
                      TClassMask mask, std::string& text);

// The text of the context pane for the hit [hitStart, hitEnd): up to units × 512 bytes on each side
// of it, the kept classes unchanged (line breaks are not folded). spans becomes one element, the
// hit's place in the text (1-based start), without centring.
std::string BuildBigContext(TBufStream& reader, std::int32_t hitStart, std::int32_t hitEnd, TSVFormatArray& spans,
                            TClassMask mask, int units, const TSVFontInfo& highlightFont);
// The same through the reader of corpus entry fileIndex, with units the program's context-window
// size setting and its tag settings and highlight font.
std::string BuildBigContext(const TConcordanceEnvironment& environment, std::int32_t fileIndex, std::int32_t hitStart, std::int32_t hitEnd,
                            TSVFormatArray& spans, TClassMask mask);

// Gives reader the program's current tag settings and clears its tag state, as every line and
// context built from a corpus entry's reader needs first.
void PrepareEntryReader(const ConcordConfig& config, TBufStream& reader);

// Display lines built as the environment's BuildDisplayLine builds them, but through readers of
// its own (one file at a time, over the file's twin stream where it has one), so that several
// threads can build lines of one list side by side, each with its builder. The sentence rule is
// made with the builder, on the thread that makes it; the settings, the corpus and each entry's
// word delimiters are read as lines are built, and nothing may change them meanwhile. After it
// is made, a builder belongs to the one thread that builds with it.
class TOwnReaderLines {
public:
    explicit TOwnReaderLines(const TConcordanceEnvironment& environment);
    ~TOwnReaderLines();
    TOwnReaderLines(const TOwnReaderLines&) = delete;
    TOwnReaderLines& operator=(const TOwnReaderLines&) = delete;

    void Build(TConcordItem& item, const TContextSpec& context, TClassMask mask, std::string& text);

private:
    const TConcordanceEnvironment& environment;
    std::unique_ptr<TSentenceRule> rule;
    TOwnEntryReader own;
};
