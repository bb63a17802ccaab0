/*
 * Gives a worker its reader for the next entry, preferring a twin stream over the shared one.
 */
#include "corpus/OwnEntryReader.h"

TBufStream& TOwnEntryReader::Open(const CorpusEntry& entry, std::int32_t index, const TCharSet& delimiters) {
    // The reader goes first because it may still refer to the twin.
    reader.reset();
    twin.reset();
    entryIndex = -1;
    twin = entry.Stream->OpenTwin();
    reader = std::make_unique<TBufStream>(twin ? *twin : *entry.Stream, delimiters);
    entryIndex = index;
    return *reader;
}
