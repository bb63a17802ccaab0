#include "stats/TextWords.h"

#include "corpus/BufStream.h"
#include "frequency/FreqList.h"
#include "search/CharTables.h"
#include "search/ConcordConfig.h"
#include "search/SentenceRule.h"

std::uint32_t TWordIds::Add(std::string_view word) {
    auto found = ids.find(word);
    if (found != ids.end()) return found->second;
    const auto id = static_cast<std::uint32_t>(words.size());
    storage.push_back(std::make_unique<std::string>(word));
    words.push_back(*storage.back());
    ids.emplace(std::string_view(*storage.back()), id);
    return id;
}

bool TWordIds::Find(std::string_view word, std::uint32_t& id) const {
    auto found = ids.find(word);
    if (found == ids.end()) return false;
    id = found->second;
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
