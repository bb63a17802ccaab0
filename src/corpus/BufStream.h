// TBufStream: the buffered corpus reader. (Being written.)
#pragma once

#include "corpus/SynchroStream.h"
#include "search/CharSet.h"

class ConcordConfig;

class TBufStream {
public:
    TBufStream(TSynchroStream& stream, const TCharSet& delimiters) : Stream(stream), Delimiters(delimiters) {}
    void ApplyTagSettings(const ConcordConfig&) {}

    TSynchroStream& Stream;
    TCharSet Delimiters;
};
