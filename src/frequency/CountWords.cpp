#include "frequency/CountWords.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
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

// What the count pass does with a byte met outside any tag.
enum TByteKind : std::uint8_t {
    bkWord,       // part of a word
    bkDelimiter,  // ends a word
    bkReader,     // its class depends on more than the byte (a tag may open): the reader decides
    bkStop,       // a NUL byte: the end of the text, or the mark after the bytes of a piece
};

// The words of one reader's range, counted from blocks of the stream's bytes read straight into a
// buffer of its own. A byte whose class outside tags follows from the byte alone is classified
// here from the reader's settings, by the same rules as the reader's own table; at any other byte
// the reader takes over, from that byte on until no tag is open, and the scan goes on after the
// bytes it read. Every byte so gets the class a classified read of the whole range gives it.
class TWordScanner {
public:
    TWordScanner(TBufStream& reader, TFreqList& list, const TCharTables* lowerCase, std::int64_t& characters,
                 const std::function<bool(std::int64_t)>& progress)
        : reader(reader), list(list), characters(characters), progress(progress) {
        for (int c = 0; c < 256; ++c) {
            const auto byte = static_cast<unsigned char>(c);
            lower[c] = static_cast<char>(lowerCase ? lowerCase->LowerChar(byte) : byte);
            kind[c] = KindOf(byte);
        }
    }

    std::int64_t Run() {
        std::int32_t position = reader.Position();  // the stream offset of block[0]
        if (position < 0) return 0;
        const std::int32_t end = reader.RangeEnd;
        // The block's bytes, the 0 after them and eight more that a round of ScanPiece may read.
        auto block = std::make_unique<unsigned char[]>(BlockSize + 1 + 8);
        while (position < end) {
            const auto ask = static_cast<std::int32_t>(std::min<std::int64_t>(BlockSize, std::int64_t(end) - position));
            std::int32_t from = position;
            const std::int32_t got = reader.Stream.ReadAt(block.get(), ask, from);
            if (got <= 0) break;
            block[got] = 0;
            std::int32_t at = 0;
            while (at < got) {
                // A piece ends at the block's end or where the next progress report falls due.
                const auto piece = static_cast<std::int32_t>(
                    std::min<std::int64_t>(got - at, ReportEvery - characters % ReportEvery));
                const unsigned char after = block[at + piece];
                block[at + piece] = 0;
                const std::int32_t done = ScanPiece(block.get() + at);
                block[at + piece] = after;
                characters += done;
                at += done;
                if (done == piece) {
                    if (!Report()) return words;
                    continue;
                }
                if (block[at] == 0) return Finish();
                if (!ReadWithReader(position + at)) return words;
                const std::int32_t resumed = reader.Position();
                if (readerEnded || resumed < 0) return Finish();
                at = resumed - position;
            }
            position += at;  // past the block, or where the reader stopped beyond it
        }
        return Finish();
    }

private:
    static constexpr std::int32_t BlockSize = 1 << 16;
    // Finished words wait in a small group and go to the list together; the group is always
    // handed over before a progress report, so a stop drops only the word in hand.
    static constexpr std::size_t Group = 32;

    TByteKind KindOf(unsigned char c) const {
        if (c == 0) return bkStop;
        if (reader.WordTagMode == wtEmbedded && c == reader.WordTagDelimiter) return bkReader;
        if (reader.WordTagMode == wtOutside && reader.WordTagFirstChars.test(c)) return bkReader;
        if (c == reader.TagStartChar) return bkReader;
        if (reader.Delimiters.test(c)) return bkDelimiter;
        return bkWord;
    }

    // Scans the bytes of a piece, which a 0 follows; returns how many it scanned: all unless a NUL
    // byte of the text or a byte for the reader comes first. A word running on to the end stays
    // in hand.
    std::int32_t ScanPiece(const unsigned char* bytes) {
        const unsigned char* p = bytes;
        while (true) {
            const TByteKind k = kind[*p];
            if (k == bkWord) {
                // Eight bytes at a time go into the word, lower-cased, and the word goes on by as
                // many of them as are word bytes: a word of up to seven bytes then takes one round
                // whose end the processor foresees, where a test per byte would be mispredicted
                // at every word's end. The bytes written beyond the word are overwritten or
                // ignored; past the 64th byte the last eight places are written over and over.
                char* word = buffers[pending];
                std::size_t kept = length;
                while (true) {
                    std::uint32_t wordBytes = 0;
#pragma GCC unroll 8
                    for (int j = 0; j < 8; ++j) {
                        word[kept + j] = lower[p[j]];
                        wordBytes |= std::uint32_t(kind[p[j]] == bkWord) << j;
                    }
                    const int run = std::countr_one(wordBytes);
                    p += run;
                    kept = std::min<std::size_t>(kept + run, MaxFreqWordLength);
                    if (run < 8) break;
                }
                length = kept;
                continue;
            }
            if (k != bkDelimiter) break;
            if (length > 0) FinishWord();
            while (kind[*++p] == bkDelimiter) {
            }
        }
        return static_cast<std::int32_t>(p - bytes);
    }

    void FinishWord() {
        finished[pending] = std::string_view(buffers[pending], length);
        ++pending;
        ++words;
        length = 0;
        if (pending == Group) Flush();
    }

    void Flush() {
        list.AddWords(finished, pending);
        pending = 0;
    }

    std::int64_t Finish() {
        if (length > 0) FinishWord();
        Flush();
        return words;
    }

    // At every 4096th character: hands the finished words over and asks progress whether to go on.
    bool Report() {
        if (characters % ReportEvery != 0 || !progress) return true;
        // The word in hand moves to the first buffer, where the emptied group continues.
        const std::size_t inHand = pending;
        Flush();
        if (inHand != 0 && length > 0) std::memcpy(buffers[0], buffers[inHand], length);
        return progress(words);
    }

    // Reads classified bytes through the reader from offset on, at least one, until no tag is
    // open; false when a progress report asked to stop. At the end of the text readerEnded is set.
    bool ReadWithReader(std::int32_t offset) {
        reader.SetPosition(offset);
        do {
            TCharClass charClass;
            const unsigned char c = reader.ReadClassified(charClass);
            if (c == 0) {
                readerEnded = true;
                return true;
            }
            ++characters;
            if (charClass == ccWord) {
                if (length < MaxFreqWordLength) buffers[pending][length++] = lower[c];
            } else if (length > 0) {
                FinishWord();
            }
            if (!Report()) return false;
        } while (reader.InTag || reader.InWordTag);
        return true;
    }

    TBufStream& reader;
    TFreqList& list;
    std::int64_t& characters;
    const std::function<bool(std::int64_t)>& progress;
    char lower[256];
    TByteKind kind[256];
    char buffers[Group][MaxFreqWordLength + 8];  // eight bytes more for ScanPiece's rounds
    std::string_view finished[Group];
    std::size_t pending = 0;  // finished words in the group; the word in hand is in buffers[pending]
    std::size_t length = 0;   // bytes kept of the word in hand (0: none in hand)
    std::int64_t words = 0;
    bool readerEnded = false;
};

}  // namespace

std::int64_t ScanWords(TBufStream& reader, TFreqList& list, const TCharTables* lowerCase, std::int64_t& characters,
                       const std::function<bool(std::int64_t wordsSoFar)>& progress) {
    return TWordScanner(reader, list, lowerCase, characters, progress).Run();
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
