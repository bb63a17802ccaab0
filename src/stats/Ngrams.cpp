/*
 * Counts sequences of word ids and lists them as a table. CountNgrams passes the texts one by one
 * to the counter, either whole through AddText or as the starts that ClusterStarts derives from
 * the hits, through AddStarts. Both ways end in Count, which finds the sequence in the hash table
 * or appends it. NgramTable reads the finished counter and turns ids back into words only for the
 * rows it keeps.
 */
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
    // With n = 3 and start = 4 the words are 4 to 6: a break at 5 or 6 splits them, one at 4 or 7
    // does not. nextBreak belongs to the caller and only moves forward, so the starts of one text
    // must be asked in ascending order.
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

TNgramCounter::TNgramCounter(int n) : n(n), stride(Header + static_cast<std::size_t>(n)) {
    if (n < NgramLeast || n > NgramGreatest) throw std::invalid_argument("n-gram length out of range");
    // The size must be a power of two above zero, since slots are found by masking with size - 1;
    // Grow keeps this by doubling.
    table.assign(1024, {});
}

// Only the slots move; the entries and their numbers stay as they are. The stored hash is enough
// to place a slot again, and as the slots name distinct n-grams no words need comparing.
void TNgramCounter::Grow() {
    std::vector<TSlot> bigger(table.size() * 2);
    const std::size_t mask = bigger.size() - 1;
    for (const TSlot& old : table) {
        if (old.Entry == 0) continue;
        std::size_t slot = static_cast<std::size_t>(old.Hash) & mask;
        while (bigger[slot].Entry != 0) slot = (slot + 1) & mask;
        bigger[slot] = old;
    }
    table.swap(bigger);
}

void TNgramCounter::Count(const std::uint32_t* words) {
    const auto hash = static_cast<std::uint32_t>(HashWords(words, n) >> 32);
    const std::size_t mask = table.size() - 1;
    std::size_t slot = hash & mask;
    while (table[slot].Entry != 0) {
        // The hash only saves comparing words. Different n-grams can share one, so the ids decide,
        // and on a mismatch the search goes on to the next slot.
        if (table[slot].Hash == hash) {
            std::uint32_t* entry = &entries[(table[slot].Entry - 1) * stride];
            int i = 0;
            while (i < n && entry[Header + static_cast<std::size_t>(i)] == words[i]) ++i;
            if (i == n) {
                // When the low half wraps from 4294967295 to 0, the carry goes into the high half.
                if (++entry[0] == 0) ++entry[1];
                // Range rises only at the first occurrence in a text; later ones find this text's
                // number already stored.
                if (entry[3] != textNumber) {
                    entry[3] = textNumber;
                    ++entry[2];
                }
                return;
            }
        }
        slot = (slot + 1) & mask;
    }
    // Size() is read before the entry is appended, so it is the new entry's index: the first
    // n-gram gets index 0 and is stored as 1, because 0 marks an empty slot.
    table[slot] = {hash, static_cast<std::uint32_t>(Size() + 1)};
    entries.insert(entries.end(), {1u, 0u, 1u, textNumber});
    entries.insert(entries.end(), words, words + n);
    // The search loop in Count stops only at a match or an empty slot, so the table must never
    // fill up. At 1024 slots the 513th entry doubles it.
    if (Size() * 2 > table.size()) Grow();
}

void TNgramCounter::AddText(const TTextWords& text, bool sentenceBoundaries) {
    ++textNumber;
    std::size_t nextBreak = 0;
    const std::size_t size = text.Ids.size();
    // The sum is on the left because size - n would wrap around for a text shorter than n words.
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
        // Finds the first word that ends after the hit starts, and below it the first word that
        // starts at or after the hit's end, so partly covered words count too. For words at 0-3,
        // 4-7 and 8-12, a hit from 4 to 12 gives first = 1 and after = 3, two words. With n = 3,
        // Left starts at 1, Right at 0, and Any at 0 and 1.
        const auto first = static_cast<std::int64_t>(
            std::upper_bound(text.Ends.begin(), text.Ends.end(), hit.Start) - text.Ends.begin());
        const auto after = static_cast<std::int64_t>(
            std::lower_bound(text.Starts.begin(), text.Starts.end(), hit.End) - text.Starts.begin());
        const std::int64_t words = after - first;
        if (words <= 0 || words > n) continue;
        std::int64_t from = first, to = first;  // the starts that place the hit as asked
        if (position == TClusterPosition::Right) from = to = after - n;
        else if (position == TClusterPosition::Any) from = after - n;
        // Starts before the text are cut off here, and a Right start below 0 gives none; starts
        // too close to the end are left for AddStarts to drop.
        for (std::int64_t s = std::max<std::int64_t>(from, 0); s <= to; ++s) starts.push_back(static_cast<std::uint32_t>(s));
    }
    // AddStarts relies on ascending starts to follow the breaks, and neighbouring hits can yield
    // the same start, which must count once.
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    return starts;
}

TStatsTable NgramTable(const TNgramCounter& counter, const TWordIds& ids, const TNgramQuery& query) {
    TStatsTable table;
    for (const char* name : {"rank", "ngram", "freq", "range"}) table.Columns.push_back({name, std::string(name) != "ngram"});
    std::vector<char> stop;  // by id: 1 a stop word, 0 not, unset while not asked
    if (query.IsStopWord) {
        stop.resize(ids.Size());
        // The test runs once per distinct word, not once for each n-gram that holds it.
        for (std::uint32_t id = 0; id < ids.Size(); ++id) stop[id] = query.IsStopWord(ids.Word(id)) ? 1 : 0;
    }
    const int n = counter.N();
    std::vector<std::uint32_t> listed;
    for (std::size_t entry = 0; entry < counter.Size(); ++entry) {
        if (counter.Freq(entry) < query.MinimumFreq || counter.Range(entry) < query.MinimumRange) continue;
        const std::uint32_t* words = counter.Words(entry);
        if (!stop.empty() && std::any_of(words, words + n, [&stop](std::uint32_t id) { return stop[id] != 0; })) continue;
        listed.push_back(static_cast<std::uint32_t>(entry));
    }
    // Words never hold a byte up to 32, so comparing the joined texts in byte order is comparing
    // the word sequences word by word: each word's place in byte order stands in for its text.
    std::vector<std::uint32_t> byText(ids.Size());
    for (std::uint32_t id = 0; id < ids.Size(); ++id) byText[id] = id;
    std::sort(byText.begin(), byText.end(), [&ids](std::uint32_t a, std::uint32_t b) { return ids.Word(a) < ids.Word(b); });
    std::vector<std::uint32_t> place(ids.Size());
    // Inverts the sorted list: byText gives the id at a place, place gives the place of an id.
    for (std::uint32_t i = 0; i < byText.size(); ++i) place[byText[i]] = i;
    std::sort(listed.begin(), listed.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (counter.Freq(a) != counter.Freq(b)) return counter.Freq(a) > counter.Freq(b);
        const std::uint32_t* x = counter.Words(a);
        const std::uint32_t* y = counter.Words(b);
        // The first differing word decides. Distinct entries always differ somewhere, so the order
        // does not depend on the sort's handling of ties.
        for (int i = 0; i < n; ++i)
            if (x[i] != y[i]) return place[x[i]] < place[y[i]];
        return false;
    });
    table.Rows.reserve(listed.size());
    long long rank = 0;
    for (std::uint32_t entry : listed) {
        const std::uint32_t* words = counter.Words(entry);
        std::string text = ids.Word(words[0]);
        for (int i = 1; i < n; ++i) (text += ' ') += ids.Word(words[i]);
        table.Rows.push_back({CountCell(++rank), TextCell(std::move(text)), CountCell(counter.Freq(entry)),
                              CountCell(counter.Range(entry))});
    }
    return table;
}

void CountNgrams(TNgramCounter& counter, std::vector<TTextWords>& texts,
                 const std::vector<std::vector<THitPlace>>* hitsByText, TClusterPosition position, bool sentences) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // With hits given, a text beyond the end of hitsByText adds nothing, but its words are
        // released as well.
        if (hitsByText && i < hitsByText->size())
            counter.AddStarts(texts[i], ClusterStarts(texts[i], (*hitsByText)[i], counter.N(), position), sentences);
        else if (!hitsByText)
            counter.AddText(texts[i], sentences);
        // The vector keeps its length but its elements end up empty, so whatever else needs the
        // words must run before this.
        texts[i] = TTextWords();
    }
}
