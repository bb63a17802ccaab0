// The text form of a concordance, as it is saved to a file, printed, and written by a batch search:
// one block per hit with an optional header (file name, line and page numbers), the tracked-tag
// values, the hit number right-aligned in four columns and the KWIC line with the hit between
// "[[" and "]]" or concealed by underscores. Lines end with CR LF. User-interface thread only.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "concordance/HitInfoLookup.h"
#include "concordance/LineBuilder.h"
#include "search/ConcordItem.h"
#include "search/ViewFormat.h"
#include "tagset/ContextRecord.h"
#include "tagset/TagSettings.h"

struct TConcordanceEnvironment;
class TCodePage;
class TConcordItems;
class IProgressFactory;

// How hits are written: the KWIC blocks of the save format, or one tab-separated row per hit.
enum class TConcordanceFormat {
    Text,
    Tsv
};

// The six check boxes of the output options, and the format they are written in.
struct TOutputOptions {
    bool ShowFileNames = false;
    bool ConcealHits = false;
    bool LineNumbers = false;
    bool PageNumbers = false;
    bool RelativeLines = false;  // counts only together with PageNumbers
    bool TrackedTags = false;
    // Tsv ignores the header options: every row carries its file name and line (when known).
    TConcordanceFormat Format = TConcordanceFormat::Text;
};

// Where the text goes: a file, the printer's text device, a string. Write raises an error when the
// text cannot be written.
class ITextOutput {
public:
    virtual ~ITextOutput() = default;
    virtual void Write(const std::string& text) = 0;
};

// A text file, created anew (replacing an existing one) or opened for appending; or a stream that
// is already open and stays its owner's (standard output, a file its owner renames into place).
// Errors on opening, writing and closing raise EFileError naming the file; the destructor closes
// quietly.
class TTextFileOutput : public ITextOutput {
public:
    TTextFileOutput(const std::string& fileName, bool append);
    // Writes to stream, which Close flushes but leaves open; shownName names it in errors.
    TTextFileOutput(std::FILE* stream, const std::string& shownName);
    ~TTextFileOutput() override;
    TTextFileOutput(const TTextFileOutput&) = delete;
    TTextFileOutput& operator=(const TTextFileOutput&) = delete;

    // The text is held in a buffer of 1 MB and goes to the file whenever the buffer fills, on
    // Close, and, quietly, when the output is destroyed without Close (a run that failed keeps
    // what it wrote). A write error is raised by the Write or Close that hands the text over. A
    // stream that is a terminal is not held up: its reader sees each text as it is written.
    void Write(const std::string& text) override;
    // Writes what the buffer holds, flushes and closes the file (only flushes a borrowed stream);
    // raises EFileError when that fails.
    void Close();
    // From now on the text handed to Write is in codePage and is written as UTF-8; an empty name
    // writes it as it is. Raises ECodePageError for a code page that cannot be used.
    void WriteUtf8From(const std::string& codePage);

private:
    void Hold(const std::string& text);
    void WriteHeld();
    void WriteOut(const char* data, std::size_t size);

    std::unique_ptr<TCodePage> utf8From;
    std::string fileName;
    std::FILE* file = nullptr;
    bool owned = true;
    std::string held;  // written, not yet handed to the file
    bool holds = true;
};

// Collects the text in memory.
class TStringTextOutput : public ITextOutput {
public:
    void Write(const std::string& text) override { Text += text; }
    std::string Text;
};

// How a hit's display line is built (and its HitFormat set): either into a buffer the writer
// reuses from hit to hit, or by a function that returns the line. Setting one replaces the other.
class TLineBuildFunction {
public:
    using TInto = std::function<void(TConcordItem& hit, const TContextSpec& context, TClassMask mask, std::string& line)>;
    using TReturning = std::function<std::string(TConcordItem& hit, const TContextSpec& context, TClassMask mask)>;

    TLineBuildFunction& operator=(TReturning function);
    void SetInto(TInto function);
    explicit operator bool() const { return into || returning; }
    // The line as a text of its own.
    std::string operator()(TConcordItem& hit, const TContextSpec& context, TClassMask mask) const;
    // The line into line, whose former content it replaces.
    void Into(TConcordItem& hit, const TContextSpec& context, TClassMask mask, std::string& line) const;

private:
    TInto into;
    TReturning returning;
};

// What the blocks need to know besides the hits.
struct TOutputSources {
    // The name shown for a corpus file (a URL without its password).
    std::function<std::string(std::int32_t fileIndex)> FileName;
    // Line, page and tracked-tag values; empty: nothing is known ("N/A").
    THitInfoLookup Lookup;
    const TTrackedTags* Tracked = nullptr;
    // Builds a hit's display line (and sets its HitFormat).
    TLineBuildFunction BuildLine;
    // Makes a line builder for another thread, which gives the lines BuildLine gives through
    // readers of its own; with LineThreads above 1, WriteConcordance builds lines on that many
    // threads side by side. Only for a list nothing else reads or changes while it is written.
    std::function<TLineBuildFunction::TInto()> ThreadLines;
    unsigned LineThreads = 1;
};

// The sources of a program: the registry's names, its tracked tags, its hit lookup and its display
// lines.
TOutputSources OutputSources(const TConcordanceEnvironment& environment);

// sources, whose lines are now built on up to threads threads at once, the others with builders
// of their own over the program's corpus (TOwnReaderLines). Only for a list nothing else reads
// or changes while it is written.
TOutputSources WithLineThreads(TOutputSources sources, const TConcordanceEnvironment& environment, unsigned threads);

// A corpus name as it may be shown or written: a URL loses its password.
std::string CorpusNameForOutput(const std::string& name);

// The width of the tracked-tag name field when saving: the longest shown name plus 2 (0 without
// tracked tags).
int TagNameWidth(const TTrackedTags& tracked);

// Writes the block of hit number index (0-based; printed as index + 1) with its display line and
// the line's highlight span (1-based start). tagNameWidth 0 writes the tag names unaligned. In
// the Tsv format, the hit's row instead: the line cut into left context, hit and right context at
// its highlight span; the line number empty while it is not known, and so is a sort word that does
// not exist.
void WriteHitLine(ITextOutput& out, const TOutputSources& sources, const TConcordItem& hit, const std::string& line,
                  int index, int tagNameWidth, const TOutputOptions& options, const std::optional<THitSpan>& span);

// Appends what WriteHitLine writes to text.
void AppendHitLine(std::string& text, const TOutputSources& sources, const TConcordItem& hit, std::string_view line,
                   int index, int tagNameWidth, const TOutputOptions& options, const std::optional<THitSpan>& span);

// Builds the display line of hit number index and writes its block (WriteHitLine, with the line's
// highlight span), through buffers kept from one call to the next: writing hit after hit
// allocates nothing for the line and its block.
void WriteHitBlock(ITextOutput& out, const TOutputSources& sources, TConcordItem& hit, const TContextSpec& context,
                   TClassMask mask, int index, int tagNameWidth, const TOutputOptions& options);

// The header row of the tab-separated form: file, number, offset, line, left, hit, right and the
// six sort words around the hit, L3 L2 L1 R1 R2 R3.
void WriteConcordanceTsvHeader(ITextOutput& out);

// Writes the blocks (or rows, see TOutputOptions::Format) of all hits of list in list order, at most maximumLines of them (0: all),
// behind a progress dialog captioned "Printing" or "Saving" whose Cancel stops after the current
// hit. What was written stays written when the output stops or fails.
void WriteConcordance(ITextOutput& out, const TOutputSources& sources, TConcordItems& list,
                      const TOutputOptions& options, const TContextSpec& context, TClassMask mask, bool printing,
                      int maximumLines, IProgressFactory& progress);
