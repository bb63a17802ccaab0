/*
 * Turns the bytes of a text into word ids. ReadTextWords collects each run of word bytes, and its
 * finishWord step folds the run, gets its id from TWordIds and appends it with its offsets and any
 * pending break. Add and Find both go through Probe, and Grow rebuilds the slots from the stored
 * hashes. One TWordIds can serve many texts, so equal words share an id, and CountIds then needs
 * only those numbers.
 */
#include "stats/TextWords.h"

#include "corpus/BufStream.h"
#include "frequency/FreqList.h"
#include "text/CharTables.h"
#include "tagset/ConcordConfig.h"
#include "search/SentenceRule.h"

namespace {

std::uint64_t HashText(std::string_view text) {
    std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a, then mixed
    for (unsigned char c : text) h = (h ^ c) * 0x100000001b3ull;
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    return h ^ (h >> 32);
}

}  // namespace

// Linear probing: gives the slot holding word, or the empty slot where it would go. The mask works
// only for a power-of-two size, and the loop ends only because some slot is empty. With 1024
// slots, a probe at 1023 goes on at 0.
std::size_t TWordIds::Probe(std::string_view word, std::uint32_t hash) const {
    const std::size_t mask = table.size() - 1;
    std::size_t slot = hash & mask;
    while (table[slot].Id != 0 && (table[slot].Hash != hash || words[table[slot].Id - 1] != word)) slot = (slot + 1) & mask;
    return slot;
}

void TWordIds::Grow() {
    std::vector<TSlot> bigger(table.size() * 2);
    const std::size_t mask = bigger.size() - 1;
    // The known words are distinct, so each needs just a free slot; no text is compared or hashed
    // again.
    for (std::uint32_t id = 0; id < words.size(); ++id) {
        std::size_t slot = hashes[id] & mask;
        while (bigger[slot].Id != 0) slot = (slot + 1) & mask;
        bigger[slot] = {hashes[id], id + 1};
    }
    table.swap(bigger);
}

std::uint32_t TWordIds::Add(std::string_view word) {
    const auto hash = static_cast<std::uint32_t>(HashText(word) >> 32);
    const std::size_t slot = Probe(word, hash);
    if (table[slot].Id != 0) return table[slot].Id - 1;
    const auto id = static_cast<std::uint32_t>(words.size());
    words.emplace_back(word);
    hashes.push_back(hash);
    // Filled before Grow, since slot is an index into the table at its present size.
    table[slot] = {hash, id + 1};
    // Keeps at least half the slots empty: in 1024 slots, the 513th word gives 1026 > 1024 and
    // doubles the table.
    if (words.size() * 2 > table.size()) Grow();
    return id;
}

bool TWordIds::Find(std::string_view word, std::uint32_t& id) const {
    const std::size_t slot = Probe(word, static_cast<std::uint32_t>(HashText(word) >> 32));
    if (table[slot].Id == 0) return false;
    id = table[slot].Id - 1;
    return true;
}

bool ReadTextWords(TBufStream& reader, const TWordRules& rules, TWordIds& ids, TTextWords& words, bool keepPositions,
                   std::int64_t& characters, const std::function<bool()>& progress) {
    constexpr std::int64_t ReportEvery = 4096;
    if (rules.Tags) reader.ApplyTagSettings(*rules.Tags);
    char word[MaxFreqWordLength];
    std::size_t length = 0;
    std::int32_t start = 0;
    // The sentence rule looks at the word before a delimiter as the text has it (unfolded, first
    // 255 characters), which may be the run still being read when the delimiter is a word byte.
    std::string lastRun, run;
    bool breakPending = false;
    auto finishWord = [&](std::int32_t end) {
        if (rules.LowerCase)
            for (std::size_t i = 0; i < length; ++i)
                word[i] = static_cast<char>(rules.LowerCase->LowerChar(static_cast<unsigned char>(word[i])));
        // Must come before the push, while Ids.size() is still this word's own index. A sentence
        // end before the first word leaves no break.
        if (breakPending && !words.Ids.empty()) words.Breaks.push_back(static_cast<std::uint32_t>(words.Ids.size()));
        breakPending = false;
        words.Ids.push_back(ids.Add(std::string_view(word, length)));
        if (keepPositions) {
            words.Starts.push_back(start);
            words.Ends.push_back(end);
        }
        length = 0;
        if (rules.Sentences) lastRun.swap(run);
        run.clear();
    };
    bool inRun = false;
    while (true) {
        // Taken before the read, so it can serve as the start of a run opening here or the end of
        // one closing here.
        const std::int32_t offset = reader.Position();
        TCharClass charClass;
        unsigned char c = reader.ReadClassified(charClass);
        if (c == 0) break;
        ++characters;
        if (charClass == ccWord) {
            if (!inRun) {
                inRun = true;
                start = offset;
            }
            // Only the counted text is cut; the run goes on, so Ends still lies past its last
            // byte.
            if (length < MaxFreqWordLength) word[length++] = static_cast<char>(c);
            if (rules.Sentences && run.size() < TBufStream::MaxWordLength) run += static_cast<char>(c);
        } else if (inRun) {
            inRun = false;
            finishWord(offset);
        }
        if (rules.Sentences && charClass != ccTag && charClass != ccWordTag && rules.Sentences->IsSentenceDelimiter(c)) {
            const std::string& before = inRun ? run : lastRun;
            if (!rules.Sentences->ClosesAbbreviation(before, c)) breakPending = true;
        }
        // characters runs on across texts: after one of 3000, the next report comes at character
        // 1096 of the second. Stopping leaves an unfinished run out.
        if (characters % ReportEvery == 0 && progress && !progress()) return false;
    }
    if (inRun) finishWord(reader.Position());
    return true;
}

std::vector<std::int64_t> CountIds(const std::vector<TTextWords>& texts, std::size_t idCount) {
    std::vector<std::int64_t> counts(idCount, 0);
    for (const TTextWords& text : texts)
        for (std::uint32_t id : text.Ids) ++counts[id];
    return counts;
}
