/*
 * Scores words by comparing their counts in two corpora. The counts come from a frequency list or
 * from the text of a saved batch file, and AddWordCounts merges several sources into one.
 * KeywordTable then goes through the target's words, adds those found only in the reference,
 * filters them, and has the rows sorted and numbered.
 */
#include "stats/Keywords.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

#include "base/Errors.h"
#include "frequency/FreqList.h"

namespace {

// The logarithm of 0 is minus infinity and 0 times that is NaN, so a zero count is answered before
// the formula.
double LikelihoodTerm(double observed, double expected) {
    return observed > 0 ? observed * std::log(observed / expected) : 0;
}

constexpr std::string_view BatchHeader = "Batch Frequency Data - ";

}  // namespace

double KeywordG2(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    const double A = static_cast<double>(a), B = static_cast<double>(b);
    const double C = static_cast<double>(c), D = static_cast<double>(d);
    // With a = 20, b = 10 and both totals 1000, e1 and e2 are 15 and g2 is 2 * (20 ln(20/15) + 10
    // ln(10/15)), about 3.40; it stays positive because 0.02 is above 0.01.
    const double e1 = C * (A + B) / (C + D), e2 = D * (A + B) / (C + D);
    const double g2 = 2 * (LikelihoodTerm(A, e1) + LikelihoodTerm(B, e2));
    return A / C < B / D ? -g2 : g2;
}

double KeywordLogRatio(std::int64_t a, std::int64_t b, std::int64_t c, std::int64_t d) {
    const double A = a == 0 ? 0.5 : static_cast<double>(a), B = b == 0 ? 0.5 : static_cast<double>(b);
    return std::log2((A / static_cast<double>(c)) / (B / static_cast<double>(d)));
}

TCorpusCounts WordCountsOf(const TFreqList& list) {
    TCorpusCounts counts;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TFreqItem& item = list.Item(i);
        counts.Counts[item.Word] += item.Count;
        counts.Total += item.Count;
    }
    return counts;
}

// A text shorter than the header compares unequal, so it needs no length test.
bool IsBatchFrequencyText(const std::string& text) { return text.compare(0, BatchHeader.size(), BatchHeader) == 0; }

TCorpusCounts ParseBatchFrequencyText(const std::string& text, const std::string& file) {
    auto refuse = [&file]() { return EFileError("Not a batch frequency file: " + file + "."); };
    TCorpusCounts counts;
    std::int64_t listed = 0, largest = 0;
    double largestShare = 0;
    std::size_t start = 0;
    int lineNumber = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        ++lineNumber;
        if (lineNumber == 1) {
            if (!IsBatchFrequencyText(line)) throw refuse();
            continue;
        }
        // The second line is skipped unread, and blank lines may stand anywhere after the first.
        if (lineNumber == 2 || line.empty()) continue;
        // "%10.d: %1.4f%% %s": the count, its share in percent (either decimal separator) and the word.
        const std::size_t colon = line.find(": ");
        // The first ": " ends the count and the first "% " after it ends the share, so a word that
        // itself holds either mark is kept whole. A line with nothing after the share is refused.
        const std::size_t percent = line.find("% ", colon == std::string::npos ? 0 : colon);
        if (colon == std::string::npos || percent == std::string::npos || percent + 2 >= line.size()) throw refuse();
        char* stop = nullptr;
        const std::string countText = line.substr(0, colon);
        const long long count = std::strtoll(countText.c_str(), &stop, 10);
        // The number must fill the whole text before the colon; strtoll itself passes over the
        // padding in front.
        if (stop == countText.c_str() || *stop != 0 || count < 1) throw refuse();
        std::string shareText = line.substr(colon + 2, percent - colon - 2);
        for (char& c : shareText)
            if (c == ',') c = '.';
        const double share = std::strtod(shareText.c_str(), &stop);
        // An unreadable share does not refuse the file; it only rules this entry out as a source
        // for the total.
        const bool shareRead = stop != shareText.c_str() && *stop == 0;
        const std::string word = line.substr(percent + 2);
        counts.Counts[word] += count;
        listed += count;
        if (count > largest) {
            largest = count;
            largestShare = shareRead ? share : 0;
        }
    }
    counts.Total = listed;
    if (largestShare > 0) {
        // The largest entry is used because the rounding of a printed share matters least there. A
        // count of 500 at 2.5000% gives 500 * 100 / 2.5 = 20000 running words.
        const auto total = static_cast<std::int64_t>(std::llround(static_cast<double>(largest) * 100.0 / largestShare));
        // Rounding can put the estimate below what the file lists, and the total must not be
        // smaller than the sum of its counts.
        if (total > listed) counts.Total = total;
    }
    return counts;
}

void AddWordCounts(TCorpusCounts& into, const TCorpusCounts& more) {
    for (const auto& [word, count] : more.Counts) into.Counts[word] += count;
    into.Total += more.Total;
}

// p is matched as text, so "0.050" is refused; threshold is left untouched then.
bool KeywordThreshold(const std::string& p, double& threshold) {
    if (p == "0.05") threshold = 3.84;
    else if (p == "0.01") threshold = 6.63;
    else if (p == "0.001") threshold = 10.83;
    else return false;
    return true;
}

TStatsTable KeywordTable(const TCorpusCounts& target, const TCorpusCounts& reference, const TKeywordQuery& query) {
    // Both totals are divisors in the measures below, so they are checked before any row is made.
    if (target.Total <= 0) throw EKwixelError("The corpus holds no words.");
    if (reference.Total <= 0) throw EKwixelError("The reference corpus holds no words.");
    TStatsTable table;
    for (const char* name : {"rank", "word", "a", "b", "G2", "log_ratio"})
        table.Columns.push_back({name, std::string(name) != "word"});
    const std::int64_t c = target.Total, d = reference.Total;
    auto add = [&](const std::string& word, std::int64_t a, std::int64_t b) {
        // Words found only in the reference arrive with a = 0, so a minimum of 1 or more drops
        // them all.
        if (a < query.MinimumA) return;
        const double g2 = KeywordG2(a, b, c, d);
        // The same comparison that sets the sign in KeywordG2; equal shares count as positive. The
        // two must stay alike, or the filter would disagree with the signs shown.
        const bool negative = static_cast<double>(a) / static_cast<double>(c) < static_cast<double>(b) / static_cast<double>(d);
        if (negative ? !query.Negative : !query.Positive) return;
        if (std::fabs(g2) < query.MinimumG2) return;
        if (query.IsStopWord && query.IsStopWord(word)) return;
        // The rank is a placeholder until NumberStatsRows fills it in.
        table.Rows.push_back({CountCell(0), TextCell(word), CountCell(a), CountCell(b), MeasureCell(g2),
                              MeasureCell(KeywordLogRatio(a, b, c, d))});
    };
    for (const auto& [word, a] : target.Counts) {
        auto found = reference.Counts.find(word);
        add(word, a, found == reference.Counts.end() ? 0 : found->second);
    }
    // Words on both sides already have their row from the first loop.
    for (const auto& [word, b] : reference.Counts)
        if (target.Counts.find(word) == target.Counts.end()) add(word, 0, b);
    SortStatsRows(table, table.ColumnIndex("G2"));
    // Ranks follow the row order, so numbering has to come after the sort.
    NumberStatsRows(table);
    return table;
}
