/*
 * Finds the words around search hits and ranks them by how strongly they go with the hits.
 * AssociationTable drives the work: CountWindowWords tallies neighbours by word id, the query's
 * filters drop rows, AssociationMeasures scores the rest, and the table is then sorted and
 * numbered. Word ids tie the inputs together, so the texts, the id table and the corpus counts
 * must come from the same reading of the corpus.
 */
#include "stats/Associations.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// O·ln(O/E), 0 for a cell that is empty (or negative, which overlapping windows can make).
double LikelihoodTerm(double observed, double expected) {
    // The logarithm needs a positive ratio; an observed 0 also adds 0 because x·ln(x) tends to 0
    // there.
    if (observed <= 0 || expected <= 0) return 0;
    return observed * std::log(observed / expected);
}

}  // namespace

// Needs o and n above 0, as it divides by √O and by N. For o = 10, fn = 100, fc = 50, n = 10000
// and span = 10, e is 5, so MI is 1, t about 1.58 and logDice about 11.09.
TAssociationMeasures AssociationMeasures(std::int64_t o, std::int64_t fn, std::int64_t fc, std::int64_t n, int span) {
    TAssociationMeasures m;
    // Converted before multiplying, since the product of two counts and the span could overflow
    // 64-bit integers.
    const double O = static_cast<double>(o), Fn = static_cast<double>(fn), Fc = static_cast<double>(fc);
    const double N = static_cast<double>(n), S = span;
    const double e = Fn * Fc * S / N;
    m.MI = std::log2(O / e);
    m.T = (O - e) / std::sqrt(O);
    m.LogDice = 14 + std::log2(2 * O / (Fn + Fc));
    // The cells add up to N. With the numbers above they are 10, 990, 40 and 8960, against
    // expected values of 5, 995, 45 and 8955; both arrays must keep the same cell order.
    const double cells[4] = {O, Fn * S - O, Fc - O, N - Fn * S - Fc + O};
    const double row1 = Fn * S, row2 = N - row1, column1 = Fc, column2 = N - Fc;
    const double expected[4] = {row1 * column1 / N, row1 * column2 / N, row2 * column1 / N, row2 * column2 / N};
    double sum = 0;
    for (int i = 0; i < 4; ++i) sum += LikelihoodTerm(cells[i], expected[i]);
    m.G2 = 2 * sum;
    return m;
}

std::vector<TCollocateCount> CountWindowWords(const std::vector<TTextWords>& texts, const std::vector<THitPlace>& hits,
                                              int left, int right) {
    std::vector<std::int64_t> lefts, rights;
    // Both arrays are indexed by word id and grow together, so a size check on lefts covers rights
    // as well.
    auto grow = [&](std::uint32_t id) {
        if (id >= lefts.size()) {
            lefts.resize(id + 1, 0);
            rights.resize(id + 1, 0);
        }
    };
    for (const THitPlace& hit : hits) {
        // at() throws for a text index out of range, a negative one included, since the cast makes
        // it huge.
        const TTextWords& text = texts.at(static_cast<std::size_t>(hit.Text));
        // The first word that ends after the hit's start, and the first that starts at or after its end.
        const std::size_t first = static_cast<std::size_t>(
            std::upper_bound(text.Ends.begin(), text.Ends.end(), hit.Start) - text.Ends.begin());
        const std::size_t after = static_cast<std::size_t>(
            std::lower_bound(text.Starts.begin(), text.Starts.end(), hit.End) - text.Starts.begin());
        // Steps back from the word before first. The test k <= first stops at the start of the
        // text and keeps the unsigned first - k from wrapping.
        for (std::size_t k = 1; k <= static_cast<std::size_t>(left) && k <= first; ++k) {
            const std::uint32_t id = text.Ids[first - k];
            grow(id);
            ++lefts[id];
        }
        for (std::size_t k = 0; k < static_cast<std::size_t>(right) && after + k < text.Ids.size(); ++k) {
            const std::uint32_t id = text.Ids[after + k];
            grow(id);
            ++rights[id];
        }
    }
    std::vector<TCollocateCount> counts;
    // Words seen in no window are skipped, so every count returned has O of at least 1, as
    // AssociationMeasures needs.
    for (std::uint32_t id = 0; id < lefts.size(); ++id)
        if (lefts[id] + rights[id] > 0) counts.push_back({id, lefts[id], rights[id]});
    return counts;
}

// These names must equal the column names set up in AssociationTable, which looks up its sort
// column by them.
const char* MeasureColumn(TAssociationMeasure measure) {
    switch (measure) {
    case TAssociationMeasure::MI: return "MI";
    case TAssociationMeasure::T: return "t";
    case TAssociationMeasure::LogDice: return "logDice";
    case TAssociationMeasure::LogLikelihood: return "G2";
    }
    return "MI";
}

// The match is case-sensitive, and measure keeps its value when the name is unknown.
bool ParseAssociationMeasure(const std::string& name, TAssociationMeasure& measure) {
    if (name == "mi") measure = TAssociationMeasure::MI;
    else if (name == "t") measure = TAssociationMeasure::T;
    else if (name == "logdice") measure = TAssociationMeasure::LogDice;
    else if (name == "ll") measure = TAssociationMeasure::LogLikelihood;
    else return false;
    return true;
}

TStatsTable AssociationTable(const std::vector<TTextWords>& texts, const TWordIds& ids,
                             const std::vector<std::int64_t>& corpusCounts, const std::vector<THitPlace>& hits,
                             const TAssociationQuery& query) {
    TStatsTable table;
    for (const char* name : {"rank", "word", "O", "fc", "O_left", "O_right", "MI", "t", "logDice", "G2"})
        table.Columns.push_back({name, std::string(name) != "word"});
    // Summed over the whole corpus before any filter, so the minimums and the stop words change
    // which rows appear but not their scores.
    const std::int64_t n = std::accumulate(corpusCounts.begin(), corpusCounts.end(), std::int64_t{0});
    const std::int64_t fn = static_cast<std::int64_t>(hits.size());
    const int span = query.Left + query.Right;
    for (const TCollocateCount& count : CountWindowWords(texts, hits, query.Left, query.Right)) {
        const std::int64_t o = count.Left + count.Right;
        const std::int64_t fc = corpusCounts.at(count.Id);
        const std::string& word = ids.Word(count.Id);
        if (o < query.MinimumO || fc < query.MinimumFc) continue;
        // An empty std::function throws when called, hence the test before the call.
        if (query.IsStopWord && query.IsStopWord(word)) continue;
        const TAssociationMeasures m = AssociationMeasures(o, fn, fc, n, span);
        // The rank is a placeholder 0 here, because it depends on the order that sorting gives;
        // numbering has to come after the sort.
        table.Rows.push_back({CountCell(0), TextCell(word), CountCell(o), CountCell(fc), CountCell(count.Left),
                              CountCell(count.Right), MeasureCell(m.MI), MeasureCell(m.T), MeasureCell(m.LogDice),
                              MeasureCell(m.G2)});
    }
    SortStatsRows(table, table.ColumnIndex(MeasureColumn(query.SortBy)));
    NumberStatsRows(table);
    return table;
}
