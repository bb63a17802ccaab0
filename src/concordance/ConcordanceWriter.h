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

    void Write(const std::string& text) override;
    // Flushes and closes the file (only flushes a borrowed stream); raises EFileError when that
    // fails.
    void Close();
    // From now on the text handed to Write is in codePage and is written as UTF-8; an empty name
    // writes it as it is. Raises ECodePageError for a code page that cannot be used.
    void WriteUtf8From(const std::string& codePage);

private:
    std::unique_ptr<TCodePage> utf8From;
    std::string fileName;
    std::FILE* file = nullptr;
    bool owned = true;
};

// Collects the text in memory.
class TStringTextOutput : public ITextOutput {
public:
    void Write(const std::string& text) override { Text += text; }
    std::string Text;
};

// What the blocks need to know besides the hits.
struct TOutputSources {
    // The name shown for a corpus file (a URL without its password).
    std::function<std::string(std::int32_t fileIndex)> FileName;
    // Line, page and tracked-tag values; empty: nothing is known ("N/A").
    THitInfoLookup Lookup;
    const TTrackedTags* Tracked = nullptr;
    // Builds a hit's display line (and sets its HitFormat).
    std::function<std::string(TConcordItem& hit, const TContextSpec& context, TClassMask mask)> BuildLine;
};

// The sources of a program: the registry's names, its tracked tags, its hit lookup and its display
// lines.
TOutputSources OutputSources(const TConcordanceEnvironment& environment);

// A corpus name as it may be shown or written: a URL loses its password.
std::string CorpusNameForOutput(const std::string& name);

// The width of the tracked-tag name field when saving: the longest shown name plus 2 (0 without
// tracked tags).
int TagNameWidth(const TTrackedTags& tracked);

// Writes the block of hit number index (0-based; printed as index + 1) with its display line and
// the line's highlight span (1-based start). tagNameWidth 0 writes the tag names unaligned. In
// the Tsv format, the hit's row (WriteHitTsvRow) instead.
void WriteHitLine(ITextOutput& out, const TOutputSources& sources, const TConcordItem& hit, const std::string& line,
                  int index, int tagNameWidth, const TOutputOptions& options, const std::optional<THitSpan>& span);

// The header row of the tab-separated form: file, number, offset, line, left, hit, right and the
// six sort words around the hit, L3 L2 L1 R1 R2 R3.
void WriteConcordanceTsvHeader(ITextOutput& out);

// The row of hit number index (0-based; written as index + 1) in the tab-separated form: the line
// is cut into left context, hit and right context at its highlight span (1-based start); the line
// number is empty while it is not known, and so is a sort word that does not exist.
void WriteHitTsvRow(ITextOutput& out, const TOutputSources& sources, const TConcordItem& hit, const std::string& line,
                    int index, const TOutputOptions& options, const std::optional<THitSpan>& span);

// Writes the blocks (or rows, see TOutputOptions::Format) of all hits of list in list order, at most maximumLines of them (0: all),
// behind a progress dialog captioned "Printing" or "Saving" whose Cancel stops after the current
// hit. What was written stays written when the output stops or fails.
void WriteConcordance(ITextOutput& out, const TOutputSources& sources, TConcordItems& list,
                      const TOutputOptions& options, const TContextSpec& context, TClassMask mask, bool printing,
                      int maximumLines, IProgressFactory& progress);
