/*
 * Turns the words around concordance hits into rows of counts and words, and writes those rows as
 * plain text or as TSV. ComputeCollocates takes each of the four positions separately through
 * CountColumn and SortColumn, then reads the sorted columns in parallel, so the cells of one row
 * share only their rank. Column entries point at strings inside hits, which must stay unchanged
 * until the rows are built; the rows hold copies. Both writers take the finished rows.
 */
#include "frequency/Collocates.h"

#include <tuple>
#include <utility>

#include "concordance/ConcordanceWriter.h"
#include "concordance/TsvRows.h"
#include "frequency/FreqList.h"

// The position indexes the four words of a hit, so it must be 0 to 3. The time grows with hits
// times distinct words.
std::vector<TCollocateEntry> CountColumn(const std::vector<TCollocateWords>& hits, int position) {
    std::vector<TCollocateEntry> column;
    for (const TCollocateWords& hit : hits) {
        const std::string& word = hit[static_cast<std::size_t>(position)];
        bool found = false;
        for (TCollocateEntry& entry : column)
            if (*entry.Word == word) {
                ++entry.Count;
                found = true;
                break;
            }
        if (!found) column.push_back({&word, 1});
    }
    return column;
}

namespace {

// Places the last entry of lo..hi at its final place and returns that place.
std::int64_t Partition(std::vector<TCollocateEntry>& column, std::int64_t lo, std::int64_t hi) {
    auto count = [&column](std::int64_t k) { return column[static_cast<std::size_t>(k)].Count; };
    const std::int64_t pivot = count(hi);
    std::int64_t i = lo - 1, j = hi;
    // Both scans also stop at counts equal to the pivot, so ties are swapped and lose their order
    // of first appearance. Counts 3 1 4 2 have pivot 2: 1 and 4 change places, the scans cross,
    // and the pivot goes to index 2, giving 3 4 2 1.
    while (true) {
        ++i;
        while (i <= hi && count(i) > pivot) ++i;
        --j;
        while (j >= lo && count(j) < pivot) --j;
        if (j < i) break;
        std::swap(column[static_cast<std::size_t>(i)], column[static_cast<std::size_t>(j)]);
    }
    std::swap(column[static_cast<std::size_t>(i)], column[static_cast<std::size_t>(hi)]);
    return i;
}

}  // namespace

void SortColumn(std::vector<TCollocateEntry>& column) {
    std::vector<std::pair<std::int64_t, std::int64_t>> stack;
    std::int64_t lo = 0, hi = static_cast<std::int64_t>(column.size()) - 1;
    while (true) {
        // Ranges of no or one entry, an empty column's included, need no work; the next waiting
        // range is taken.
        if (hi - lo + 1 < 2) {
            if (stack.empty()) return;
            std::tie(lo, hi) = stack.back();
            stack.pop_back();
            continue;
        }
        std::int64_t b = Partition(column, lo, hi);
        // Going on with the smaller part at least halves the range each time, so the stack stays
        // logarithmic in the column's size.
        if (hi - b >= b - lo) {
            stack.emplace_back(b + 1, hi);
            hi = b - 1;
        } else {
            stack.emplace_back(lo, b - 1);
            lo = b + 1;
        }
    }
}

std::vector<std::string> ComputeCollocates(const std::vector<TCollocateWords>& hits, const TFreqListing& listing) {
    const TFrequencyOptions& options = listing.Options;
    std::array<std::vector<TCollocateEntry>, 4> columns;
    std::array<std::size_t, 4> cursor{};
    std::array<bool, 4> finished{};
    for (int k = 0; k < 4; ++k) {
        std::vector<TCollocateEntry>& column = columns[static_cast<std::size_t>(k)];
        column = CountColumn(hits, k);
        SortColumn(column);
        std::size_t& at = cursor[static_cast<std::size_t>(k)];
        // Needs the decreasing order: the entries above the maximum all stand at the top.
        if (options.MaximumFrequency > 0)
            while (at < column.size() && column[at].Count > options.MaximumFrequency) ++at;
        if (at >= column.size()) finished[static_cast<std::size_t>(k)] = true;
    }

    std::vector<std::string> lines;
    auto allFinished = [&finished]() { return finished[0] && finished[1] && finished[2] && finished[3]; };
    while (!allFinished()) {
        std::string line;
        bool content = false;
        for (std::size_t k = 0; k < 4; ++k) {
            const std::vector<TCollocateEntry>& column = columns[k];
            while (true) {
                if (finished[k] || cursor[k] >= column.size()) {
                    finished[k] = true;
                    // An empty pair still adds its two tabs, so later columns keep their cells.
                    line += "\t\t";
                    break;
                }
                const TCollocateEntry& entry = column[cursor[k]++];
                // Counts only fall from here on, so the whole column is finished.
                if (entry.Count < options.MinimumFrequency) {
                    finished[k] = true;
                    line += "\t\t";
                    break;
                }
                // The next entry moves up into the same row: with a minimum of 2 and "the" a stop
                // word, the 5, cat 3, dog 1 gives cat in the first row and an empty pair in the
                // second.
                if (listing.IsStopWord(*entry.Word)) continue;
                line += std::to_string(entry.Count) + "\t" + *entry.Word + "\t";
                content = true;
                break;
            }
        }
        // A row without content means that all four columns have just finished; it is dropped and
        // the loop ends.
        if (content) lines.push_back(std::move(line));
        if (options.MaximumLines >= 1 && lines.size() >= static_cast<std::size_t>(options.MaximumLines)) break;
    }
    return lines;
}

void WriteCollocateText(ITextOutput& output, const std::string& pattern, const std::vector<std::string>& lines,
                        std::int32_t lineLimit) {
    output.Write("Word: " + pattern + "\r\n\r\n");
    std::size_t written = 0;
    for (const std::string& line : lines) {
        if (lineLimit > 0 && written >= static_cast<std::size_t>(lineLimit)) break;
        output.Write(line + "\r\n");
        ++written;
    }
}

void WriteCollocateTsv(ITextOutput& output, const std::vector<std::string>& lines, std::int32_t lineLimit) {
    WriteTsvRow(output, {"L2count", "L2", "L1count", "L1", "R1count", "R1", "R2count", "R2"});
    std::size_t written = 0;
    for (const std::string& line : lines) {
        if (lineLimit > 0 && written >= static_cast<std::size_t>(lineLimit)) break;
        // Eight cells, each closed by a tab.
        std::vector<std::string> cells;
        std::size_t start = 0, tab;
        // Empty cells survive the split: two adjacent tabs yield an empty string, so a finished
        // column still fills its two cells.
        while (cells.size() < 8 && (tab = line.find('\t', start)) != std::string::npos) {
            cells.push_back(line.substr(start, tab - start));
            start = tab + 1;
        }
        cells.resize(8);
        WriteTsvRow(output, cells);
        ++written;
    }
}
