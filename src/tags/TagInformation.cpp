/*
 * Reads a corpus file once, in overlapping blocks, to index its line breaks, page delimiters and
 * tracked tags and to count its words, and afterwards answers lookups from those indexes.
 * CollectTagInfo hands each block to the word counter, the line and page searches and the
 * tracked-tag collector; the entry gets the finished indexes only after the last block.
 * LookupHitInfo searches the kept indexes for a byte offset and reads the tag values from the
 * corpus file itself, since the index holds just their offsets. HitInfoText turns that result into
 * a line of text. InstallTagInformation has to run before the registry's hooks and the program's
 * hit lookup lead here.
 */
#include "tags/TagInformation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "base/Errors.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/IndexedStream.h"
#include "corpus/SynchroStream.h"
#include "tagset/ConcordConfig.h"
#include "text/CharSet.h"

namespace {

constexpr std::size_t BlockSize = 65536;
// How much of a block's tail is moved to the front of the next one, so that text lying across the
// border is seen whole. It also bounds the word counter's lag and the length of a COCOA reference,
// because both reach back into that tail. With a full tail, a later read asks for 65536 - 512 =
// 65024 bytes.
constexpr std::size_t Overlap = 512;
constexpr std::size_t MaxTagValueBytes = 128;
constexpr std::size_t MaxBlankEndText = 254;

bool IsBlank(unsigned char c) { return c == ' ' || c == '\r' || c == '\n'; }

TCharSet BlankSet() {
    TCharSet set;
    for (unsigned char c : {' ', '\r', '\n'}) set.set(c);
    return set;
}

// The set a tag ends at: the character itself, or a space, CR or LF for "#".
TCharSet StopSet(unsigned char stop) {
    if (stop == '#') return BlankSet();
    TCharSet set;
    set.set(stop);
    return set;
}

// A text searched in the corpus; a final "#" stands for a space, CR or LF after it.
struct TSearchText {
    std::string Text;
    bool BlankEnd = false;

    explicit TSearchText(const std::string& text) {
        if (!text.empty() && text.back() == '#') {
            // The "#" itself is cut off, so a text of just "#" leaves Text empty and matches any
            // single blank.
            Text = text.substr(0, std::min(text.size() - 1, MaxBlankEndText));
            BlankEnd = true;
        } else {
            Text = text;
        }
    }
    // The blank belongs to the match: "<p#" has length 3, the two bytes of "<p" and the blank
    // after them.
    std::size_t Length() const { return Text.size() + (BlankEnd ? 1 : 0); }
    bool MatchesAt(const unsigned char* buffer, std::size_t length, std::size_t at) const {
        if (at + Length() > length) return false;
        if (std::memcmp(buffer + at, Text.data(), Text.size()) != 0) return false;
        return !BlankEnd || IsBlank(buffer[at + Text.size()]);
    }
};

// Calls found with the file offset of every occurrence of text whose last byte lies in the new
// part of the buffer (from newStart on), so that an occurrence across two blocks is seen once.
template <typename Found>
void FindOccurrences(const TSearchText& text, const unsigned char* buffer, std::size_t length, std::size_t newStart,
                     std::int64_t bufferStart, Found&& found) {
    const std::size_t needed = text.Length();
    // An empty text must stop here: it would match everywhere and move the search on by 0 bytes,
    // so the loop would not end. An empty page delimiter therefore adds no page records.
    if (needed == 0 || needed > length) return;
    // Goes back just far enough that the first candidate ends on the first new byte. With needed 5
    // and newStart 512 the search starts at 508, whose last byte is 512; a match starting at 507
    // ended in the previous block and was reported there.
    std::size_t at = newStart >= needed - 1 ? newStart - (needed - 1) : 0;
    while (at + needed <= length) {
        if (text.MatchesAt(buffer, length, at)) {
            found(bufferStart + static_cast<std::int64_t>(at));
            at += needed;
        } else {
            ++at;
        }
    }
}

// The running-word count of one file, fed byte by byte in file order across the blocks.
class TWordCounter {
public:
    TWordCounter(const ConcordConfig& config, bool skipTags) : skipTags(skipTags) {
        delimiters = config.WordDelimiterSet();
        outside = config.WordTag == wtOutside;
        // When the word tag is not outside the word, its delimiter must not split the two: with
        // "_" as the delimiter, "dog_NN" counts as one word.
        if (!outside) delimiters.reset(config.wTagDelimiter);
        tagStart = config.TagStart;
        markupStop = StopSet(config.TagStop);
        // Without start strings to look for, longest stays 0 and Lag() is 0, so the counter
        // examines every byte as soon as it is read.
        if (outside && skipTags) {
            for (const std::string& start : config.wTagStarts) {
                if (start.empty()) continue;
                starts.push_back(start);
                firstChars.set(static_cast<unsigned char>(start.front()));
                longest = std::max(longest, start.size());
            }
            posStop = StopSet(config.wTagStop);
        }
    }

    // How many bytes examination stays behind the data read, so that a tag-start string is
    // always seen whole.
    std::size_t Lag() const { return longest > 0 ? std::min(longest - 1, Overlap) : 0; }

    // Moves the state on by one byte, so each byte has to be passed once and in order, and a tag
    // may stay open from one block to the next. It looks ahead of the byte only to compare start
    // strings, which is why the caller holds back Lag() bytes until the last block.
    void Examine(const unsigned char* buffer, std::size_t length, std::size_t at) {
        const unsigned char c = buffer[at];
        switch (state) {
        case State::InMarkup:
            if (markupStop.test(c)) EndTag();
            return;
        case State::InPos:
            if (posStop.test(c)) EndTag();
            return;
        case State::Text:
            break;
        }
        if (skipTags && outside && firstChars.test(c) && StartsPosTag(buffer, length, at)) {
            state = State::InPos;
            if (posStop.test(c)) EndTag();  // a start string whose first character also closes it
            return;
        }
        // With SkipTags off this test is passed over, and the characters of a tag are judged by
        // the delimiter set like other text.
        if (skipTags && c == tagStart) {
            state = State::InMarkup;
            return;
        }
        if (delimiters.test(c)) {
            afterNonWord = true;
        } else {
            // A word is counted at its first byte, so a word running across two blocks is counted
            // once.
            if (afterNonWord) ++Count;
            afterNonWord = false;
        }
    }

    std::int64_t Count = 0;

private:
    enum class State {
        Text,
        InMarkup,
        InPos
    };

    bool StartsPosTag(const unsigned char* buffer, std::size_t length, std::size_t at) const {
        for (const std::string& start : starts)
            if (at + start.size() <= length && std::memcmp(buffer + at, start.data(), start.size()) == 0) return true;
        return false;
    }
    void EndTag() {
        state = State::Text;
        // A skipped tag separates words like a delimiter: "Ken<i>t" counts as two, once at "K" and
        // again at "t".
        afterNonWord = true;
    }

    bool skipTags;
    bool outside = false;
    TCharSet delimiters, markupStop, posStop, firstChars;
    unsigned char tagStart = '<';
    std::vector<std::string> starts;
    std::size_t longest = 0;
    State state = State::Text;
    bool afterNonWord = true;
};

// One index being made for an entry slot; deleted again unless Keep is called.
class TIndexUnderway {
public:
    TIndexUnderway(TCorpusIndex& slot, const std::string& folder, const char* prefix, std::int32_t width) : slot(slot) {
        slot.FileName = CreateTemporaryFile(folder, prefix);
        // The destructor does not run for an object whose constructor throws, so the file just
        // created has to be deleted here.
        try {
            index = TIndexedStream::CreateIndex(slot.FileName, width);
        } catch (...) {
            std::remove(slot.FileName.c_str());
            slot.FileName.clear();
            throw;
        }
        index->Temporary = true;
    }
    ~TIndexUnderway() {
        if (kept) return;
        // The stream is let go before its file is removed, and the slot's name is cleared last
        // because the removal needs it.
        index.reset();
        slot.Index.reset();
        std::remove(slot.FileName.c_str());
        slot.FileName.clear();
    }
    TIndexUnderway(const TIndexUnderway&) = delete;
    TIndexUnderway& operator=(const TIndexUnderway&) = delete;

    TIndexedStream& Index() { return *index; }
    void Keep() {
        // Hands the stream over to the entry and disarms the destructor. Index() must not be
        // called after this, as index is then null.
        slot.Index = std::move(index);
        kept = true;
    }

private:
    TCorpusIndex& slot;
    std::unique_ptr<TIndexedStream> index;
    bool kept = false;
};

// The occurrences of the tracked tags in one block, written as the block's records.
class TTrackedTagCollector {
public:
    TTrackedTagCollector(const TTrackedTags& tags, const ConcordConfig& config)
        : tags(tags), occurrences(tags.size()), last(tags.size(), -1) {
        for (const TWatchedTag& tag : tags) {
            // COCOA tags get a text too, although it is not searched for, so that the same t
            // indexes tags, texts, occurrences and last.
            texts.emplace_back(tag.Start);
            anyCocoa = anyCocoa || tag.Cocoa;
        }
        tagStart = config.TagStart;
        tagStop = StopSet(config.TagStop);
        delimiters = config.WordDelimiterSet();
    }

    void Block(const unsigned char* buffer, std::size_t length, std::size_t newStart, std::size_t kept,
               std::int64_t bufferStart, bool atEnd, TIndexedStream& index) {
        // The lists hold one block's occurrences, while last and pendingDistance carry over to the
        // next block. Blocks must therefore come in file order.
        for (auto& list : occurrences) list.clear();
        for (std::size_t t = 0; t < tags.size(); ++t) {
            if (tags[t].Cocoa) continue;
            FindOccurrences(texts[t], buffer, length, newStart, bufferStart,
                            [&](std::int64_t offset) { occurrences[t].push_back(offset); });
        }
        if (anyCocoa) ScanCocoa(buffer, length, newStart, kept, bufferStart, atEnd);
        WriteRecords(index);
    }

private:
    void ScanCocoa(const unsigned char* buffer, std::size_t length, std::size_t newStart, std::size_t kept,
                   std::int64_t bufferStart, bool atEnd) {
        std::size_t at = newStart;
        // Resumes at a reference the previous block left open. If it began 10 bytes before the end
        // and 512 bytes were kept, it now lies at 512 - 10 = 502.
        if (pendingDistance > 0) at = kept >= pendingDistance ? kept - pendingDistance : 0;
        pendingDistance = 0;
        for (; at < length; ++at) {
            if (buffer[at] != tagStart) continue;
            std::size_t stop = at + 1;
            while (stop < length && stop - at <= Overlap && !tagStop.test(buffer[stop])) ++stop;
            if (stop >= length) {
                // Unfinished at the end of the buffer: look at it again with the next block.
                if (length - at < Overlap + 1 && !atEnd) {
                    // The distance is measured from the end because the tail moves to the front of
                    // the buffer. It is at most 512, so the opening character is still there next
                    // time, and nothing from it on has been recorded yet, so nothing is recorded
                    // twice.
                    pendingDistance = length - at;
                    return;
                }
                continue;
            }
            // A tag character with no closing one within 512 bytes is taken as plain text.
            if (stop - at > Overlap) continue;
            std::size_t codeEnd = at + 1;
            while (codeEnd < stop && !delimiters.test(buffer[codeEnd])) ++codeEnd;
            // The code is what stands between the opening character and the first word delimiter
            // or the closing character: with a space as a delimiter, "<A Kent>" has the code "A".
            // It must equal the tag's Start exactly, case included.
            const std::string code(reinterpret_cast<const char*>(buffer + at + 1), codeEnd - at - 1);
            for (std::size_t t = 0; t < tags.size(); ++t)
                if (tags[t].Cocoa && tags[t].Start == code) occurrences[t].push_back(bufferStart + static_cast<std::int64_t>(at));
        }
    }

    // Puts the j-th occurrence of each tag into the j-th record and repeats a tag's latest offset
    // once its list runs out. Offsets 100 and 300 for one tag and 50 for another give the records
    // (100, 50) and (300, 50). Each column thus never decreases, with -1 until the tag first
    // occurs, but the offsets within a record need not belong together, so a lookup has to search
    // each column by itself.
    void WriteRecords(TIndexedStream& index) {
        std::size_t records = 0;
        for (const auto& list : occurrences) records = std::max(records, list.size());
        std::vector<std::int64_t> record(tags.size());
        for (std::size_t j = 0; j < records; ++j) {
            for (std::size_t t = 0; t < tags.size(); ++t) {
                if (j < occurrences[t].size()) last[t] = occurrences[t][j];
                record[t] = last[t];
            }
            index.AppendRecord(record);
        }
    }

    const TTrackedTags& tags;
    std::vector<TSearchText> texts;
    std::vector<std::vector<std::int64_t>> occurrences;
    std::vector<std::int64_t> last;
    bool anyCocoa = false;
    unsigned char tagStart = '<';
    TCharSet tagStop, delimiters;
    std::size_t pendingDistance = 0;
};

void AppendLineBreaks(const unsigned char* buffer, std::size_t length, std::size_t newStart, std::int64_t bufferStart,
                      TIndexedStream& index) {
    // If the new part holds a CR, only CRs count, which makes one break of CR LF. Otherwise LFs
    // count, except one right after a CR: when a pair is split between blocks, the CR is the last
    // kept byte and was already counted.
    const bool anyCr = std::find(buffer + newStart, buffer + length, '\r') != buffer + length;
    for (std::size_t at = newStart; at < length; ++at) {
        const bool lineBreak = anyCr ? buffer[at] == '\r' : buffer[at] == '\n' && (at == 0 || buffer[at - 1] != '\r');
        if (lineBreak) index.AppendOffset(bufferStart + static_cast<std::int64_t>(at));
    }
}

// The shown text of a value: line breaks as one space each, other control characters dropped.
std::string CleanValue(const std::string& raw) {
    std::string text;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(raw[i]);
        if (c == '\r' || c == '\n') {
            // Takes the second half of a CR LF or LF CR pair along with the first. Two equal
            // characters are two breaks, so an empty line between them shows as two spaces.
            if (i + 1 < raw.size() && (raw[i + 1] == '\r' || raw[i + 1] == '\n') && raw[i + 1] != raw[i]) ++i;
            text += ' ';
        } else if (c >= 32 && c != 127) {
            text += static_cast<char>(c);
        }
    }
    return text;
}

// Both 0 and the -1 of an unknown number are shown as "N/A".
std::string ShownNumber(std::int32_t value) { return value > 0 ? std::to_string(value) : std::string("N/A"); }

}  // namespace

std::int32_t CollectTagInfo(const TTagEnvironment& environment, CorpusEntry& entry, bool needLines, bool needPages, bool needTags,
                            std::int32_t wordCount, bool withCancelAll) {
    if (environment.SkipRemaining || environment.Registry.IndexOf(entry.Name) < 0) return entry.WordCount;
    const ConcordConfig& config = environment.Config;
    const bool countWords = wordCount == 0;
    // Without tracked tags the index would have no columns, so none is made.
    needTags = needTags && !environment.TrackedTags.empty();
    if (!countWords && !needLines && !needPages && !needTags) return wordCount;

    const std::string& folder = environment.Folders.TempFolder;
    std::unique_ptr<TIndexUnderway> pages, lines, tags;
    if (needPages) pages = std::make_unique<TIndexUnderway>(entry.PageIndex, folder, PageIndexPrefix, 1);
    if (needLines) lines = std::make_unique<TIndexUnderway>(entry.LineIndex, folder, LineIndexPrefix, 1);
    if (needTags)
        tags = std::make_unique<TIndexUnderway>(entry.TrackedTagIndex, folder, TrackedTagIndexPrefix,
                                                static_cast<std::int32_t>(environment.TrackedTags.size()));
    // Record 0 stands for the start of the file in both indexes, so the breaks and delimiters
    // found later are records 1, 2 and so on, and a record's number plus 1 is the line or page
    // number.
    if (pages) pages->Index().AppendOffset(0);
    if (lines) lines->Index().AppendOffset(0);

    TSynchroStream& stream = *entry.Stream;
    const std::int32_t size = stream.GetSize();
    std::unique_ptr<TProgressForm> dialog = environment.Ui.Progress->CreateProgressDialog(withCancelAll);
    dialog->SetCaption("Collecting tag information");
    dialog->SetProgressLabel(entry.Name);
    dialog->SetRange(0, size);
    dialog->Show();
    // Hides the dialog on every way out, exceptions included. It is declared after dialog and so
    // is destroyed while the dialog still exists.
    struct THide {
        TProgressForm& form;
        ~THide() { form.Hide(); }
    } hide{*dialog};

    TWordCounter words(config, environment.SkipTags);
    const TSearchText pageText(config.PageSeparator);
    std::unique_ptr<TTrackedTagCollector> tracked;
    if (tags) tracked = std::make_unique<TTrackedTagCollector>(environment.TrackedTags, config);

    std::vector<unsigned char> buffer(BlockSize);
    std::size_t length = 0, newStart = 0, kept = 0;
    std::int64_t bufferStart = 0, wordPosition = 0;
    std::int32_t readPosition = 0;
    bool first = true;
    for (;;) {
        if (!first) {
            // Moves the tail to the front and advances bufferStart by what was dropped, so that
            // bufferStart plus a buffer index stays the file offset. After a full block of 65536
            // bytes, bufferStart grows by 65024 and the new bytes go in from index 512.
            kept = std::min(Overlap, length);
            std::memmove(buffer.data(), buffer.data() + length - kept, kept);
            bufferStart += static_cast<std::int64_t>(length - kept);
            newStart = kept;
        }
        first = false;
        // Nothing else in the loop changes readPosition, so it relies on ReadAt moving it past the
        // bytes read.
        const std::int32_t got =
            stream.ReadAt(buffer.data() + newStart, static_cast<std::int32_t>(BlockSize - newStart), readPosition);
        length = newStart + static_cast<std::size_t>(std::max(got, 0));
        // The work below is done for the last block even if nothing was read, so that the word
        // counter reaches the bytes it held back. An unknown size leaves an empty read as the only
        // sign of the end.
        const bool atEnd = got <= 0 || (size != UnknownSize && readPosition >= size);

        // Events are processed before CancelRequest is asked, so that a click made during the last
        // block counts at once.
        dialog->ProcessEvents();
        dialog->SetPosition(static_cast<int>(std::min<std::int64_t>(bufferStart, size)));
        const int cancel = dialog->CancelRequest();
        if (cancel != 0) {
            // Without a "Cancel All" button a plain "Cancel" ends the whole batch as well.
            // SkipRemaining is a reference, so it can be set through the const environment.
            if (cancel == 2 || !withCancelAll) environment.SkipRemaining = true;
            return entry.WordCount;  // the indexes underway are deleted on the way out
        }

        const unsigned char* data = buffer.data();
        if (countWords) {
            // wordPosition is a file offset, not a buffer index, and may lag behind the new part.
            // Lag() is at most Overlap, so the bytes still to be examined are in the kept tail
            // when the next block comes.
            const std::int64_t limit = bufferStart + static_cast<std::int64_t>(length) -
                                       (atEnd ? 0 : static_cast<std::int64_t>(words.Lag()));
            for (; wordPosition < limit; ++wordPosition)
                words.Examine(data, length, static_cast<std::size_t>(wordPosition - bufferStart));
        }
        if (lines) AppendLineBreaks(data, length, newStart, bufferStart, lines->Index());
        if (pages)
            FindOccurrences(pageText, data, length, newStart, bufferStart,
                            [&](std::int64_t offset) { pages->Index().AppendOffset(offset); });
        if (tracked) tracked->Block(data, length, newStart, kept, bufferStart, atEnd, tags->Index());
        if (atEnd) break;
    }

    // Reached only when the whole file has been read, so the entry does not receive a partial
    // index.
    if (pages) pages->Keep();
    if (lines) lines->Keep();
    if (tags) tags->Keep();
    // The count is capped at the largest 32-bit value. A file without words keeps 0, which also
    // means "not counted", so it is counted again next time.
    if (countWords) entry.WordCount = static_cast<std::int32_t>(std::min<std::int64_t>(words.Count, 2147483647));
    return entry.WordCount;
}

void CollectTagInformation(const TTagEnvironment& environment) {
    CorpusRegistry& registry = environment.Registry;
    // Cleared first, as a "Cancel All" from an earlier batch would make each CollectTagInfo call
    // return at once.
    environment.SkipRemaining = false;
    {
        bool& busy = environment.Busy.CollectingTagInfo;
        busy = true;
        struct TClear {
            bool& flag;
            ~TClear() { flag = false; }
        } clear{busy};
        for (int i = 0; i < registry.Count(); ++i) {
            CorpusEntry& entry = registry.Entry(i);
            try {
                // A cancelled entry gets its old count back, as CollectTagInfo then returns
                // entry.WordCount. The loop goes on, but SkipRemaining turns the remaining calls
                // into no-ops.
                entry.WordCount = CollectTagInfo(environment, entry, !entry.LineIndex.Present(), !entry.PageIndex.Present(),
                                                 !entry.TrackedTagIndex.Present(), entry.WordCount, false);
            } catch (const EAbort&) {
                break;
            } catch (const std::exception& error) {
                environment.Ui.Messages->ShowError(error.what());
                break;
            }
        }
    }
    // Runs after the block above has cleared the busy flag, also after a cancel or an error,
    // because the entries finished before it have new counts.
    registry.RecomputeWordTotal();
    environment.Ui.Observers->Notify(&IProgramObserver::CorpusSizeChanged);
}

THitLocation LookupHitInfo(const TTagEnvironment& environment, std::int32_t fileIndex, std::int64_t position) {
    THitLocation location;
    CorpusRegistry& registry = environment.Registry;
    // Filled before the file index is checked, so that even an unknown file yields one value per
    // tracked tag.
    if (!environment.TrackedTags.empty()) location.TagValues.assign(environment.TrackedTags.size(), UnknownTagValue);
    if (fileIndex < 0 || fileIndex >= registry.Count()) return location;
    CorpusEntry& entry = registry.Entry(fileIndex);
    TIndexedStream* lines = entry.LineIndex.Present() ? entry.LineIndex.Index.get() : nullptr;
    TIndexedStream* pages = entry.PageIndex.Present() ? entry.PageIndex.Index.get() : nullptr;
    TIndexedStream* tags = entry.TrackedTagIndex.Present() ? entry.TrackedTagIndex.Index.get() : nullptr;

    if (lines) location.LineNumber = lines->FindRecord(position) + 1;
    if (pages && !environment.Config.PageSeparator.empty()) {
        const std::int32_t page = pages->FindRecord(position);
        location.PageNumber = page + 1;
        if (page >= 0 && lines) {
            const std::int32_t pageStart = pages->ReadValue(page);
            location.PageLine = lines->FindRecord(position) + 1 - lines->FindRecord(pageStart);
        }
    }
    if (tags) {
        // The smaller of the two counts keeps t inside both the index and the tag list should they
        // differ.
        const std::int32_t columns = std::min<std::int32_t>(tags->Width, static_cast<std::int32_t>(location.TagValues.size()));
        for (std::int32_t t = 0; t < columns; ++t) {
            const std::int32_t record = tags->FindRecordInColumn(position, t);
            if (record < 0) continue;
            const std::int32_t offset = tags->ReadValue(record, t);
            // An offset of -1 means that the tag has not occurred yet at that record, so the value
            // stays unknown.
            if (offset >= 0)
                location.TagValues[static_cast<std::size_t>(t)] =
                    TrackedTagValueAt(environment.TrackedTags[static_cast<std::size_t>(t)], *entry.Stream, offset,
                                      environment.Config.TagStop);
        }
    }
    return location;
}

std::string TrackedTagValueAt(const TWatchedTag& tag, TSynchroStream& stream, std::int32_t offset,
                              unsigned char tagStop) {
    char bytes[MaxTagValueBytes];
    // ReadAt takes the position as a variable, so it gets a copy of offset.
    std::int32_t position = offset;
    const std::int32_t got = std::max(stream.ReadAt(bytes, static_cast<std::int32_t>(sizeof bytes), position), 0);
    const std::string text(bytes, static_cast<std::size_t>(got));
    std::size_t end = text.size();
    if (tag.Cocoa) {
        const TCharSet stops = StopSet(tagStop);
        // Starts at 1 to pass over the opening character, and the closing one is kept in the
        // value.
        for (std::size_t i = 1; i < text.size(); ++i)
            if (stops.test(static_cast<unsigned char>(text[i]))) {
                end = i + 1;
                break;
            }
    } else if (!tag.Stop.empty()) {
        // The stop text is looked for after the start text, so that a stop text that is part of the
        // start text does not end the value at once.
        const std::size_t from = std::min(text.size(), tag.Start.size());
        std::vector<std::string> variants;
        if (tag.Stop.back() == '#') {
            const std::string stem = tag.Stop.substr(0, tag.Stop.size() - 1);
            for (char blank : {' ', '\r', '\n'}) variants.push_back(stem + blank);
        } else {
            variants.push_back(tag.Stop);
        }
        for (const std::string& variant : variants) {
            // For "<speaker>Kent</speaker>" the search starts at 9, finds "</speaker>" at 13 and
            // sets end to 23, so the value includes both tags. If no stop text lies within the
            // bytes read, all of them are the value.
            std::size_t found = text.find(variant, from);
            if (found != std::string::npos) {
                end = found + variant.size();
                break;
            }
        }
    }
    return CleanValue(text.substr(0, end));
}

std::string HitInfoText(const TTagEnvironment& environment, std::int32_t fileIndex, std::int64_t position) {
    const THitLocation location = LookupHitInfo(environment, fileIndex, position);
    const ConcordConfig& config = environment.Config;
    std::string text;
    if (config.ShowPages) text = "Page " + ShownNumber(location.PageNumber);
    if (config.ShowLines) {
        if (!config.ShowPages)
            text = "Line " + ShownNumber(location.LineNumber);
        else if (config.RelativeLines)
            text += ", Line " + ShownNumber(location.PageLine);
        else
            text = "Line " + ShownNumber(location.LineNumber) + ", " + text;
    }
    for (const std::string& value : location.TagValues) {
        if (value == UnknownTagValue) continue;
        if (!text.empty()) text += ", ";
        text += value;
    }
    return text;
}

void DiscardTagIndexes(const TTagEnvironment& environment, bool pages, bool trackedTags) {
    environment.Registry.DiscardIndexes(pages, trackedTags);
}

void InstallTagInformation(const TTagEnvironment& environment) {
    // The hooks capture environment by value, which copies its references and not what they refer
    // to. The caller's struct may go away afterwards, but the program state behind it must outlive
    // the hooks.
    TCorpusHooks& hooks = environment.Registry.Hooks;
    hooks.OpenIndex = [](const std::string& fileName) -> std::shared_ptr<TIndexedStream> {
        return TIndexedStream::OpenIndex(fileName);
    };
    hooks.TrackedTagsDefined = [environment] { return !environment.TrackedTags.empty(); };
    hooks.ClearSkipRemaining = [environment] { environment.SkipRemaining = false; };
    hooks.CollectTagInfo = [environment](CorpusEntry& entry, bool needLines, bool needPages, bool needTags,
                                         std::int32_t wordCount, bool withCancelAll) {
        return CollectTagInfo(environment, entry, needLines, needPages, needTags, wordCount, withCancelAll);
    };
    environment.HitInfoLookup = [environment](std::int32_t fileIndex, std::int32_t offset) {
        return LookupHitInfo(environment, fileIndex, offset);
    };
}
