/*
 * Turns a counted list into text lines, tab-separated rows or window rows. The functions that take
 * a list pick their entries through one selection helper, so file and window output follow the
 * same listing rules; the grid functions instead take rows already formatted and only cut and join
 * them. The selection relies on the list being in frequency order when it is passed in.
 */
#include "frequency/FrequencyWriter.h"

#include <algorithm>
#include <cstdio>

#include "concordance/ConcordanceWriter.h"
#include "concordance/TsvRows.h"
#include "frequency/FreqList.h"

namespace {

std::string Percentage(std::int64_t count, std::int64_t total) {
    // A floating-point division by a zero total would print as infinity or not-a-number. Otherwise
    // 3 of 200 words gives "1.5000%".
    if (total == 0) return "N/A";
    char text[64];
    std::snprintf(text, sizeof text, "%1.4f%%", static_cast<double>(count) / static_cast<double>(total) * 100.0);
    return text;
}

// The qualifying entries of a frequency-ordered list, up to limit of them (0: all), and in
// alphabetical order only those before the first entry below the minimum frequency, alphabetised.
TFreqView Listed(const TFreqList& list, bool alphabetical, const TFreqListing& listing, std::size_t limit) {
    TFreqView view;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        // The limit counts accepted entries, so stop words and entries above the maximum do not
        // use up lines. It also applies before the alphabetical sort: a limit of 100 gives the 100
        // most frequent qualifying entries in alphabetical order, not the first 100 of the
        // alphabet.
        if (limit != 0 && view.size() >= limit) break;
        const TFreqItem& item = list.Item(i);
        // Stopping here is right only because counts decrease along the list: after the first one
        // below the minimum, no later entry can qualify.
        if (alphabetical && item.Count < listing.Options.MinimumFrequency) break;
        // The view points at the list's own items, so the list must not be re-sorted or destroyed
        // while the view is in use.
        if (listing.QualifiesForList(item)) view.push_back(&item);
    }
    if (alphabetical) SortViewAlphabetically(listing.Tables, view);
    return view;
}

}  // namespace

std::string FrequencyLine(std::int64_t count, std::int64_t total, const std::string& word) {
    char text[48];
    // The count is right-aligned in ten columns, so 12 gets eight blanks before it. The dot
    // without digits means precision 0, which matters only for a count of 0: that prints as
    // blanks.
    std::snprintf(text, sizeof text, "%10.lld: ", static_cast<long long>(count));
    return text + Percentage(count, total) + " " + word + "\r\n";
}

void WriteFrequencyList(ITextOutput& output, const TFreqList& list, bool alphabetical, const TFreqListing& listing) {
    for (const TFreqItem* item : Listed(list, alphabetical, listing, 0))
        output.Write(FrequencyLine(item->Count, listing.WordTotal, item->Word));
}

void WriteFrequencyTsv(ITextOutput& output, const TFreqList& list, bool alphabetical, const TFreqListing& listing) {
    WriteTsvRow(output, {"rank", "word", "freq", "pct"});
    long long rank = 0;
    // Ranks number the entries written, starting at 1, so entries left out make no gaps and equal
    // counts still get different ranks.
    for (const TFreqItem* item : Listed(list, alphabetical, listing, 0)) {
        std::string share = "N/A";
        if (listing.WordTotal != 0) {
            char text[64];
            std::snprintf(text, sizeof text, "%.4f",
                          static_cast<double>(item->Count) / static_cast<double>(listing.WordTotal) * 100.0);
            share = text;
        }
        WriteTsvRow(output, {std::to_string(++rank), item->Word, std::to_string(item->Count), share});
    }
}

void WriteBatchFrequencyText(ITextOutput& output, const TFreqList& list, bool alphabetical, const TFreqListing& listing) {
    output.Write(alphabetical ? "Batch Frequency Data - Alphabetical Order\r\n" : "Batch Frequency Data - Frequency Order\r\n");
    output.Write(std::string(38, '-') + "\r\n");
    WriteFrequencyList(output, list, alphabetical, listing);
}

std::vector<TWordListRow> WordListRows(const TFreqList& list, bool alphabetical, const TFreqListing& listing) {
    // A negative setting becomes 0, which the selection takes as no limit.
    std::size_t limit = static_cast<std::size_t>(std::max<std::int32_t>(listing.Options.MaximumLines, 0));
    std::vector<TWordListRow> rows;
    for (const TFreqItem* item : Listed(list, alphabetical, listing, limit))
        rows.push_back({std::to_string(item->Count), Percentage(item->Count, listing.WordTotal), item->Word});
    return rows;
}

void WriteGridText(ITextOutput& output, const std::string& caption, const std::vector<TWordListRow>& rows,
                   std::int32_t lineLimit, bool withCounts) {
    output.Write(caption + "\r\n\r\n");
    std::size_t written = 0;
    for (const TWordListRow& row : rows) {
        // The sign is tested before the cast, since a negative limit would turn into a huge
        // unsigned number. Zero and negative limits both write every row.
        if (lineLimit > 0 && written >= static_cast<std::size_t>(lineLimit)) break;
        output.Write((withCounts ? row.Count + "\t" + row.Pct + "\t" + row.Word : row.Word) + "\r\n");
        ++written;
    }
}

void WriteGridTsv(ITextOutput& output, const std::vector<TWordListRow>& rows, std::int32_t lineLimit, bool withCounts) {
    WriteTsvRow(output, withCounts ? std::vector<std::string>{"count", "pct", "word"} : std::vector<std::string>{"word"});
    std::size_t written = 0;
    for (const TWordListRow& row : rows) {
        if (lineLimit > 0 && written >= static_cast<std::size_t>(lineLimit)) break;
        WriteTsvRow(output, withCounts ? std::vector<std::string>{row.Count, row.Pct, row.Word} : std::vector<std::string>{row.Word});
        ++written;
    }
}
