/*
 * Turns hits into saved or printed text and hands it to an output. WriteConcordance prepares the
 * progress dialog and the tag width, then passes the list on to be written in stretches. For a
 * single hit, WriteHitBlock builds the display line, WriteHitLine collects the whole block in a
 * reused buffer, and AppendHitLine picks the text block or the tab-separated row. The work buffers
 * belong to the calling thread, so threads do not disturb each other. TTextFileOutput gathers the
 * results and needs Close at the end for write errors to be reported.
 */
#include "concordance/ConcordanceWriter.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <string_view>

#include <unistd.h>

#include "base/Errors.h"
#include "base/ProgressForms.h"
#include "platform/CodePage.h"
#include "concordance/ConcordItems.h"
#include "concordance/ConcordanceEnvironment.h"
#include "concordance/StretchWriter.h"
#include "concordance/TsvRows.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/UrlForDisplay.h"

namespace {

constexpr const char* LineEnd = "\r\n";
// The same width for every hit, so the gap tells nothing about the length of the concealed text.
constexpr const char* ConcealText = " __________ ";

// Text handed to a file is held until this much has gathered.
constexpr std::size_t HeldSize = 1 << 20;

void AppendNumber(std::string& text, long long value) {
    // A long long takes at most 20 characters with its sign, so the conversion cannot run out of
    // room and its error code is not looked at.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    text.append(digits, end);
}

void AppendNumberOrUnknown(std::string& text, std::int32_t value) {
    if (value < 0) text += "N/A";
    else AppendNumber(text, value);
}

// Appends text, led by spaces up to width.
void AppendRightAligned(std::string& block, std::string_view text, std::size_t width) {
    // A longer text is not cut: in four columns, 7 becomes "   7" while 12345 keeps all five
    // digits.
    if (text.size() < width) block.append(width - text.size(), ' ');
    block += text;
}

void AddPart(std::string& header, std::string_view label, std::int32_t value) {
    // The comma depends on what is already there, so the first part needs no special case
    // whichever options are on.
    if (!header.empty()) header += ", ";
    header += label;
    AppendNumberOrUnknown(header, value);
}

std::string ErrnoText(int error) { return std::strerror(error); }

// The hit's place in its line: the span's start (1-based) and length held to the line.
struct TLinePlace {
    // Counted from 0, one less than the Start of the span it comes from.
    std::size_t Start = 0;
    std::size_t Length = 0;
};
TLinePlace PlaceInLine(const THitSpan& span, std::string_view line) {
    TLinePlace place;
    // Start is limited before Length, so the subtraction below cannot wrap and later cuts stay
    // inside the line. Start 8 and Length 10 on a line of 12 characters give offset 7 and length
    // 5.
    place.Start = std::min(static_cast<std::size_t>(std::max(span.Start - 1, 0)), line.size());
    place.Length = std::min(static_cast<std::size_t>(std::max(span.Length, 0)), line.size() - place.Start);
    return place;
}

// The sort word of hit at word (kwLeft3 .. kwRight3), empty when it does not exist.
std::string_view SortWordOf(const TConcordItem& hit, int word) {
    return hit.KeyWords.Get(word).value_or(std::string_view());
}

// The buffers one thread writes its blocks through.
struct TBlockBuffers {
    std::string Line;
    std::string Block;
    std::string Header;
};
// Line, Block and Header are separate because one hit uses all three at once: the line is read
// while the block is filled, and the header is built in between. A nested use on the same thread
// would overwrite them.
TBlockBuffers& BlockBuffers() {
    thread_local TBlockBuffers buffers;
    return buffers;
}

}  // namespace

TTextFileOutput::TTextFileOutput(const std::string& fileName, bool append) : fileName(fileName) {
    // Binary mode, so the CR LF written by the blocks reaches the file unchanged.
    file = std::fopen(fileName.c_str(), append ? "ab" : "wb");
    if (!file) throw EFileError("Unable to open file: " + fileName + ".");
    holds = ::isatty(::fileno(file)) == 0;
}

TTextFileOutput::TTextFileOutput(std::FILE* stream, const std::string& shownName)
    : fileName(shownName), file(stream), owned(false), holds(!stream || ::isatty(::fileno(stream)) == 0) {}

TTextFileOutput::~TTextFileOutput() {
    // Results are ignored here because a destructor must not throw. After Close the file pointer
    // is null and nothing is left to do.
    if (file && !held.empty()) std::fwrite(held.data(), 1, held.size(), file);
    if (file && owned) std::fclose(file);
}

void TTextFileOutput::WriteUtf8From(const std::string& codePage) {
    // The new code page is built before the old one is replaced, so a failure leaves the former
    // conversion in force. Text already held was converted when it was written and is not touched.
    utf8From = codePage.empty() ? nullptr : std::make_unique<TCodePage>(codePage);
}

void TTextFileOutput::WriteOut(const char* data, std::size_t size) {
    if (size > 0 && std::fwrite(data, 1, size, file) != size)
        throw EFileError("Unable to write to file: " + fileName + " (" + ErrnoText(errno) + ").");
}

void TTextFileOutput::WriteHeld() {
    if (held.empty()) return;
    // What failed to go out is not tried again.
    struct TClear {
        std::string& text;
        ~TClear() { text.clear(); }
    } clear{held};
    // The guard clears the buffer even when this throws. Part of the text may have reached the
    // file by then, and a second attempt from Close or the destructor would write that part twice.
    WriteOut(held.data(), held.size());
}

void TTextFileOutput::Hold(const std::string& text) {
    if (!holds) {
        WriteOut(text.data(), text.size());
        return;
    }
    // Held text goes out before the new text, which keeps the order. With 1,000,000 bytes held,
    // another 100,000 would pass 1,048,576, so the old bytes are written and the new ones start
    // the next buffer; a text that fills a buffer alone bypasses it.
    if (held.size() + text.size() > HeldSize) {
        WriteHeld();
        if (text.size() >= HeldSize) {
            WriteOut(text.data(), text.size());
            return;
        }
    }
    // The held text never grows beyond HeldSize, so this one reservation spares the appends below
    // any reallocation.
    if (held.capacity() < HeldSize) held.reserve(HeldSize);
    held += text;
}

void TTextFileOutput::Write(const std::string& given) {
    if (!file) throw EFileError("Unable to write to file: " + fileName + ".");
    // A single-byte code page converts piece by piece: no character spans two writes.
    if (utf8From) Hold(utf8From->ToUtf8(given));
    else Hold(given);
}

// Runs through all its steps even after a failure, so the file is closed in any case, and reports
// the first error met. A second call does nothing.
void TTextFileOutput::Close() {
    if (!file) return;
    bool failed = false;
    int error = 0;
    if (!held.empty()) {
        // Reset so that an older error is not reported as the cause; if the failing call sets no
        // code, EIO stands in for it below.
        errno = 0;
        failed = std::fwrite(held.data(), 1, held.size(), file) != held.size();
        error = errno;
        held.clear();
    }
    errno = 0;
    // The stream's error flag stays set after a failed write, so Close also reports a failure that
    // an earlier Write already raised.
    if ((std::fflush(file) != 0 || std::ferror(file) != 0) && !failed) {
        failed = true;
        error = errno;
    }
    if (owned) {
        if (std::fclose(file) != 0 && !failed) {
            failed = true;
            error = errno;
        }
    }
    // Cleared before the throw: the destructor must not close the stream again, and a later Write
    // must raise an error.
    file = nullptr;
    if (failed && error == 0) error = EIO;
    if (failed) throw EFileError("Unable to write to file: " + fileName + " (" + ErrnoText(error) + ").");
}

TLineBuildFunction& TLineBuildFunction::operator=(TReturning function) {
    returning = std::move(function);
    // At most one of the two functions is set at a time, which is what the calls below rely on to
    // choose. With neither set, calling throws std::bad_function_call.
    into = nullptr;
    return *this;
}

void TLineBuildFunction::SetInto(TInto function) {
    into = std::move(function);
    returning = nullptr;
}

std::string TLineBuildFunction::operator()(TConcordItem& hit, const TContextSpec& context, TClassMask mask) const {
    if (returning) return returning(hit, context, mask);
    std::string line;
    into(hit, context, mask, line);
    return line;
}

void TLineBuildFunction::Into(TConcordItem& hit, const TContextSpec& context, TClassMask mask, std::string& line) const {
    if (into) into(hit, context, mask, line);
    else line = returning(hit, context, mask);
}

TOutputSources WithLineThreads(TOutputSources sources, const TConcordanceEnvironment& environment, unsigned threads) {
    sources.LineThreads = threads;
    // The environment is held by reference and must outlive these sources. Each call of this
    // factory makes a separate reader set; the shared pointer lets the returned function be
    // copied, and its copies use the same readers, so one result belongs to one thread.
    sources.ThreadLines = [&environment] {
        auto lines = std::make_shared<TOwnReaderLines>(environment);
        return [lines](TConcordItem& hit, const TContextSpec& context, TClassMask mask, std::string& line) {
            lines->Build(hit, context, mask, line);
        };
    };
    return sources;
}

std::string CorpusNameForOutput(const std::string& name) { return IsUrl(name) ? UrlForDisplay(name) : name; }

TOutputSources OutputSources(const TConcordanceEnvironment& environment) {
    TOutputSources sources;
    // The functions carry their own copy of the environment, but Tracked below is a plain pointer,
    // so the tracked tags must live as long as the sources.
    sources.FileName = [environment](std::int32_t fileIndex) {
        return CorpusNameForOutput(environment.Registry.Entry(fileIndex).Name);
    };
    sources.Tracked = &environment.TrackedTags;
    sources.Lookup = environment.HitInfoLookup;
    sources.BuildLine.SetInto([environment](TConcordItem& hit, const TContextSpec& context, TClassMask mask,
                                            std::string& line) { BuildDisplayLine(environment, hit, context, mask, line); });
    return sources;
}

int TagNameWidth(const TTrackedTags& tracked) {
    std::size_t longest = 0;
    for (const TWatchedTag& tag : tracked) longest = std::max(longest, tag.ShownName().size());
    // The extra 2 is room for the ": " written after each name.
    return tracked.empty() ? 0 : static_cast<int>(longest) + 2;
}

namespace {

void AppendHitBlock(std::string& block, const TOutputSources& sources, const TConcordItem& hit, std::string_view line,
                    int index, int tagNameWidth, const TOutputOptions& options, const std::optional<THitSpan>& span) {
    const bool relative = options.RelativeLines && options.PageNumbers;
    const bool tracked = options.TrackedTags && sources.Tracked && !sources.Tracked->empty();
    THitLocation location;
    // The lookup is made only when an option needs its result; otherwise location keeps its
    // defaults and is not read.
    if ((options.LineNumbers || options.PageNumbers || tracked) && sources.Lookup)
        location = sources.Lookup(hit.FileIndex, hit.HitStart);

    std::string& header = BlockBuffers().Header;
    header.clear();
    if (options.ShowFileNames && sources.FileName) header = sources.FileName(hit.FileIndex);
    if (options.LineNumbers && !relative) AddPart(header, "Line ", location.LineNumber);
    if (options.PageNumbers) {
        AddPart(header, "Page ", location.PageNumber);
        if (relative) {
            header += ", Line ";
            AppendNumberOrUnknown(header, location.PageLine);
        }
    }

    // The blank line before a hit belongs to the header, so without one the hits follow each other
    // directly.
    if (!header.empty()) {
        block += LineEnd;
        block += header;
        block += ":";
        block += LineEnd;
    }
    if (tracked) {
        const TTrackedTags& tags = *sources.Tracked;
        const auto width = static_cast<std::size_t>(std::max(tagNameWidth, 0));
        for (std::size_t i = 0; i < tags.size(); ++i) {
            // The lookup may give fewer values than there are tags; the rest are shown as unknown.
            const std::string& value = i < location.TagValues.size() ? location.TagValues[i] : UnknownTagValue;
            const std::string& name = tags[i].ShownName();
            // Added on the left rather than subtracted on the right, since unsigned sizes would
            // wrap at width 0. For "id" beside "title" the width is 7, so "id" gets 3 leading
            // spaces.
            if (name.size() + 2 < width) block.append(width - name.size() - 2, ' ');
            block += name;
            block += ": ";
            block += value;
            block += LineEnd;
        }
    }
    char digits[24];
    // Widened before adding 1, so the largest int index does not overflow.
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(index) + 1).ptr;
    AppendRightAligned(block, std::string_view(digits, static_cast<std::size_t>(end - digits)), 4);
    block += ". ";

    // Without a span there is no hit to mark or conceal, and the line goes out whole.
    if (!span) {
        block += line;
    } else {
        // The span's start is 1-based; a span reaching outside the line is held to it.
        const TLinePlace place = PlaceInLine(*span, line);
        // For "the cat sat" with Start 5 and Length 3 this yields "the [[cat]] sat".
        block.append(line, 0, place.Start);
        if (options.ConcealHits) {
            block += ConcealText;
        } else {
            block += "[[";
            block.append(line, place.Start, place.Length);
            block += "]]";
        }
        block.append(line, place.Start + place.Length, std::string::npos);
    }
    block += LineEnd;
}

void AppendTsvRow(std::string& row, const TOutputSources& sources, const TConcordItem& hit, std::string_view line,
                  int index, const TOutputOptions& options, const std::optional<THitSpan>& span) {
    const std::string_view whole(line);
    // Without a span the whole line stays in the left cell, and the hit and right cells are empty.
    std::string_view left = whole, shown, right;
    if (span) {
        // The span's start is 1-based; a span reaching outside the line is held to it.
        const TLinePlace place = PlaceInLine(*span, line);
        left = whole.substr(0, place.Start);
        shown = options.ConcealHits ? std::string_view("__________") : whole.substr(place.Start, place.Length);
        right = whole.substr(place.Start + place.Length);
    }
    // Tabs are written whether or not a cell has content, so a missing name, line number or sort
    // word leaves its column empty and the later ones in place.
    if (sources.FileName) AppendTsvCell(row, sources.FileName(hit.FileIndex));
    row += '\t';
    AppendNumber(row, static_cast<long long>(index) + 1);
    row += '\t';
    AppendNumber(row, hit.HitStart);
    row += '\t';
    if (sources.Lookup) {
        const std::int32_t number = sources.Lookup(hit.FileIndex, hit.HitStart).LineNumber;
        if (number >= 0) AppendNumber(row, number);
    }
    for (std::string_view cell : {left, shown, right}) {
        row += '\t';
        AppendTsvCell(row, cell);
    }
    for (int word : {kwLeft3, kwLeft2, kwLeft1, kwRight1, kwRight2, kwRight3}) {
        row += '\t';
        AppendTsvCell(row, SortWordOf(hit, word));
    }
    row += LineEnd;
}

}  // namespace

void AppendHitLine(std::string& text, const TOutputSources& sources, const TConcordItem& hit, std::string_view line,
                   int index, int tagNameWidth, const TOutputOptions& options, const std::optional<THitSpan>& span) {
    if (options.Format == TConcordanceFormat::Tsv)
        AppendTsvRow(text, sources, hit, line, index, options, span);
    else
        AppendHitBlock(text, sources, hit, line, index, tagNameWidth, options, span);
}

void WriteHitLine(ITextOutput& out, const TOutputSources& sources, const TConcordItem& hit, const std::string& line,
                  int index, int tagNameWidth, const TOutputOptions& options, const std::optional<THitSpan>& span) {
    std::string& block = BlockBuffers().Block;
    // Clearing keeps the memory for the next hit. The output receives each hit in a single Write.
    block.clear();
    AppendHitLine(block, sources, hit, line, index, tagNameWidth, options, span);
    out.Write(block);
}

void WriteHitBlock(ITextOutput& out, const TOutputSources& sources, TConcordItem& hit, const TContextSpec& context,
                   TClassMask mask, int index, int tagNameWidth, const TOutputOptions& options) {
    std::string& line = BlockBuffers().Line;
    // Has to come before HitFormat is read below, because building the line is what sets the span
    // that belongs to it.
    sources.BuildLine.Into(hit, context, mask, line);
    WriteHitLine(out, sources, hit, line, index, tagNameWidth, options, hit.HitFormat);
}

void WriteConcordanceTsvHeader(ITextOutput& out) {
    // These thirteen names follow the order in which AppendTsvRow appends its cells; a change to
    // one needs the same change in the other.
    WriteTsvRow(out, {"file", "number", "offset", "line", "left", "hit", "right", "L3", "L2", "L1", "R1", "R2", "R3"});
}

void WriteConcordance(ITextOutput& out, const TOutputSources& sources, TConcordItems& list,
                      const TOutputOptions& options, const TContextSpec& context, TClassMask mask, bool printing,
                      int maximumLines, IProgressFactory& progress) {
    std::unique_ptr<TProgressForm> dialog = progress.CreateProgressDialog(false);
    dialog->SetCaption(printing ? "Printing" : "Saving");
    dialog->SetProgressLabel("");
    // The range runs over 0-based hit numbers; the outer max gives an empty list 0..0 instead of
    // an end of -1.
    dialog->SetRange(0, std::max(0, (maximumLines > 0 ? maximumLines : list.Count()) - 1));
    dialog->Show();

    int width = 0;
    // When printing, the width stays 0 and the tag names are written unaligned.
    if (options.TrackedTags && !printing && sources.Tracked) width = TagNameWidth(*sources.Tracked);

    // Hides the dialog on every way out, including an error raised while writing. Declared after
    // dialog, it runs before the dialog is destroyed.
    struct THideOnExit {
        TProgressForm& form;
        ~THideOnExit() { form.Hide(); }
    } hide{*dialog};

    // A limit of 500 on a list of 20 hits gives 20; zero or a negative limit means the whole list.
    const int count = maximumLines > 0 ? std::min(maximumLines, list.Count()) : list.Count();
    WriteInStretches(out, sources, list, {options, context, mask, width}, count, *dialog);
}
