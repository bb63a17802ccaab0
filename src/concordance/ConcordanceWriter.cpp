#include "concordance/ConcordanceWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/Errors.h"
#include "base/ProgressForms.h"
#include "platform/CodePage.h"
#include "concordance/ConcordItems.h"
#include "concordance/ConcordanceEnvironment.h"
#include "concordance/TsvRows.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/UrlForDisplay.h"

namespace {

constexpr const char* LineEnd = "\r\n";
constexpr const char* ConcealText = " __________ ";

std::string NumberOrUnknown(std::int32_t value) { return value < 0 ? std::string("N/A") : std::to_string(value); }

std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

void AddPart(std::string& header, const std::string& part) {
    if (!header.empty()) header += ", ";
    header += part;
}

std::string ErrnoText(int error) { return std::strerror(error); }

}  // namespace

TTextFileOutput::TTextFileOutput(const std::string& fileName, bool append) : fileName(fileName) {
    file = std::fopen(fileName.c_str(), append ? "ab" : "wb");
    if (!file) throw EFileError("Unable to open file: " + fileName + ".");
}

TTextFileOutput::TTextFileOutput(std::FILE* stream, const std::string& shownName)
    : fileName(shownName), file(stream), owned(false) {}

TTextFileOutput::~TTextFileOutput() {
    if (file && owned) std::fclose(file);
}

void TTextFileOutput::WriteUtf8From(const std::string& codePage) {
    utf8From = codePage.empty() ? nullptr : std::make_unique<TCodePage>(codePage);
}

void TTextFileOutput::Write(const std::string& given) {
    if (!file) throw EFileError("Unable to write to file: " + fileName + ".");
    // A single-byte code page converts piece by piece: no character spans two writes.
    const std::string converted = utf8From ? utf8From->ToUtf8(given) : std::string();
    const std::string& text = utf8From ? converted : given;
    if (!text.empty() && std::fwrite(text.data(), 1, text.size(), file) != text.size())
        throw EFileError("Unable to write to file: " + fileName + " (" + ErrnoText(errno) + ").");
}

void TTextFileOutput::Close() {
    if (!file) return;
    errno = 0;
    bool failed = std::fflush(file) != 0 || std::ferror(file) != 0;
    int error = errno;
    if (owned) {
        if (std::fclose(file) != 0 && !failed) {
            failed = true;
            error = errno;
        }
    }
    file = nullptr;
    if (failed && error == 0) error = EIO;
    if (failed) throw EFileError("Unable to write to file: " + fileName + " (" + ErrnoText(error) + ").");
}

std::string CorpusNameForOutput(const std::string& name) { return IsUrl(name) ? UrlForDisplay(name) : name; }

TOutputSources OutputSources(const TConcordanceEnvironment& environment) {
    TOutputSources sources;
    sources.FileName = [environment](std::int32_t fileIndex) {
        return CorpusNameForOutput(environment.Registry.Entry(fileIndex).Name);
    };
    sources.Tracked = &environment.TrackedTags;
    sources.Lookup = environment.HitInfoLookup;
    sources.BuildLine = [environment](TConcordItem& hit, const TContextSpec& context, TClassMask mask) {
        return BuildDisplayLine(environment, hit, context, mask);
    };
    return sources;
}

int TagNameWidth(const TTrackedTags& tracked) {
    std::size_t longest = 0;
    for (const TWatchedTag& tag : tracked) longest = std::max(longest, tag.ShownName().size());
    return tracked.empty() ? 0 : static_cast<int>(longest) + 2;
}

void WriteHitLine(ITextOutput& out, const TOutputSources& sources, const TConcordItem& hit, const std::string& line,
                  int index, int tagNameWidth, const TOutputOptions& options, const std::optional<THitSpan>& span) {
    if (options.Format == TConcordanceFormat::Tsv) {
        WriteHitTsvRow(out, sources, hit, line, index, options, span);
        return;
    }
    const bool relative = options.RelativeLines && options.PageNumbers;
    const bool tracked = options.TrackedTags && sources.Tracked && !sources.Tracked->empty();
    THitLocation location;
    if ((options.LineNumbers || options.PageNumbers || tracked) && sources.Lookup)
        location = sources.Lookup(hit.FileIndex, hit.HitStart);

    std::string header;
    if (options.ShowFileNames && sources.FileName) header = sources.FileName(hit.FileIndex);
    if (options.LineNumbers && !relative) AddPart(header, "Line " + NumberOrUnknown(location.LineNumber));
    if (options.PageNumbers) {
        AddPart(header, "Page " + NumberOrUnknown(location.PageNumber));
        if (relative) header += ", Line " + NumberOrUnknown(location.PageLine);
    }

    std::string block;
    if (!header.empty()) block += LineEnd + header + ":" + LineEnd;
    if (tracked) {
        const TTrackedTags& tags = *sources.Tracked;
        for (std::size_t i = 0; i < tags.size(); ++i) {
            const std::string& value = i < location.TagValues.size() ? location.TagValues[i] : UnknownTagValue;
            block += RightAligned(tags[i].ShownName() + ": ", static_cast<std::size_t>(std::max(tagNameWidth, 0)));
            block += value + LineEnd;
        }
    }
    block += RightAligned(std::to_string(static_cast<long long>(index) + 1), 4) + ". ";

    std::string text = line;
    if (span) {
        // The span's start is 1-based; a span reaching outside the line is held to it.
        std::size_t start = std::min(static_cast<std::size_t>(std::max(span->Start - 1, 0)), text.size());
        std::size_t length = std::min(static_cast<std::size_t>(std::max(span->Length, 0)), text.size() - start);
        if (options.ConcealHits) {
            text.replace(start, length, ConcealText);
        } else {
            text.insert(start + length, "]]");
            text.insert(start, "[[");
        }
    }
    block += text + LineEnd;
    out.Write(block);
}

void WriteConcordanceTsvHeader(ITextOutput& out) {
    WriteTsvRow(out, {"file", "number", "offset", "line", "left", "hit", "right", "L3", "L2", "L1", "R1", "R2", "R3"});
}

void WriteHitTsvRow(ITextOutput& out, const TOutputSources& sources, const TConcordItem& hit, const std::string& line,
                    int index, const TOutputOptions& options, const std::optional<THitSpan>& span) {
    std::string left = line, shown, right;
    if (span) {
        // The span's start is 1-based; a span reaching outside the line is held to it.
        const std::size_t start = std::min(static_cast<std::size_t>(std::max(span->Start - 1, 0)), line.size());
        const std::size_t length = std::min(static_cast<std::size_t>(std::max(span->Length, 0)), line.size() - start);
        left = line.substr(0, start);
        shown = options.ConcealHits ? std::string("__________") : line.substr(start, length);
        right = line.substr(start + length);
    }
    std::string lineNumber;
    if (sources.Lookup) {
        const std::int32_t number = sources.Lookup(hit.FileIndex, hit.HitStart).LineNumber;
        if (number >= 0) lineNumber = std::to_string(number);
    }
    std::vector<std::string> cells = {sources.FileName ? sources.FileName(hit.FileIndex) : std::string(),
                                      std::to_string(static_cast<long long>(index) + 1),
                                      std::to_string(hit.HitStart),
                                      lineNumber,
                                      left,
                                      shown,
                                      right};
    for (int word : {kwLeft3, kwLeft2, kwLeft1, kwRight1, kwRight2, kwRight3})
        cells.push_back(hit.KeyWords.Text(word));
    WriteTsvRow(out, cells);
}

void WriteConcordance(ITextOutput& out, const TOutputSources& sources, TConcordItems& list,
                      const TOutputOptions& options, const TContextSpec& context, TClassMask mask, bool printing,
                      int maximumLines, IProgressFactory& progress) {
    std::unique_ptr<TProgressForm> dialog = progress.CreateProgressDialog(false);
    dialog->SetCaption(printing ? "Printing" : "Saving");
    dialog->SetProgressLabel("");
    dialog->SetRange(0, std::max(0, (maximumLines > 0 ? maximumLines : list.Count()) - 1));
    dialog->Show();

    int width = 0;
    if (options.TrackedTags && !printing && sources.Tracked) width = TagNameWidth(*sources.Tracked);

    struct THideOnExit {
        TProgressForm& form;
        ~THideOnExit() { form.Hide(); }
    } hide{*dialog};

    for (int i = 0; i < list.Count(); ++i) {
        dialog->ProcessEvents();
        if (dialog->CancelRequest() != 0) break;
        dialog->SetPosition(i);
        if (maximumLines > 0 && i >= maximumLines) break;
        TConcordItem& hit = list.Item(i);
        std::string line = sources.BuildLine(hit, context, mask);
        WriteHitLine(out, sources, hit, line, i, width, options, hit.HitFormat);
    }
}
