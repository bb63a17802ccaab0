// The search command's run over several threads: each worker thread takes the next file of the
// corpus, searches it with its own TSearch (its own readers, pattern state, progress and message
// list; the settings, character tables and registry are only read while the workers run) and
// keeps every match of that file. The calling thread then goes through the files in corpus order
// and applies what a single run applies across files: the numbering of the matches, every Nth
// of them, the hit limit. Hits and the files' messages therefore reach the caller in the order
// and with the texts one sequential run gives them.
//
// A worker's search keeps every match (every Nth is chosen afterwards), so a run with the hit limit
// may search files that a sequential run would never reach; their hits are dropped unseen.
// Thread use: RunParallelSearch is called on the main thread, which also receives every hit.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "search/ConcordItem.h"
#include "search/SearchRec.h"

class Program;

struct TParallelSearchRun {
    const TSearchRec* Request = nullptr;
    unsigned Jobs = 1;          // worker threads, at least 1
    std::uint32_t MaxHits = 0;  // 0: no limit
    bool CountOnly = false;     // the hits are only counted: no sort words are built
    TKeyWordSet KeyWords = TKeyWordSet::All();  // the sort words the hits get (none when CountOnly)
    // The threads start only once the search, begun on the calling thread, shows that the rest of
    // the corpus would keep that thread busy for longer than ThreadsFrom (a small corpus is
    // searched on that thread alone); otherwise all of them at once. With ThreadsFrom 0 they
    // start after the first file.
    bool RampUp = false;
    std::chrono::milliseconds ThreadsFrom{10};
};

// Searches the corpus of program as described; hands every kept hit to addHit in the order of a
// sequential run and returns their number. The messages the files give are shown through
// program.Ui.Messages, each file's before its hits. Raises what a file's search raises, at that
// file's place in the order. False in ok when a pattern did not compile (its message shown).
std::int64_t RunParallelSearch(Program& program, const TParallelSearchRun& run,
                               const std::function<void(std::unique_ptr<TConcordItem>)>& addHit, bool& ok);

// True when the corpus of program can be searched by several threads: every entry a local file.
bool ParallelSearchPossible(Program& program);
