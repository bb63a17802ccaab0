#include "stats/Ngrams.h"

#include <algorithm>
#include <stdexcept>

namespace {

std::uint64_t HashWords(const std::uint32_t* words, int n) {
    std::uint64_t h = 0x9e3779b97f4a7c15ull;
    for (int i = 0; i < n; ++i) {
        h ^= words[i] + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        h *= 0xff51afd7ed558ccdull;
    }
    return h ^ (h >> 33);
}

// Whether the n words from start lie in one sentence: no break b with start < b < start + n.
bool InOneSentence(const TTextWords& text, std::size_t start, int n, std::size_t& nextBreak) {
    while (nextBreak < text.Breaks.size() && text.Breaks[nextBreak] <= start) ++nextBreak;
    return nextBreak == text.Breaks.size() || text.Breaks[nextBreak] >= start + static_cast<std::size_t>(n);
}

}  // namespace

bool ParseClusterPosition(const std::string& name, TClusterPosition& position) {
    if (name == "left") position = TClusterPosition::Left;
    else if (name == "right") position = TClusterPosition::Right;
    else if (name == "any") position = TClusterPosition::Any;
    else return false;
    return true;
}

TNgramCounter::TNgramCounter(int n) : n(n) {
    if (n < NgramLeast || n > NgramGreatest) throw std::invalid_argument("n-gram length out of range");
    table.assign(1024, 0);
}

void TNgramCounter::Grow() {
    std::vector<std::uint32_t> bigger(table.size() * 2, 0);
    const std::size_t mask = bigger.size() - 1;
    for (std::size_t entry = 0; entry < freqs.size(); ++entry) {
        std::size_t slot = HashWords(Words(entry), n) & mask;
        while (bigger[slot] != 0) slot = (slot + 1) & mask;
        bigger[slot] = static_cast<std::uint32_t>(entry + 1);
    }
    table.swap(bigger);
}

void TNgramCounter::Count(const std::uint32_t* words) {
    const std::size_t mask = table.size() - 1;
    std::size_t slot = HashWords(words, n) & mask;
    while (table[slot] != 0) {
        const std::size_t entry = table[slot] - 1;
        if (std::equal(words, words + n, Words(entry))) {
            ++freqs[entry];
            if (lastText[entry] != textNumber) {
                lastText[entry] = textNumber;
                ++ranges[entry];
            }
            return;
        }
        slot = (slot + 1) & mask;
    }
    table[slot] = static_cast<std::uint32_t>(freqs.size() + 1);
    keys.insert(keys.end(), words, words + n);
    freqs.push_back(1);
    ranges.push_back(1);
    lastText.push_back(textNumber);
    if (freqs.size() * 2 > table.size()) Grow();
}

void TNgramCounter::AddText(const TTextWords& text, bool sentenceBoundaries) {
    ++textNumber;
    std::size_t nextBreak = 0;
    const std::size_t size = text.Ids.size();
    for (std::size_t start = 0; start + static_cast<std::size_t>(n) <= size; ++start)
        if (!sentenceBoundaries || InOneSentence(text, start, n, nextBreak)) Count(&text.Ids[start]);
}

void TNgramCounter::AddStarts(const TTextWords& text, const std::vector<std::uint32_t>& starts, bool sentenceBoundaries) {
    ++textNumber;
    std::size_t nextBreak = 0;
    for (std::uint32_t start : starts) {
        if (static_cast<std::size_t>(start) + static_cast<std::size_t>(n) > text.Ids.size()) continue;
        if (!sentenceBoundaries || InOneSentence(text, start, n, nextBreak)) Count(&text.Ids[start]);
    }
}

std::vector<std::uint32_t> ClusterStarts(const TTextWords& text, const std::vector<THitPlace>& hits, int n,
                                         TClusterPosition position) {
    std::vector<std::uint32_t> starts;
    for (const THitPlace& hit : hits) {
        const auto first = static_cast<std::int64_t>(
            std::upper_bound(text.Ends.begin(), text.Ends.end(), hit.Start) - text.Ends.begin());
        const auto after = static_cast<std::int64_t>(
            std::lower_bound(text.Starts.begin(), text.Starts.end(), hit.End) - text.Starts.begin());
        const std::int64_t words = after - first;
        if (words <= 0 || words > n) continue;
        std::int64_t from = first, to = first;   // the starts that place the hit as asked
        if (position == TClusterPosition::Right) from = to = after - n;
        else if (position == TClusterPosition::Any) from = after - n;
        for (std::int64_t s = std::max<std::int64_t>(from, 0); s <= to; ++s) starts.push_back(static_cast<std::uint32_t>(s));
    }
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

TStatsTable NgramTable(const TNgramCounter& counter, const TWordIds& ids, const TNgramQuery& query) {
    TStatsTable table;
    for (const char* name : {"rank", "ngram", "freq", "range"}) table.Columns.push_back({name, std::string(name) != "ngram"});
    std::vector<char> stop;   // by id: 1 a stop word, 0 not, unset while not asked
    if (query.IsStopWord) {
        stop.resize(ids.Size());
        for (std::uint32_t id = 0; id < ids.Size(); ++id) stop[id] = query.IsStopWord(ids.Word(id)) ? 1 : 0;
    }
    const int n = counter.N();
    for (std::size_t entry = 0; entry < counter.Size(); ++entry) {
        if (counter.Freq(entry) < query.MinimumFreq || counter.Range(entry) < query.MinimumRange) continue;
        const std::uint32_t* words = counter.Words(entry);
        if (!stop.empty() && std::any_of(words, words + n, [&stop](std::uint32_t id) { return stop[id] != 0; })) continue;
        std::string text = ids.Word(words[0]);
        for (int i = 1; i < n; ++i) (text += ' ') += ids.Word(words[i]);
        table.Rows.push_back({CountCell(0), TextCell(std::move(text)), CountCell(counter.Freq(entry)),
                              CountCell(counter.Range(entry))});
    }
    SortStatsRows(table, 2);
    NumberStatsRows(table);
    return table;
}
