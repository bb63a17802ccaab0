/*
 * Spreads a concordance's hits over equal shares of the scope's lines and turns the result into
 * labels, marks, a text table or TSV rows. ComputeDistribution lays the scope's files end to end,
 * finds the offset where each slice's last line ends through the files' line entries, and gives
 * each hit to the first bucket whose end is not before it. The label, mark and table functions
 * work from the finished buckets or their numbers, while the header rows come from the search
 * request. No state is kept between calls.
 */
#include "concordance/Distribution.h"

#include <cmath>
#include <cstdio>

#include "concordance/ConcordanceWriter.h"
#include "concordance/TsvRows.h"
#include "search/SearchRec.h"

std::string DistribStepText(int stepIndex) {
    return std::to_string(DistribSteps[stepIndex]) + "%";
}

// The inverse of the DistribSteps table: 5 gives 1 and 33 gives 5. The -1 is for the caller to
// test; it is not a stepIndex the other functions accept.
int DistribStepIndex(std::int32_t size) {
    for (int i = 0; i < DistribStepCount; ++i)
        if (DistribSteps[i] == size) return i;
    return -1;
}

namespace {

// The step a scope of lines lines really uses: small scopes force one that leaves no bucket
// without a line of its own.
std::int32_t EffectiveStep(std::int64_t lines, int stepIndex) {
    // stepIndex must be 0..6, as it indexes the table directly.
    const std::int32_t chosen = DistribSteps[stepIndex];
    switch (lines) {
    case 2: return 50;
    case 3: return 33;
    // Four lines make two buckets of two at 50% or four of one at 25%; every other choice, 33%
    // included, becomes 25%.
    case 4: return chosen == 50 ? 50 : 25;
    case 5: return 20;
    default: return chosen;
    }
}

// The files of the scope with where each one starts in the scope's offsets.
struct TScopeFile {
    // Points into the corpus vector given to ComputeDistribution, so it is valid only during that
    // call.
    const TDistribFile* File;
    std::int32_t CorpusIndex;
    std::int64_t Start;
};

// The end of line (1-based through the scope): the offset of its line break, or the start of the
// next file when it is its file's last line. Line 0 is the start of the scope.
std::int64_t LineEndOffset(const std::vector<TScopeFile>& scope, std::int64_t total, std::int64_t line) {
    std::int64_t before = 0;
    for (std::size_t i = 0; i < scope.size(); ++i) {
        const std::int32_t lines = scope[i].File->Lines;
        if (line <= before + lines) {
            const std::int64_t local = line - before;
            // Entry 0 is not a line break, so the entries stop at Lines - 1 and a file's last line
            // has none; its end is taken from the next file's start or the total.
            if (local < lines) return scope[i].Start + scope[i].File->Entry(static_cast<std::int32_t>(local));
            return i + 1 < scope.size() ? scope[i + 1].Start : total;
        }
        before += lines;
    }
    return total;
}

}  // namespace

TDistribItems ComputeDistribution(const std::vector<TDistribFile>& corpus, std::int32_t scopeFile,
                                  const std::vector<TDistribHit>& hits, int stepIndex) {
    std::vector<TScopeFile> scope;
    std::int64_t total = 0, lines = 0;
    for (std::size_t i = 0; i < corpus.size(); ++i) {
        // A negative scopeFile keeps every file. A single file is added while total is still 0, so
        // its offsets are not shifted.
        if (scopeFile >= 0 && static_cast<std::int32_t>(i) != scopeFile) continue;
        scope.push_back({&corpus[i], static_cast<std::int32_t>(i), total});
        total += corpus[i].Size;
        lines += corpus[i].Lines;
    }
    // A scope's start offset within the corpus: 0 for a single file, its place for the corpus.
    std::vector<std::int64_t> fileStart(corpus.size(), -1);
    // Files outside the scope keep -1, which is how their hits are recognised and left out below.
    for (const TScopeFile& file : scope) fileStart[static_cast<std::size_t>(file.CorpusIndex)] = file.Start;

    TDistribItems items;
    if (lines == 0) return items;
    // A single line needs no boundary lookup: its bucket spans the whole scope, so a hit counts by
    // its file alone and its offset is not compared.
    if (lines == 1) {
        TDistribItem only{100, 1, 0, total};
        for (const TDistribHit& hit : hits)
            if (hit.FileIndex >= 0 && static_cast<std::size_t>(hit.FileIndex) < corpus.size() &&
                fileStart[static_cast<std::size_t>(hit.FileIndex)] >= 0)
                ++only.Hits;
        items.push_back(only);
        return items;
    }
    const std::int32_t step = EffectiveStep(lines, stepIndex);
    // 33% gives 3 buckets, marked 33, 66 and 99. The line boundaries are derived from count and
    // not from the percentage, so the last bucket still ends at the scope's last line.
    const std::int32_t count = 100 / step;
    for (std::int32_t c = 1; c * step <= 100; ++c) {
        // Halves go to the even neighbour (the default rounding of the floating-point unit).
        const std::int64_t last = std::llrint(static_cast<double>(lines) / count * c);
        // 10 lines at 25% make shares of 2.5 lines, so the last lines are 2, 5, 8 and 10. With
        // fewer lines than buckets, neighbours can share a last line and so an end offset.
        items.push_back({c * step, static_cast<std::int32_t>(last), 0, LineEndOffset(scope, total, last)});
    }
    for (const TDistribHit& hit : hits) {
        if (hit.FileIndex < 0 || static_cast<std::size_t>(hit.FileIndex) >= corpus.size()) continue;
        const std::int64_t start = fileStart[static_cast<std::size_t>(hit.FileIndex)];
        if (start < 0) continue;
        const std::int64_t offset = hit.Offset + start;
        // The ends ascend, so the search stops at the first bucket that reaches the offset; going
        // on would count the hit again in every later one. The end is inclusive, and a hit beyond
        // the last end is counted nowhere.
        for (TDistribItem& item : items)
            if (item.EndOffset >= offset) {
                ++item.Hits;
                break;
            }
    }
    return items;
}

std::int64_t DistribTotal(const TDistribItems& items) {
    std::int64_t total = 0;
    for (const TDistribItem& item : items) total += item.Hits;
    return total;
}

std::string DistribBarLabel(const TDistribItems& items, std::size_t index, bool percent) {
    // at() throws when index is past the buckets, before items[index - 1] is read below.
    const TDistribItem& item = items.at(index);
    if (percent) {
        const std::int32_t from = index == 0 ? 0 : items[index - 1].Percent;
        return std::to_string(from) + " - " + std::to_string(item.Percent);
    }
    const std::int32_t from = (index == 0 ? 0 : items[index - 1].LastLine) + 1;
    return std::to_string(from) + " - " + std::to_string(item.LastLine);
}

std::string DistribAxisTitle(bool percent) { return percent ? "Percent" : "Lines"; }

std::string DistribMarkText(std::int32_t hits, std::int64_t total) {
    // Keeps the division below from running with a total of 0.
    if (total == 0) return "0 (0%)";
    char text[64];
    std::snprintf(text, sizeof text, "%d (%.2f%%)", hits, 100.0 * hits / static_cast<double>(total));
    return text;
}

std::string DistributionTableText(const TDistribItems& items) {
    std::string text = "  %     Line    Hits\r\n--------------------\r\n";
    for (const TDistribItem& item : items) {
        char line[64];
        // Three 32-bit numbers take at most 11 characters each, so a row always fits the buffer.
        std::snprintf(line, sizeof line, "%3d%8d%7d\r\n", item.Percent, item.LastLine, item.Hits);
        text += line;
    }
    return text;
}

void SaveDistribution(ITextOutput& output, const TDistribItems& items) { output.Write(DistributionTableText(items)); }

void SaveDistributionTsv(ITextOutput& output, const TDistribItems& items) {
    WriteTsvRow(output, {"percent", "line", "hits"});
    for (const TDistribItem& item : items)
        WriteTsvRow(output, {std::to_string(item.Percent), std::to_string(item.LastLine), std::to_string(item.Hits)});
}

namespace {

std::string OnOff(bool on) { return on ? "ON" : "OFF"; }

std::string SearchTypeText(TSearchSyntax syntax) {
    switch (syntax) {
    case sxRegExp: return "Regex";
    case sxTag: return "Tag";
    default: return "Text";
    }
}

}  // namespace

std::vector<TDistribHeaderRow> DistributionHeaderRows(const TSearchRec& request, const std::string& patternText,
                                                      std::int64_t total) {
    std::vector<TDistribHeaderRow> rows;
    rows.push_back({{"Search pattern:", patternText}, {"Hits:", std::to_string(total)}});
    // The flag records case sensitivity but the row shows the opposite, hence the negation.
    rows.push_back({{"Search:", SearchTypeText(request.Syntax)},
                    {"Ignore case:", OnOff(!request.HasFlag(sfCaseSensitive))},
                    {"Freq. of hits:", std::to_string(request.HitFrequency)},
                    {"Sent. mode:", OnOff(request.HasFlag(sfSentenceMode))}});
    // The optional rows keep a fixed order: a search with none of these three flags gives two
    // rows, one with all of them seven.
    if (request.HasFlag(sfSkipEqual))
        rows.push_back({{"Skipping characters:", request.SkipCharsText}, {"Equal characters:", request.EqualCharsText}});
    if (request.HasFlag(sfHeadingSearch)) {
        rows.push_back({{"Heading start:", request.HeadStart}, {"Heading stop:", request.HeadStop}});
        rows.push_back({{"Heading match:", request.HeadPattern}});
        rows.push_back({{"Text start:", request.TextStart}, {"Text stop:", request.TextStop}});
    }
    if (request.HasFlag(sfContextSearch))
        rows.push_back({{"Left context:", request.LeftContext}, {"Right context:", request.RightContext}});
    return rows;
}

std::string DistributionCaption(const std::string& patternText) { return "Hits Distribution for: " + patternText; }
