#include "frequency/CountWords.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "corpus/BufStream.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

constexpr std::int64_t ReportEvery = 4096;   // characters between looks at the clock
constexpr std::int64_t ReportAfterMs = 200;  // least time between two progress reports

std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

std::int64_t ScanWords(TBufStream& reader, TFreqList& list, const TCharTables* lowerCase, std::int64_t& characters,
                       const std::function<bool(std::int64_t wordsSoFar)>& progress) {
    // Finished words wait in a small group and go to the list together; the group is always
    // handed over before a progress report, so a stop drops only the word in hand.
    constexpr std::size_t Group = 32;
    char buffers[Group][MaxFreqWordLength];
    std::string_view finished[Group];
    std::size_t pending = 0;
    std::size_t length = 0;
    std::int64_t words = 0;
    auto flush = [&]() {
        list.AddWords(finished, pending);
        pending = 0;
    };
    auto countWord = [&]() {
        char* word = buffers[pending];
        if (lowerCase)
            for (std::size_t i = 0; i < length; ++i)
                word[i] = static_cast<char>(lowerCase->LowerChar(static_cast<unsigned char>(word[i])));
        finished[pending++] = std::string_view(word, length);
        ++words;
        length = 0;
        if (pending == Group) flush();
    };
    while (true) {
        TCharClass charClass;
        unsigned char c = reader.ReadClassified(charClass);
        if (c == 0) break;
        ++characters;
        if (charClass == ccWord) {
            if (length < MaxFreqWordLength) buffers[pending][length++] = static_cast<char>(c);
        } else if (length > 0) {
            countWord();
        }
        if (characters % ReportEvery == 0 && progress) {
            // The word in hand moves to the first buffer, where the emptied group continues.
            const std::size_t inHand = pending;
            flush();
            if (inHand != 0 && length > 0) std::memcpy(buffers[0], buffers[inHand], length);
            if (!progress(words)) return words;
        }
    }
    if (length > 0) countWord();
    flush();
    return words;
}

TCorpusCountProgress::TCorpusCountProgress(IProgressFactory& factory) : form(factory.CreateProgressDialog(false)) {
    form->SetCaption("Counting words in corpus");
    form->Show();
}

TCorpusCountProgress::~TCorpusCountProgress() { form->Hide(); }

void TCorpusCountProgress::ScanningText(const std::string& name) {
    form->SetProgressLabel("Scanning " + (IsUrl(name) ? name : std::filesystem::path(name).filename().string()) + "...");
}

std::unique_ptr<TFreqList> CountCorpusWords(const TCountEnvironment& environment) {
    auto list = std::make_unique<TFreqList>();
    std::int64_t characters = 0, words = 0, wordsAtReport = 0;
    std::int64_t lastReport = NowMs();
    CorpusRegistry& registry = environment.Registry;
    const std::int64_t totalSize = registry.TotalCorpusSize();
    const TFrequencyOptions& options = environment.FreqOptions;

    TCorpusCountProgress dialog(*environment.Ui.Progress);

    bool cancelled = false;
    auto progress = [&](std::int64_t wordsInFile) {
        std::int64_t now = NowMs();
        if (now - lastReport <= ReportAfterMs) return true;
        dialog->ProcessEvents();
        if (dialog->CancelRequest() != 0) {
            cancelled = true;
            return false;
        }
        if (totalSize > 0 && totalSize != UnknownSize)
            dialog->SetPosition(static_cast<int>(std::lround(static_cast<double>(characters) / static_cast<double>(totalSize) * 100.0)));
        std::int64_t counted = words + wordsInFile;
        char speed[48];
        std::snprintf(speed, sizeof speed, "%lld words/sec",
                      static_cast<long long>(std::llround(static_cast<double>(counted - wordsAtReport) /
                                                          (static_cast<double>(now - lastReport) / 1000.0))));
        dialog->SetSpecialText(speed);
        lastReport = now;
        wordsAtReport = counted;
        dialog->ProcessEvents();
        return true;
    };

    const TCharTables* lowerCase = options.IgnoreCase ? &environment.CharTables : nullptr;
    TCharSet delimiters = environment.Config.WordDelimiterSet();
    for (int i = 0; i < registry.Count(); ++i) {
        CorpusEntry& entry = registry.Entry(i);
        TBufStream reader(*entry.Stream, delimiters);
        if (options.SkipTags) reader.ApplyTagSettings(environment.Config);
        dialog.ScanningText(entry.Name);
        words += ScanWords(reader, *list, lowerCase, characters, progress);
        if (cancelled) return nullptr;
    }
    environment.CorpusWordTotal = words;
    list->FinishCounting();
    list->SortByFrequency(environment.CharTables);
    return list;
}
