/*
 * Joins a frequency list with dispersion figures worked out by word id. DispersionTable picks and
 * orders the entries, looks each word up through Of, and numbers the rows last.
 */
#include "stats/WordListDispersion.h"

#include <limits>

#include "frequency/FreqList.h"
#include "frequency/FrequencyOptions.h"

// The word is looked up exactly as given, without folding. One that is not known gets range 0 and
// NaN measures, which MeasureCell shows as "N/A".
TDispersion TWordDispersions::Of(const std::string& word) const {
    std::uint32_t id = 0;
    if (Ids.Find(word, id) && id < ById.size()) return ById[id];
    const double none = std::numeric_limits<double>::quiet_NaN();
    return {0, none, none};
}

TStatsTable DispersionTable(const TFreqList& list, bool alphabetical, const TFreqListing& listing,
                            const TWordDispersions& dispersions) {
    TFreqView view;
    for (std::size_t i = 0; i < list.Count(); ++i) {
        const TFreqItem& item = list.Item(i);
        // Relies on list being in frequency order: the first count below the minimum ends the
        // search.
        if (alphabetical && item.Count < listing.Options.MinimumFrequency) break;
        if (listing.QualifiesForList(item)) view.push_back(&item);
    }
    if (alphabetical) SortViewAlphabetically(listing.Tables, view);
    TStatsTable table;
    for (const char* name : {"rank", "word", "freq", "range", "D", "DP"})
        table.Columns.push_back({name, std::string(name) != "word"});
    for (const TFreqItem* item : view) {
        const TDispersion d = dispersions.Of(item->Word);
        // The 0 holds the rank's place until NumberStatsRows fills it in the final order.
        table.Rows.push_back({CountCell(0), TextCell(item->Word), CountCell(item->Count), CountCell(d.Range),
                              MeasureCell(d.D), MeasureCell(d.DP)});
    }
    NumberStatsRows(table);
    return table;
}
