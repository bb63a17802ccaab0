// The text forms of frequency lists: the lines of a list written to a file (the batch frequency
// file and its two header lines), the rows of the word list window, and the text a word list
// window saves or prints. Lines end in CR LF.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frequency/FrequencyOptions.h"

class ITextOutput;
class TFreqList;

// "%10.d: %1.4f%% %s" of the count, its share of total in percent and the word. With a total of
// 0 (not known) the share reads "N/A".
std::string FrequencyLine(std::int64_t count, std::int64_t total, const std::string& word);

// Writes the qualifying entries of list (in frequency order), in frequency order or alphabetical
// order; no line limit. Alphabetical: the qualifying entries up to the first entry whose count is
// below the minimum frequency, sorted alphabetically.
void WriteFrequencyList(ITextOutput& output, const TFreqList& list, bool alphabetical, const TFreqListing& listing);

// "Batch Frequency Data - Frequency Order" / "... - Alphabetical Order", 38 hyphens, then the list.
void WriteBatchFrequencyText(ITextOutput& output, const TFreqList& list, bool alphabetical, const TFreqListing& listing);

// The same entries as WriteFrequencyList as tab-separated rows under the header "rank word freq
// pct": the rank in the order written, the count and the share in percent ("%.4f", no sign; "N/A"
// without a total).
void WriteFrequencyTsv(ITextOutput& output, const TFreqList& list, bool alphabetical, const TFreqListing& listing);

// One row of the word list window: "Count" ("%d"), "Pct" ("%1.4f%%", "N/A" without a total) and "Word".
struct TWordListRow {
    std::string Count;
    std::string Pct;
    std::string Word;
};

// The rows of the window: the first MaximumLines qualifying entries (all when it is 0) in
// frequency order, or the same collected up to the first entry below the minimum frequency and
// alphabetised.
std::vector<TWordListRow> WordListRows(const TFreqList& list, bool alphabetical, const TFreqListing& listing);

// The saved or printed form of the window: its caption, an empty line, then one line per row (at
// most lineLimit when above 0): count, percentage and word joined by tabs, or the word alone.
void WriteGridText(ITextOutput& output, const std::string& caption, const std::vector<TWordListRow>& rows,
                   std::int32_t lineLimit, bool withCounts);

// The rows of the window as tab-separated rows under "count pct word" (at most lineLimit when
// above 0), or the words alone under "word".
void WriteGridTsv(ITextOutput& output, const std::vector<TWordListRow>& rows, std::int32_t lineLimit, bool withCounts);

constexpr const char* FrequencyListCaption = "Corpus Frequency List";
constexpr const char* AlphabeticalListCaption = "Alphabetical Word List";
