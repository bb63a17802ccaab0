/*
 * Indexes the line starts of a text on a background thread and builds single lines from that index
 * on demand. The thread scans blocks, collects starts in Pending and flushes full batches to the
 * offset file; LineStart looks in the file or in Pending, depending on WrittenCount. LineCount is
 * raised only after a start is stored, so an index below GetCount can be looked up. The list's
 * lock guards the move from Pending to the file, and completed is set last, when the count and
 * TextSize are final.
 */
#include "corpus/FileStrings.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "base/Errors.h"

namespace {

// The byte order is fixed by shifts, whatever the machine: 300 (0x12C) is stored as 2C 01 00 00.
// Going through an unsigned value keeps the shifts well defined.
void StoreLittleEndian(std::int32_t value, unsigned char* bytes) {
    auto v = static_cast<std::uint32_t>(value);
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<unsigned char>(v >> (8 * k));
}

std::int32_t LoadLittleEndian(const unsigned char* bytes) {
    std::uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | bytes[k];
    return static_cast<std::int32_t>(v);
}

// Writes all of bytes at offset; false when the system refuses.
bool WriteAllAt(int fd, const unsigned char* bytes, std::size_t count, off_t offset) {
    while (count > 0) {
        ssize_t done = ::pwrite(fd, bytes, count, offset);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += done;
        count -= static_cast<std::size_t>(done);
        offset += done;
    }
    return true;
}

// Reaching the end of the file before count bytes is a failure here, since a partial offset would
// be useless.
bool ReadAllAt(int fd, unsigned char* bytes, std::size_t count, off_t offset) {
    while (count > 0) {
        ssize_t done = ::pread(fd, bytes, count, offset);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        bytes += done;
        count -= static_cast<std::size_t>(done);
        offset += done;
    }
    return true;
}

// One step below the process's normal priority, for the calling thread only.
void LowerThreadPriority() {
    auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    // getpriority can return -1 as a genuine value, so only errno, cleared beforehand, tells an
    // error apart.
    errno = 0;
    int nice = ::getpriority(PRIO_PROCESS, tid);
    if (errno == 0) ::setpriority(PRIO_PROCESS, tid, nice + 1);
}

}  // namespace

// ---- TCountThread ----

TCountThread::TCountThread(TFileStrings& owner) : Owner(&owner) {
    // Started in the body, when the other members are initialised, because Execute uses them at
    // once.
    worker = std::thread([this] { Execute(); });
}

TCountThread::~TCountThread() { Stop(); }

void TCountThread::Stop() {
    {
        // Setting the flag under waitLock keeps the wake-up from falling between the waiter's
        // check of the flag and its sleep, which would cost a full poll interval.
        std::lock_guard<std::mutex> guard(waitLock);
        stopRequest.store(true, std::memory_order_release);
    }
    wake.notify_all();
    if (worker.joinable()) worker.join();
}

void TCountThread::Execute() {
    ::pthread_setname_np(::pthread_self(), ThreadName);
    LowerThreadPriority();
    try {
        Count();
    } catch (const std::exception&) {
        // The offset file took no more offsets (a full disk): counting ends here, incomplete;
        // the lines found so far stay readable.
        return;
    }
    TFileStrings* owner = Owner;
    if (owner && !StopRequested()) {
        // Set before the event, so a receiver already sees Completed() as true. A stopped count
        // never gets here.
        owner->completed.store(true, std::memory_order_release);
        if (owner->OnCompleted) owner->OnCompleted(*owner);
    }
}

// Each start is recorded when the break ending its line is found, and the last one at the end of
// the text. For "ab\ncd", the LF at 2 records 0 and moves lineStart to 3; the end at 5 records 3.
// An empty text records nothing.
void TCountThread::Count() {
    TFileStrings& list = *Owner;
    std::int32_t lineStart = 0;
    std::int64_t scanned = 0;
    bool lastWasCr = false;  // the previous block ended with a CR that was counted as a break
    while (!StopRequested()) {
        std::int32_t n = 0;
        std::int32_t size = 0;
        bool readFailed = false;
        {
            // Held for the read and the size query only; RecordLineStart takes the same
            // non-recursive lock later.
            std::lock_guard<std::mutex> guard(list.lock);
            try {
                n = list.Stream.ReadAt(Block, BlockSize, list.ReadPos);
                size = list.Stream.GetSize();
            } catch (const std::exception&) {
                readFailed = true;  // a text that cannot be read any more is waited for
            }
        }
        if (n < 1) {
            // An empty read is the end only when everything up to the current size has been
            // scanned; otherwise the stream may still grow, and the loop waits and tries again.
            if (!readFailed && scanned == size) {
                // Must precede the lock below, because RecordLineStart may lock for a flush
                // itself.
                if (scanned != 0) RecordLineStart(lineStart);
                std::lock_guard<std::mutex> guard(list.lock);
                FlushPending();
                // A download whose size was not known when the list was made ends here.
                list.TextSize = static_cast<std::int32_t>(scanned);
                return;
            }
            std::unique_lock<std::mutex> waiting(waitLock);
            wake.wait_for(waiting, std::chrono::milliseconds(PollMilliseconds),
                          [this] { return StopRequested(); });
            continue;
        }
        Block[n] = 0;
        const unsigned char* begin = Block;
        const unsigned char* end = Block + n;
        const unsigned char* p = begin;
        auto offsetOf = [&](const unsigned char* q) {
            return static_cast<std::int32_t>(scanned + (q - begin));
        };
        // The line after that CR is not recorded yet, so moving its start is enough: with "a\r"
        // and "\nb" as blocks, lineStart goes from 2 to 3 and no empty line appears.
        if (lastWasCr && *p == '\n') {
            // The LF that completes the CR at the end of the previous block.
            ++p;
            lineStart = offsetOf(p);
        }
        lastWasCr = false;
        while (p < end) {
            // LF is sought first, so a CR counts as a break only when no LF remains in the block:
            // "a\rb\nc" gives the starts 0 and 4, not 2.
            auto lf = static_cast<const unsigned char*>(std::memchr(p, '\n', end - p));
            if (lf) {
                RecordLineStart(lineStart);
                p = lf + 1;
                lineStart = offsetOf(p);
                continue;
            }
            auto cr = static_cast<const unsigned char*>(std::memchr(p, '\r', end - p));
            if (!cr) break;
            RecordLineStart(lineStart);
            p = cr + 1;
            lineStart = offsetOf(p);
            if (p == end) lastWasCr = true;
        }
        scanned += n;
    }
}

void TCountThread::RecordLineStart(std::int32_t offset) {
    TFileStrings* owner = Owner;
    // Stored without the lock: readers reach this slot only after LineCount has been raised below.
    Pending[PendingCount++] = offset;
    if (PendingCount == PendingSize) {
        std::lock_guard<std::mutex> guard(owner->lock);
        FlushPending();
    }
    owner->LineCount.fetch_add(1, std::memory_order_release);
    // Raised with the lock released, so the receiver may call methods that take it.
    if (owner->OnLineAdded && !StopRequested()) owner->OnLineAdded(*owner);
}

// Caller holds the list's lock.
void TCountThread::FlushPending() {
    if (PendingCount == 0) return;
    TFileStrings& list = *Owner;
    unsigned char bytes[PendingSize * 4];
    for (std::int32_t k = 0; k < PendingCount; ++k) StoreLittleEndian(Pending[k], bytes + 4 * k);
    // WrittenCount gives the file position: with 4096 offsets written, the next batch starts at
    // byte 16384. The counters change only after a successful write, so a failed one leaves the
    // pending starts readable in memory.
    if (!WriteAllAt(list.LineOffsetFile, bytes, static_cast<std::size_t>(PendingCount) * 4,
                    static_cast<off_t>(list.WrittenCount) * 4))
        throw EFileError("Unable to write to file: " + list.LineOffsetFileName + ".");
    list.WrittenCount += PendingCount;
    PendingCount = 0;
}

// ---- TFileStrings ----

TFileStrings::TFileStrings(TSynchroStream& stream, TBufStream& reader, TNotifyEvent onLineAdded,
                           TNotifyEvent onCompleted, const std::string& tempFolder)
    : Stream(stream),
      TextSize(stream.GetSize()),
      Reader(reader),
      OnLineAdded(std::move(onLineAdded)),
      OnCompleted(std::move(onCompleted)) {
    std::string pattern = tempFolder + "FSTXXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw EFileError("Unable to create file: " + pattern + ". " + std::strerror(errno));
    ::fchmod(fd, S_IRUSR | S_IWUSR);
    LineOffsetFile = fd;
    LineOffsetFileName = pattern;
    try {
        Thread = new TCountThread(*this);
    } catch (...) {
        // The destructor does not run when the constructor throws, so the file is closed and
        // deleted here.
        CloseOffsetFile();
        throw;
    }
}

TFileStrings::~TFileStrings() {
    // The thread has to be joined before the offset file is closed, since it may still be writing
    // to it.
    delete Thread;  // stops a thread still counting
    Thread = nullptr;
    CloseOffsetFile();
}

void TFileStrings::CloseOffsetFile() {
    if (LineOffsetFile >= 0) ::close(LineOffsetFile);
    LineOffsetFile = -1;
    if (!LineOffsetFileName.empty()) ::unlink(LineOffsetFileName.c_str());
}

void TFileStrings::Clear() {
    throw EKwixelError("\"Clear\" method is invalid for TFileStrings.");
}

void TFileStrings::Delete(std::int32_t) {
    throw EKwixelError("\"Delete\" method is invalid for TFileStrings.");
}

void TFileStrings::Insert(std::int32_t, const std::string&) {
    throw EKwixelError("\"Insert\" method is invalid for TFileStrings.");
}

std::int32_t TFileStrings::LineStart(std::int32_t index) {
    // With 4096 offsets written, index 5000 is found in Pending[904]. The lock keeps a flush from
    // shifting this boundary between the test and the read.
    if (index < WrittenCount) {
        unsigned char bytes[4];
        if (!ReadAllAt(LineOffsetFile, bytes, 4, static_cast<off_t>(index) * 4))
            throw EFileError("Unable to read from file: " + LineOffsetFileName + ".");
        return LoadLittleEndian(bytes);
    }
    return Thread->Pending[index - WrittenCount];
}

std::int32_t TFileStrings::StartOfLine(std::int32_t index) {
    if (index < 0 || index >= GetCount())
        throw EKwixelError("List index out of bounds (" + std::to_string(index) + ")");
    std::lock_guard<std::mutex> guard(lock);
    return LineStart(index);
}

std::int32_t TFileStrings::LineOfOffset(std::int32_t offset) {
    // Completed is read before the count: if it is true, the count that follows is final. The
    // other way round, an old count could be paired with a finished text.
    bool complete = Completed();
    std::int32_t count = GetCount();
    if (offset < 0 || count == 0) return -1;
    std::lock_guard<std::mutex> guard(lock);
    // The last line that starts at or before offset; it holds offset when a later line starts
    // after it, or when the text is complete and offset lies within it.
    std::int32_t low = 0, high = count - 1;
    while (low < high) {
        std::int32_t middle = low + (high - low + 1) / 2;
        if (LineStart(middle) <= offset) low = middle;
        else high = middle - 1;
    }
    if (LineStart(low) > offset) return -1;
    if (low + 1 < count) return low;
    return complete && offset < TextSize ? low : -1;
}

std::string TFileStrings::Get(std::int32_t index) {
    // Read before the count, as in LineOfOffset; otherwise a line that merely was the newest could
    // be taken to run to the end of the text.
    bool complete = Completed();
    std::int32_t count = GetCount();
    if (index < 0 || index >= count)
        throw EKwixelError("List index out of bounds (" + std::to_string(index) + ")");
    std::lock_guard<std::mutex> guard(lock);
    std::int32_t start = LineStart(index);
    std::int32_t end;
    if (index + 1 < count)
        end = LineStart(index + 1);
    else
        end = complete ? TextSize : start;
    return BuildText(start, end);
}

std::string TFileStrings::BuildText(std::int32_t start, std::int32_t end) {
    std::string text;
    if (end <= start) return text;
    // Reading begins up to 512 bytes early so that the reader can pick up a tag opened before the
    // line; those characters are classified but not kept.
    std::int32_t from = start - 512 < 0 ? 0 : start - 512;
    Reader.SetRange(from, end);
    Reader.ResetTagState();
    bool filtered = SuppressTags || SuppressPartOfSpeech || SuppressWords;
    bool lastKeptSpace = false;
    text.reserve(static_cast<std::size_t>(end - start));
    for (std::int32_t position = from; position < end; ++position) {
        TCharClass charClass = ccDelimiter;
        unsigned char c = filtered ? Reader.ReadClassified(charClass) : Reader.ReadChar();
        if (c == 0) break;
        if (position < start || c == '\n' || c == '\r') continue;
        if (filtered) {
            if (SuppressTags && charClass == ccTag) continue;
            if (SuppressPartOfSpeech && charClass == ccWordTag) continue;
            // What remains is mostly tags, with the spaces between them merged: "<a> the big <b>"
            // becomes "<a> <b>". Dropped words leave lastKeptSpace alone, so the spaces around
            // them count as one run.
            if (SuppressWords) {
                if (charClass == ccWord || charClass == ccDelimiter || charClass == ccLineBreak)
                    continue;
                if (charClass == ccSpace) {
                    if (lastKeptSpace) continue;
                    lastKeptSpace = true;
                } else {
                    lastKeptSpace = false;
                }
            }
        }
        text.push_back(c == '\t' ? ' ' : static_cast<char>(c));
    }
    return text;
}
