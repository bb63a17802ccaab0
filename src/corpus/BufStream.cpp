#include "corpus/BufStream.h"

#include "app/Errors.h"
#include "search/ConcordConfig.h"

TBufStream::TBufStream(TSynchroStream& stream, const TCharSet& delimiters)
    : Stream(stream), Delimiters(delimiters) {
    RangeEnd = Stream.GetSize();
    RebuildPlainClasses();
}

void TBufStream::ApplyTagSettings(const ConcordConfig&) {}
void TBufStream::SetDelimiters(const TCharSet& delimiters) { Delimiters = delimiters; }
void TBufStream::SetRange(std::int32_t start, std::int32_t end) { RangeStart = start; RangeEnd = end; }
void TBufStream::SetPosition(std::int32_t) {}
unsigned char TBufStream::ReadCharBack() { return 0; }
unsigned char TBufStream::ReadClassifiedBack(TCharClass& charClass) { charClass = TCharClass(0); return 0; }
void TBufStream::ClassifyRange(std::int32_t, std::int32_t) {}
std::string TBufStream::NextWord() { return {}; }
std::string TBufStream::PreviousWord() { return {}; }
bool TBufStream::EndsAtBreak(std::int32_t, std::int32_t) { return false; }
std::int32_t TBufStream::FindText(const std::string&, bool, ScanCallback, void*, bool) { return -1; }
TMarkerOffsets TBufStream::FindMarkers(const std::string&, bool, const std::string&, bool, const std::string&, bool,
                                       ScanCallback, void*, bool) { return {}; }
std::int32_t TBufStream::MatchWordTagStart() { return 0; }
void TBufStream::RebuildPlainClasses() { for (auto& c : PlainClass) c = TCharClass(0); }
void TBufStream::UpdateLimit() {}
void TBufStream::Fill() {}
void TBufStream::RebaseAt(std::int32_t) {}
bool TBufStream::Ensure(std::int32_t) { return false; }
unsigned char TBufStream::ReadCharSlow() { return 0; }
unsigned char TBufStream::ReadClassifiedSlow(TCharClass& charClass) { charClass = ccDelimiter; return 0; }
TCharClass TBufStream::ClassifyNext(unsigned char, unsigned char, bool&, bool&) const { return ccWord; }
TCharClass TBufStream::BreakClass(unsigned char, unsigned char) const { return ccDelimiter; }
TCharClass TBufStream::StoredClass(std::int32_t) const { return ccDelimiter; }
bool TBufStream::EndsAtBreakAt(std::int32_t, std::int32_t) const { return false; }
std::int32_t TBufStream::FindInWindow(const std::string&, bool, std::int32_t) const { return -1; }
bool TBufStream::NextScanWindow(std::int32_t, std::int32_t, std::int32_t) { return false; }
