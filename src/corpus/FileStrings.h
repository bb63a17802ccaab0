// TFileStrings: a corpus text as a read-only list of its lines, usable at once. A background
// thread (TCountThread) finds the line starts and keeps them as 32-bit little-endian offsets in a
// temporary file ("FST" prefix, mode 0600, in the temporary folder; deleted with the list); the
// newest up to 4096 offsets wait in memory until a chunk is full. While counting runs the number
// of lines grows and the lines found so far can be read. The text of a line is built on demand
// through the owner's reader, optionally without markup tags, part-of-speech tags or words.
//
// Line breaks: an LF (with a CR right before it in the same 64 KB read block), or a lone CR when
// no LF follows it in the rest of that block; a CR that ends a block and an LF that begins the
// next one are one break. Every text but the empty one has a line after its last break.
//
// Threading: the counting thread reads the stream through ReadAt only, and raises OnLineAdded
// after every line start and OnCompleted once at the end, on its own thread, so the receivers
// must be safe to run there; both are fixed when the list is made. GetCount and Completed may be
// called from any thread; Get, the suppress flags and destruction belong to the owner's thread.
// Destroying the list while counting runs stops the thread promptly (it checks after every block
// and every wait for data), raises no more events and removes the offset file. Lock order: the
// list's lock, then the stream's (inside ReadAt).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "corpus/BufStream.h"
#include "corpus/SynchroStream.h"

class TFileStrings;

// The counting thread of one list: a 64 KB read block and the pending line starts not yet
// written to the offset file.
class TCountThread {
public:
    static constexpr std::int32_t BlockSize = 65536;
    static constexpr std::int32_t PendingSize = 4096;
    // How long a wait for more data of a growing stream lasts before it polls again.
    static constexpr int PollMilliseconds = 50;
    // The name the thread carries in the system's thread list.
    static constexpr const char* ThreadName = "kwx-line-index";

    explicit TCountThread(TFileStrings& owner);
    ~TCountThread();  // asks the thread to stop and waits for it
    TCountThread(const TCountThread&) = delete;
    TCountThread& operator=(const TCountThread&) = delete;

    // Lets go of the owner (no more events, no more fields of it touched after the current step),
    // asks the thread to stop and waits until it has ended.
    void Stop();

private:
    friend class TFileStrings;
    void Execute();
    void Count();
    void RecordLineStart(std::int32_t offset);
    void FlushPending();
    bool StopRequested() const { return stopRequest.load(std::memory_order_acquire); }

    TFileStrings* Owner;
    unsigned char Block[BlockSize + 1];
    std::int32_t Pending[PendingSize];
    std::int32_t PendingCount = 0;
    std::atomic<bool> stopRequest{false};
    std::mutex waitLock;
    std::condition_variable wake;
    std::thread worker;
};

class TFileStrings {
public:
    using TNotifyEvent = std::function<void(TFileStrings& list)>;

    // Creates the offset file in tempFolder (with its final "/") and starts counting below normal
    // priority. A file that cannot be created raises EFileError and nothing is left behind.
    TFileStrings(TSynchroStream& stream, TBufStream& reader, TNotifyEvent onLineAdded,
                 TNotifyEvent onCompleted, const std::string& tempFolder);
    ~TFileStrings();
    TFileStrings(const TFileStrings&) = delete;
    TFileStrings& operator=(const TFileStrings&) = delete;

    // The lines found so far.
    std::int32_t GetCount() const { return LineCount.load(std::memory_order_acquire); }
    // The text of line index (0 <= index < GetCount()); other numbers raise
    // "List index out of bounds (%d)". While counting runs, the last line found reads as empty.
    std::string Get(std::int32_t index);
    // The line that holds the byte at offset, or -1 while that line's start is not known yet
    // (or the offset lies outside the text).
    std::int32_t LineOfOffset(std::int32_t offset);
    // The offset where line index (0 <= index < GetCount()) begins.
    std::int32_t StartOfLine(std::int32_t index);
    // True once the whole text is indexed.
    bool Completed() const { return completed.load(std::memory_order_acquire); }

    // The list is read-only: these raise their errors.
    [[noreturn]] void Clear();
    [[noreturn]] void Delete(std::int32_t index);
    [[noreturn]] void Insert(std::int32_t index, const std::string& text);

    const std::string& OffsetFileName() const { return LineOffsetFileName; }

    bool SuppressTags = false;
    bool SuppressPartOfSpeech = false;
    bool SuppressWords = false;

private:
    friend class TCountThread;
    // The start offset of line index; caller holds the lock and index < GetCount().
    std::int32_t LineStart(std::int32_t index);
    std::string BuildText(std::int32_t start, std::int32_t end);
    void CloseOffsetFile();

    TSynchroStream& Stream;
    std::int32_t ReadPos = 0;
    std::int32_t TextSize = 0;  // the end of the last line; guarded by the lock
    TBufStream& Reader;
    int LineOffsetFile = -1;
    std::string LineOffsetFileName;
    std::atomic<std::int32_t> LineCount{0};
    std::int32_t WrittenCount = 0;  // offsets in the file; guarded by the lock
    std::mutex lock;
    std::atomic<bool> completed{false};
    TNotifyEvent OnLineAdded;
    TNotifyEvent OnCompleted;
    TCountThread* Thread = nullptr;  // owned; stopped and freed by the destructor
};
