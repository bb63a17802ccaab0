// TOwnEntryReader: a reader of corpus texts that belongs to one worker thread alone, for work that
// goes through the hits of a list file after file beside other threads doing the same. It reads
// one entry at a time, over the entry's twin stream where it has one (so that the threads do not
// wait for each other's lock), else over the entry's own stream, which the threads then share.
// The reader for the next entry is made when the work gets there. One thread only; the registry's
// entries must stay as they are while it reads.
#pragma once

#include <cstdint>
#include <memory>

#include "corpus/BufStream.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/SynchroStream.h"

class TOwnEntryReader {
public:
    // The reader made last, when it was made for entry number index; null otherwise.
    TBufStream* Current(std::int32_t index) const { return index == entryIndex ? reader.get() : nullptr; }
    // Drops the reader made before and makes one for entry (number index) with delimiters. Raises
    // ChangedFileText when another file has been put in the place of the entry's file.
    TBufStream& Open(const CorpusEntry& entry, std::int32_t index, const TCharSet& delimiters);

private:
    std::int32_t entryIndex = -1;
    std::unique_ptr<TSynchroStream> twin;  // of entry entryIndex, when its stream has one
    std::unique_ptr<TBufStream> reader;    // of entry entryIndex
};
