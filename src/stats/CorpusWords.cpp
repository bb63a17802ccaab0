/*
 * Supplies the word counts that the statistics rest on. ReadCorpusWords reads each registered text
 * into word ids and then totals them, while ReferenceCounts builds counts by word from separate
 * files, either already counted or running text. CorpusCountsOf brings the first result into the
 * form of the second, so the two can be compared. Both sides should be given the same TWordRules,
 * or they split and fold words differently.
 */
#include "stats/CorpusWords.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include "base/Errors.h"
#include "base/ProgressForms.h"
#include "corpus/BufStream.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/SynchroStream.h"
#include "frequency/CountWords.h"
#include "frequency/FrequencyOptions.h"
#include "frequency/StopList.h"
#include "text/CharTables.h"
#include "tagset/ConcordConfig.h"

namespace {

std::int64_t NowMs() {
    using namespace std::chrono;
    // The steady clock never runs backwards, so a change of system time cannot upset the
    // intervals; only differences between two results mean anything.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string FileStart(const std::string& file, std::size_t bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EFileError("Unable to open file: " + file + ".");
    std::string start(bytes, '\0');
    in.read(start.data(), static_cast<std::streamsize>(bytes));
    // A file shorter than bytes makes the read stop early, so the text is cut to what arrived; an
    // empty file gives an empty text.
    start.resize(static_cast<std::size_t>(in.gcount()));
    return start;
}

}  // namespace

TWordRules WordListRules(const ConcordConfig& config, const TFrequencyOptions& options, const TCharTables& tables,
                         const TSentenceRule* sentences) {
    // The rules hold pointers to config and tables, so both must outlive them. A null pointer
    // turns the tag or case handling off.
    return TWordRules{config.WordDelimiterSet(), options.SkipTags ? &config : nullptr,
                      options.IgnoreCase ? &tables : nullptr, sentences};
}

std::function<bool(const std::string&)> StopWordTest(const TStopList& stopList, const TCharTables& tables, bool ignoreCase) {
    // AssociationTable takes an empty function to mean that no word is left out.
    if (!stopList.InUse) return {};
    // stopList and tables are captured by reference and must live as long as the returned
    // function.
    return [&stopList, &tables, ignoreCase](const std::string& word) { return stopList.IsStopWord(word, tables, ignoreCase); };
}

bool ReadCorpusWords(CorpusRegistry& registry, const TWordRules& rules, bool keepPositions, IProgressFactory& progress,
                     TCorpusWords& corpus) {
    TCorpusCountProgress dialog(progress);
    const std::int64_t totalSize = registry.TotalCorpusSize();
    std::int64_t characters = 0, lastReport = NowMs();
    bool cancelled = false;
    // Returns false to stop the reading. Calls within 200 ms of the last report return at once, so
    // it can be called often without slowing the scan.
    auto report = [&]() {
        const std::int64_t now = NowMs();
        if (now - lastReport <= 200) return true;
        dialog->ProcessEvents();
        if (dialog->CancelRequest() != 0) {
            cancelled = true;
            return false;
        }
        // A size not known yet (a download still arriving) is the largest 32-bit number.
        if (totalSize > 0 && totalSize < std::numeric_limits<std::int32_t>::max())
            dialog->SetPosition(static_cast<int>(std::lround(static_cast<double>(characters) / static_cast<double>(totalSize) * 100.0)));
        lastReport = now;
        return true;
    };
    corpus.Texts.assign(static_cast<std::size_t>(registry.Count()), {});
    for (int i = 0; i < registry.Count(); ++i) {
        CorpusEntry& entry = registry.Entry(i);
        TBufStream reader(*entry.Stream, rules.Delimiters);
        dialog.ScanningText(entry.Name);
        // Every text uses the one id table, which lets a single array hold the counts of the whole
        // corpus. The separate test of cancelled ends the run even if the reader itself returns
        // true. After a false result corpus is only partly filled, with Counts and Total not
        // updated, and must not be used.
        if (!ReadTextWords(reader, rules, corpus.Ids, corpus.Texts[static_cast<std::size_t>(i)], keepPositions, characters,
                           report) ||
            cancelled)
            return false;
    }
    corpus.Counts = CountIds(corpus.Texts, corpus.Ids.Size());
    corpus.Total = 0;
    for (std::int64_t count : corpus.Counts) corpus.Total += count;
    return true;
}

TCorpusCounts CorpusCountsOf(const TCorpusWords& corpus) {
    TCorpusCounts counts;
    // Counts is indexed without a check, so it must cover every id, as it does after a completed
    // ReadCorpusWords. Ids that never occur are left out.
    for (std::uint32_t id = 0; id < corpus.Ids.Size(); ++id)
        if (corpus.Counts[id] > 0) counts.Counts[corpus.Ids.Word(id)] = corpus.Counts[id];
    counts.Total = corpus.Total;
    return counts;
}

TCorpusCounts ReferenceCounts(const std::vector<std::string>& files, const TWordRules& rules) {
    TCorpusCounts all;
    for (const std::string& file : files) {
        // The first 64 bytes decide how the file is treated. This call also throws EFileError for
        // a file that cannot be opened, before either branch starts.
        if (IsBatchFrequencyText(FileStart(file, 64))) {
            std::ifstream in(file, std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            AddWordCounts(all, ParseBatchFrequencyText(text.str(), file));
            continue;
        }
        TFileSynchroStream stream(file, OpenReadOnly);
        TBufStream reader(stream, rules.Delimiters);
        // Applied before scanning starts, so that the tag settings hold from the first word.
        if (rules.Tags) reader.ApplyTagSettings(*rules.Tags);
        TFreqList list;
        std::int64_t characters = 0;
        ScanWords(reader, list, rules.LowerCase, characters, nullptr);
        // Each file gets its own list and is then added to the sum, so a file listed twice counts
        // twice.
        AddWordCounts(all, WordCountsOf(list));
    }
    return all;
}
