/*
 * Cuts the hit list into consecutive shares and builds the sort words of each on its own thread,
 * the first on the calling thread. A share has its own readers and word pool and touches only the
 * hits in its range, so the shares need no locks between them. An error is kept in its share and
 * raised only after the threads have finished.
 */
#include "concordance/SortWordsBuilder.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "base/ThreadGroup.h"
#include "corpus/BufStream.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/OwnEntryReader.h"
#include "search/WordPool.h"
#include "tagset/ConcordConfig.h"

namespace {

// One thread's hits [From, To) of the list, with its own readers and pool.
class TWordShare {
public:
    TWordShare(const TConcordanceEnvironment& environment, TConcordItems& list, std::size_t from, std::size_t to)
        : environment(environment), list(list), from(from), to(to), delimiters(environment.Config.WordDelimiterSet()) {}

    // An error ends this share at the hit that raised it, while the other shares run on to their
    // ends.
    void Build(TSearchSyntax syntax, TKeyWordSet wanted) {
        try {
            auto pool = std::make_shared<TWordPool>();
            for (std::size_t h = from; h < to; ++h) {
                TConcordItem& hit = list.Item(static_cast<int>(h));
                hit.KeyWords = TKeyWords(pool);
                BuildKeyWords(ReaderOf(hit.FileIndex), hit.HitStart, hit.HitEnd, hit, syntax, wanted);
            }
        } catch (...) {
            Error = std::current_exception();
        }
    }

    std::exception_ptr Error;

private:
    // The reader of file fileIndex, with the search's delimiters and tag settings.
    TBufStream& ReaderOf(std::int32_t fileIndex) {
        // Neighbouring hits in the same file go on using the open reader; another file index opens
        // one and applies the tag settings before any text is read.
        if (TBufStream* reader = own.Current(fileIndex)) return *reader;
        TBufStream& reader = own.Open(environment.Registry.Entry(fileIndex), fileIndex, delimiters);
        reader.ApplyTagSettings(environment.Config);
        return reader;
    }

    const TConcordanceEnvironment& environment;
    TConcordItems& list;
    std::size_t from;
    std::size_t to;
    TCharSet delimiters;
    TOwnEntryReader own;
};

}  // namespace

void BuildSortWords(const TConcordanceEnvironment& environment, TConcordItems& list, TSearchSyntax syntax,
                    TKeyWordSet wanted, unsigned threads, std::size_t smallestShare) {
    const auto count = static_cast<std::size_t>(list.Count());
    // With shares of at least 4096, 10000 hits give 2 and 5000 give 1, as the division rounds
    // down. The inner limits rule out a division by zero and an upper bound below 1.
    const std::size_t shares = std::clamp<std::size_t>(count / std::max<std::size_t>(smallestShare, 1), 1, std::max(1u, threads));
    // Everything the threads share is set up here, before any of them starts.
    std::vector<std::unique_ptr<TWordShare>> parts;
    // Each share ends where the next begins, so no hit is left out or built twice: 10 hits in 3
    // shares split at 0, 3, 6 and 10.
    for (std::size_t s = 0; s < shares; ++s)
        parts.push_back(std::make_unique<TWordShare>(environment, list, count * s / shares, count * (s + 1) / shares));
    {
        // The block ends the group's life, and with it the threads, before their errors are read
        // below.
        TThreadGroup others;
        for (std::size_t s = 1; s < shares; ++s) others.Start([&parts, s, syntax, wanted] { parts[s]->Build(syntax, wanted); });
        parts[0]->Build(syntax, wanted);
    }
    for (const auto& part : parts)
        if (part->Error) std::rethrow_exception(part->Error);
}
