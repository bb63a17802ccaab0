/*
 * Turns the hits of a concordance into a table of word patterns with their counts and shares.
 * CountCollocations first takes a text from each hit with CollocationText, then groups the texts
 * in a map ordered by collation, and finally sorts the groups by count. CollocationRows formats
 * the leading entries of that result, and ShowFirstNumber supplies its limit from typed text. The
 * order of the entries is settled by the count, so the rows can be built again with another limit
 * without counting anew.
 */
#include "concordance/AdvancedCollocation.h"

#include <cstdio>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

#include "base/Errors.h"
#include "base/ProgressForms.h"
#include "concordance/ConcordItems.h"
#include "concordance/SortKeys.h"
#include "text/CharTables.h"

namespace {

// The count's progress points: the bar moves and window events run every this many hits.
constexpr std::int64_t ProgressStep = 256;

// Relies on the word positions being the lowest keys, with skRight3 the last of them; the name
// table in CollocationLevelName is indexed by the same order.
bool IsWordPosition(TSortKey key) { return key <= skRight3; }

// The entries in decreasing count: the concordance sort's quicksort (the pivot is the entry in the
// middle of the range, taken once; the scans move inwards and exchange out-of-place entries),
// comparing counts only. The smaller part is sorted first to keep the recursion shallow; the parts
// are independent, so every entry ends where the plain scheme leaves it.
void SortByCount(std::vector<TCollocationEntry>& entries, std::int64_t lo, std::int64_t hi) {
    // An empty list arrives as lo 0 and hi -1, so the loop is not entered.
    auto count = [&entries](std::int64_t k) { return entries[static_cast<std::size_t>(k)].Count; };
    while (lo < hi) {
        std::int64_t i = lo, j = hi;
        const std::int64_t pivot = count((lo + hi) / 2);
        // Strict comparisons stop both scans at entries equal to the pivot, which keeps them
        // inside the range but lets equal counts change places. Counts 1, 3, 2 have pivot 3: the
        // first exchange gives 3, 1, 2, and the next round on the last two gives 3, 2, 1.
        do {
            while (count(i) > pivot) ++i;
            while (count(j) < pivot) --j;
            if (i <= j) {
                std::swap(entries[static_cast<std::size_t>(i)], entries[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Recursion takes the smaller part and the loop goes on with the larger, so the depth
        // grows with the logarithm of the number of entries even when the pivots split badly.
        if (j - lo < hi - i) {
            if (lo < j) SortByCount(entries, lo, j);
            lo = i;
        } else {
            if (i < hi) SortByCount(entries, i, hi);
            hi = j;
        }
    }
}

}  // namespace

std::string CollocationLevelName(TSortKey key) {
    static const char* const names[] = {"0", "3L", "2L", "1L", "1R", "2R", "3R"};
    return IsWordPosition(key) ? names[key] : "";
}

std::string CollocationCaption(const TSortLevels& levels) {
    std::string caption = "Advanced Collocation - ";
    bool first = true;
    for (const TAdvCollocItem& level : levels) {
        if (!first) caption += ", ";
        caption += CollocationLevelName(level.Key);
        first = false;
    }
    return caption;
}

std::string CollocationText(const TSortLevels& levels, const TConcordItem& hit) {
    std::string text;
    int previous = -1;  // the position of the level before, -1 before the first
    for (const TAdvCollocItem& level : levels) {
        // A key that is no word position is passed over without touching previous, so it neither
        // adds text nor opens a gap.
        if (!IsWordPosition(level.Key)) continue;
        const int position = SortKeyPosition(level.Key);
        // The gap mark is written only together with a word that follows it. Levels 1L and 1R with
        // the words "a" and "b" give "a ... b", because the search term between them was not
        // picked. Levels 3L, 2L and 1L with no word at 2L give "a b", since previous has moved on
        // to 2L.
        if (const std::optional<std::string_view> word = hit.KeyWords.Get(level.Key)) {
            if (previous >= 0 && position != previous + 1) text += " ...";
            if (!text.empty()) text += ' ';
            text += *word;
        }
        previous = position;
    }
    return text;
}

TCollocationCount CountCollocations(const TConcordItems& hits, const TSortLevels& levels,
                                    const TCollocationCompare& compare, IProgressFactory& progress) {
    const std::int64_t hitCount = hits.Count();
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(hitCount));
    for (int h = 0; h < hits.Count(); ++h) texts.push_back(CollocationText(levels, hits.Item(h)));

    std::unique_ptr<TProgressForm> dialog = progress.CreateProgressDialog(false);
    dialog->SetCaption("Advanced Collocation");
    dialog->SetProgressLabel("Counting Hits");
    dialog->SetSpecialText("");
    // The positions run from 0 to the last hit index; without hits the upper end is held at 0
    // instead of -1.
    dialog->SetRange(0, static_cast<int>(std::max<std::int64_t>(hitCount - 1, 0)));
    if (hitCount > ProgressStep) dialog->Show();
    // Hides the dialog on normal return and also when the cancel below throws EAbort. It is
    // declared after the dialog, so it runs while the form still exists.
    struct THideOnExit {
        TProgressForm& form;
        ~THideOnExit() { form.Hide(); }
    } hide{*dialog};

    // The entries in collation order, as the count keeps them; texts that are the very same bytes
    // are found without collating.
    auto collated = [&compare](const std::string& a, const std::string& b) {
        return compare.Tables.CompareTextLocale(a, b, compare.IgnoreCase) < 0;
    };
    // Two texts share an entry when neither collates before the other. With case ignored, "The",
    // "the", "The" make one entry: the first adds it, the second finds it by collation, the third
    // by its bytes, and the count is 3 with hit 0 as representative.
    std::map<std::string, TCollocationEntry, decltype(collated)> entries(collated);
    // Points into the nodes of entries, which a std::map leaves in place as it grows, so the
    // pointers hold for the whole loop.
    std::unordered_map<std::string, TCollocationEntry*> exact;
    for (std::int64_t h = 0; h < hitCount; ++h) {
        if (h % ProgressStep == 0) {
            dialog->SetPosition(static_cast<int>(h));
            dialog->ProcessEvents();
            if (dialog->CancelRequest() != 0) throw EAbort();
        }
        std::string& text = texts[static_cast<std::size_t>(h)];
        auto known = exact.find(text);
        if (known != exact.end()) {
            ++known->second->Count;
            continue;
        }
        auto [place, added] = entries.try_emplace(text);
        TCollocationEntry& entry = place->second;
        // Only the first hit of a group sets the text and the representative; later spellings that
        // collate as equal just raise the count. The count starts at 0 because the next line
        // counts this hit too.
        if (added) entry = TCollocationEntry{text, static_cast<std::int32_t>(h), 0};
        ++entry.Count;
        // The text may be moved away only now, after the map key and the entry have taken their
        // copies; this element of texts is not read again.
        exact.emplace(std::move(text), &entry);
    }

    TCollocationCount result;
    result.HitCount = hitCount;
    result.Entries.reserve(entries.size());
    // Walking the map hands the entries over in collation order, which is the starting order that
    // the places of equal counts depend on.
    for (auto& [text, entry] : entries) result.Entries.push_back(std::move(entry));
    SortByCount(result.Entries, 0, static_cast<std::int64_t>(result.Entries.size()) - 1);
    return result;
}

std::vector<TCollocationRow> CollocationRows(const TCollocationCount& count, std::int64_t numberToShow,
                                             const TCollocationCompare& compare) {
    std::size_t shown = count.Entries.size();
    // The test for a positive number comes first, since a negative one cast to unsigned would
    // become huge. Zero and negative numbers therefore both show all entries.
    if (numberToShow > 0 && static_cast<std::uint64_t>(numberToShow) < shown)
        shown = static_cast<std::size_t>(numberToShow);
    std::vector<TCollocationRow> rows;
    rows.reserve(shown);
    for (std::size_t i = 0; i < shown; ++i) {
        const TCollocationEntry& entry = count.Entries[i];
        char share[64];
        // One hit out of three gives "33.3333%". CountCollocations yields no entries when there
        // are no hits, so its results do not lead to a division by zero here.
        std::snprintf(share, sizeof share, "%1.4f%%",
                      static_cast<double>(entry.Count) / static_cast<double>(count.HitCount) * 100.0);
        rows.push_back({std::to_string(entry.Count), share,
                        compare.IgnoreCase ? compare.Tables.LowerCaseText(entry.Text) : entry.Text});
    }
    return rows;
}

std::optional<long long> WholeNumber(const std::string& text) {
    std::size_t used = 0;
    long long value = 0;
    // std::stoll reports text without a number and a value out of range by different exceptions;
    // both end as no value.
    try {
        value = std::stoll(text, &used, 10);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Text left over after the digits refuses the whole: "12a" uses two characters of three.
    if (used == 0 || used != text.size()) return std::nullopt;
    return value;
}

// Zero and negative numbers are passed on, and CollocationRows takes them as no limit.
std::int64_t ShowFirstNumber(const std::string& text) {
    const std::optional<long long> value = WholeNumber(text);
    if (!value) throw EKwixelError("'" + text + "' is not a number.");
    return *value;
}
