#include "concordance/StretchWriter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ProgressForms.h"
#include "base/ThreadGroup.h"

namespace {

// How many blocks ahead the records and lines are fetched into the cache.
constexpr std::size_t Ahead = 8;
// Text handed to the output at once.
constexpr std::size_t HandedSize = 1 << 20;

// One thread's part of a stretch: places [From, To) of the text order, and the lines built so far.
struct TPart {
    std::size_t From = 0;
    std::size_t To = 0;
    std::string Text;               // the lines one after the other
    std::vector<std::size_t> Ends;  // where each line ends in Text
    std::exception_ptr Error;
    std::string Line;  // the line being built
};

class TStretchWriter {
public:
    TStretchWriter(ITextOutput& out, const TOutputSources& sources, TConcordItems& list, const TBlockLayout& layout,
                   const TStretchLimits& limits)
        : out(out), sources(sources), list(list), layout(layout), limits(limits) {
        const unsigned threads = sources.ThreadLines ? std::max(1u, sources.LineThreads) : 1u;
        parts.resize(threads);
        builders.push_back([&sources](TConcordItem& hit, const TContextSpec& context, TClassMask mask, std::string& line) {
            sources.BuildLine.Into(hit, context, mask, line);
        });
    }

    // Builds the lines of list items [first, last) and writes their blocks in list order. False
    // when stopped by Cancel; a line that cannot be read raises its error, after the blocks up to
    // the first one not built have been written.
    bool Write(std::size_t first, std::size_t last, TProgressForm& dialog, int& done) {
        InTextOrder(first, last);
        const std::size_t partCount = std::clamp<std::size_t>(keyed.size() / std::max<std::size_t>(limits.SmallestPart, 1), 1, parts.size());
        for (std::size_t p = 0; p < parts.size(); ++p) {
            TPart& part = parts[p];
            part.From = p < partCount ? keyed.size() * p / partCount : keyed.size();
            part.To = p < partCount ? keyed.size() * (p + 1) / partCount : keyed.size();
            part.Text.clear();
            part.Ends.clear();
            part.Error = nullptr;
        }
        stop.store(false);
        BuildParts(partCount, dialog, done);

        std::size_t built = 0;
        for (const TPart& part : parts) built += part.Ends.size();
        done += static_cast<int>(built);
        for (const TPart& part : parts) builtBytes += part.Text.size();
        builtLines += built;

        WriteInListOrder(first, last);
        for (const TPart& part : parts)
            if (part.Error) std::rethrow_exception(part.Error);
        return !stop.load();
    }

    // How many hits the next stretch holds.
    std::size_t NextStretch() const {
        if (builtLines == 0) return limits.Largest;
        const std::size_t fitting = limits.Bytes / std::max<std::size_t>(1, builtBytes / builtLines);
        return std::clamp(fitting, std::max<std::size_t>(limits.Smallest, 1), std::max(limits.Largest, limits.Smallest));
    }

private:
    // The stretch's items ordered by file and offset (equal places in list order); each item's
    // place is read once, next to its index, so the sort does not go to the records.
    void InTextOrder(std::size_t first, std::size_t last) {
        keyed.resize(last - first);
        for (std::size_t k = first; k < last; ++k) {
            const TConcordItem& hit = list.Item(static_cast<int>(k));
            const std::uint64_t place = std::uint64_t(static_cast<std::uint32_t>(hit.FileIndex)) << 32 |
                                        static_cast<std::uint32_t>(hit.HitStart);
            keyed[k - first] = {place, k};
        }
        std::sort(keyed.begin(), keyed.end());
    }

    // The first part on this thread, the others on threads of their own, all joined before it
    // returns; the first error of a part stays in it.
    void BuildParts(std::size_t partCount, TProgressForm& dialog, int done) {
        // The other threads' builders are made here, when a stretch first needs them.
        while (builders.size() < partCount) builders.push_back(sources.ThreadLines());
        TThreadGroup threads;
        for (std::size_t p = 1; p < partCount; ++p) threads.Start([this, p] { BuildPart(parts[p], builders[p]); });
        TPart& part = parts[0];
        try {
            for (std::size_t k = part.From; k < part.To && !stop.load(); ++k) {
                dialog.ProcessEvents();
                if (dialog.CancelRequest() != 0) {
                    stop.store(true);
                    break;
                }
                dialog.SetPosition(done + static_cast<int>((k - part.From) * partCount));
                BuildLine(part, k, builders[0]);
            }
        } catch (...) {
            part.Error = std::current_exception();
            stop.store(true);
        }
    }

    void BuildPart(TPart& part, const TLineBuildFunction::TInto& build) {
        try {
            for (std::size_t k = part.From; k < part.To && !stop.load(); ++k) BuildLine(part, k, build);
        } catch (...) {
            part.Error = std::current_exception();
            stop.store(true);
        }
    }

    // The line of text-order place k, or its whole block where the parts build the blocks.
    void BuildLine(TPart& part, std::size_t k, const TLineBuildFunction::TInto& build) {
        const std::size_t item = keyed[k].second;
        TConcordItem& hit = list.Item(static_cast<int>(item));
        std::string& line = part.Line;
        build(hit, layout.Context, layout.Mask, line);
        if (blocksInParts)
            AppendHitLine(part.Text, sources, hit, line, static_cast<int>(item), layout.TagNameWidth, layout.Options,
                          hit.HitFormat);
        else
            part.Text += line;
        part.Ends.push_back(part.Text.size());
    }

    // A block that shows no line or page numbers and no tag values (nor a row, which shows the
    // line) needs nothing but its hit, its line and the file names, which any thread may read; the
    // others ask the hit lookup, which only the calling thread may.
    static bool BlocksNeedOnlyTheirHit(const TOutputOptions& options) {
        return options.Format == TConcordanceFormat::Text && !options.LineNumbers && !options.PageNumbers &&
               !options.TrackedTags;
    }

    // The blocks of [first, last) in list order, up to the first item whose line was not built.
    void WriteInListOrder(std::size_t first, std::size_t last) {
        lines.assign(last - first, std::string_view());
        unbuilt.assign(last - first, true);
        for (const TPart& part : parts) {
            std::size_t start = 0;
            for (std::size_t j = 0; j < part.Ends.size(); ++j) {
                const std::size_t slot = keyed[part.From + j].second - first;
                lines[slot] = std::string_view(part.Text).substr(start, part.Ends[j] - start);
                unbuilt[slot] = false;
                start = part.Ends[j];
            }
        }
        std::string& handed = blocks;
        handed.clear();
        for (std::size_t slot = 0; slot < lines.size() && !unbuilt[slot]; ++slot) {
            // The records and lines of a sorted stretch lie all over memory: each is asked for
            // a few blocks ahead, so that it has arrived when its block is put together.
            if (slot + Ahead < lines.size()) {
                if (!blocksInParts) __builtin_prefetch(&list.Item(static_cast<int>(first + slot + Ahead)));
                __builtin_prefetch(lines[slot + Ahead].data());
            }
            if (blocksInParts) {
                handed += lines[slot];
            } else {
                const TConcordItem& hit = list.Item(static_cast<int>(first + slot));
                AppendHitLine(handed, sources, hit, lines[slot], static_cast<int>(first + slot), layout.TagNameWidth,
                              layout.Options, hit.HitFormat);
            }
            if (handed.size() >= HandedSize) {
                out.Write(handed);
                handed.clear();
            }
        }
        if (!handed.empty()) out.Write(handed);
    }

    ITextOutput& out;
    const TOutputSources& sources;
    TConcordItems& list;
    const TBlockLayout& layout;
    const TStretchLimits& limits;
    // Whether the parts build whole blocks (else lines, which become blocks when written).
    const bool blocksInParts = BlocksNeedOnlyTheirHit(layout.Options);
    std::vector<TLineBuildFunction::TInto> builders;  // per part: the first one the sources' own
    std::vector<TPart> parts;
    std::atomic<bool> stop{false};
    std::vector<std::pair<std::uint64_t, std::size_t>> keyed;  // file and offset, list index
    std::vector<std::string_view> lines;                       // per item of the stretch: line or block
    std::vector<bool> unbuilt;
    std::string blocks;
    std::size_t builtLines = 0;
    std::size_t builtBytes = 0;
};

}  // namespace

void WriteInStretches(ITextOutput& out, const TOutputSources& sources, TConcordItems& list, const TBlockLayout& layout,
                      int count, TProgressForm& dialog, const TStretchLimits& limits) {
    TStretchWriter writer(out, sources, list, layout, limits);
    int done = 0;
    const auto total = static_cast<std::size_t>(std::max(count, 0));
    for (std::size_t first = 0, stretch = std::max<std::size_t>(limits.First, 1); first < total; stretch = writer.NextStretch()) {
        const std::size_t last = std::min(total, first + stretch);
        if (!writer.Write(first, last, dialog, done)) break;
        first = last;
    }
}
