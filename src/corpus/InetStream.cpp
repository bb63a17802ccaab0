/*
 * Downloads a document over HTTP, HTTPS or FTP into a temporary file that can be read while it
 * grows. Start connects and sends the request on the caller's thread, then starts a worker that
 * polls watchedSocket and hands Receive to steps when bytes arrive. Receive fills buffer, and
 * ProcessInput handles it by currentState: 0 idle, 1 connected, 2 reading the reply header, 3
 * reading the document. AppendDocument stores the bytes, and FinishDownload brings the state back
 * to 0 however the download ends. Loops that wait for progress call RunPending so that the steps
 * get done.
 */
#include "corpus/InetStream.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "base/ProductInfo.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/UrlForDisplay.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long the worker waits for its socket before it looks at the stop and end flags again.
constexpr int WorkerPollMs = 20;
constexpr int ListenBacklog = 50;

// Strips spaces and control characters at both ends; a text of nothing else becomes empty. The
// cast to unsigned matters where char is signed: bytes from 0x80 up would otherwise be negative
// and count as blanks.
std::string Trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(begin, end - begin);
}

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const std::size_t n = std::strlen(prefix);
    return text.size() >= n && ::strncasecmp(text.c_str(), prefix, n) == 0;
}

// The limit on digits lets callers convert without overflow: nine digits fit a 32-bit int.
bool AllDigits(const std::string& text, std::size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return false;
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A byte count from a header or reply: digits only, below UnknownSize; -1 otherwise.
std::int64_t ParseCount(const std::string& text) {
    // Ten digits fit stoll easily. Values from UnknownSize up are refused because that number
    // marks a length that is not known.
    if (!AllDigits(text, 10)) return -1;
    std::int64_t value = std::stoll(text);
    return value < UnknownSize ? value : -1;
}

// Puts value in place of each "%s" and copies the rest as it is, other percent signs included. The
// inserted text is not scanned again, so a "%s" within a URL does no harm.
std::string Fill(const char* format, const std::string& value) {
    std::string out;
    for (const char* p = format; *p; ++p) {
        if (p[0] == '%' && p[1] == 's') {
            out += value;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

std::string NotHttpText() { return "Connection established but this is not a HTTP server."; }

// mkstemp creates the file and fills in its name. The descriptor is closed but the file stays,
// since the stream constructor opens it again by name.
std::string MakeTempFile(const std::string& folder) {
    std::string pattern = folder + "ISTXXXXXX";
    int fd = ::mkstemp(pattern.data());
    if (fd < 0) throw EFileError(OpenFileErrorText(folder + "IST"));
    ::close(fd);
    return pattern;
}

}  // namespace

// The base class opens the temporary file for reading and writing. The size stays UnknownSize
// until a reply header announces one or the download ends.
TInetSynchroStream::TInetSynchroStream(const std::string& fileName, const TCorpusContext& context, std::shared_ptr<TUrlSteps> steps)
    : TFileSynchroStream(fileName, OpenReadWrite), context(context), steps(std::move(steps)) {
    TempCopy = true;
    expectedSize = UnknownSize;
}

// Once the object exists, its destructor removes the temporary file, also when Start throws. The
// catch is needed for the one case in which the constructor fails and no destructor runs.
std::unique_ptr<TInetSynchroStream> TInetSynchroStream::Create(const std::string& url, const TCorpusContext& context,
                                                               std::shared_ptr<TUrlSteps> steps) {
    const std::string fileName = MakeTempFile(context.Folders.TempFolder.empty() ? "/tmp/" : context.Folders.TempFolder);
    std::unique_ptr<TInetSynchroStream> stream;
    try {
        stream.reset(new TInetSynchroStream(fileName, context, std::move(steps)));
    } catch (...) {
        ::unlink(fileName.c_str());
        throw;
    }
    stream->Start(url);
    return stream;
}

// Returns once the header has been received, or throws; the document itself may still be arriving
// then. Errors come out in a fixed order: a failure noted by a step, a stop by the user, no header
// in time, an empty document.
void TInetSynchroStream::Start(const std::string& newUrl) {
    url = newUrl;
    if (!ParseUrl(url, parts)) throw EInetError(Fill("Bad or incomplete URL: %s.", UrlForDisplay(url)));
    // Connects and sends the request right here, so watchedSocket is set before the worker first
    // looks at it.
    MakeRequest(reqConnect);
    StartWorker();
    const auto deadline = Clock::now() + ConnectionTimeLimit;
    // Receive runs through the steps run in this loop, and it is what sets the flags tested here.
    // The time limit starts after the connection was made, so connecting has a limit of its own.
    while (!(headerReceived || complete || failed) && Running() && !context.StopUrlLoading && Clock::now() < deadline) {
        context.Ui.Observers->Notify(&IProgramObserver::ProcessEvents);
        steps->RunPending(std::chrono::milliseconds(10));
    }
    if (failed) throw EInetError(errorText);
    if (context.StopUrlLoading) throw EAbort();
    if (!headerReceived) throw EInetError("Connection timeout.");
    // Catches an announced length of 0 as well as a download that already ended with nothing,
    // because FinishDownload copies received into expectedSize.
    if (expectedSize == 0) throw EInetError(Fill("\"%s\" is a document with zero length.", UrlForDisplay(url)));
    // A short document may have ended by now. It is then not counted as unfinished, and
    // FinishDownload takes back the count only when counted is set.
    if (Running()) {
        counted = true;
        ++context.UnfinishedUrlCount;
        context.Ui.Observers->Notify(&IProgramObserver::UrlLoadStarted, url, expectedSize);
    }
}

// The worker uses this object, so it is joined before anything else is taken down. The download is
// then ended, the steps forget the stream, and the file is removed last.
TInetSynchroStream::~TInetSynchroStream() {
    StopWorker();
    try {
        FinishDownload();
    } catch (...) {
    }
    steps->Forget(this);
    ::unlink(FileName.c_str());
}

// While the document is arriving this is the announced length, or UnknownSize when there is none;
// after FinishDownload it is the number of bytes received.
std::int32_t TInetSynchroStream::GetSize() { return expectedSize; }

// Waits up to two seconds for received to reach position and runs the steps that store the data
// meanwhile. False means that the bytes are not there yet; once the download is complete the
// answer is true even for a position beyond the end.
bool TInetSynchroStream::WaitForData(std::int32_t position) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(2000);
    while (!complete && received < position && Running() && Clock::now() < deadline) {
        context.Ui.Observers->Notify(&IProgramObserver::ProcessEvents);
        steps->RunPending(std::chrono::milliseconds(10));
    }
    return complete || received >= position;
}

// ---- state machine ---------------------------------------------------------------------------

void TInetSynchroStream::MakeRequest(TRequest request) {
    // The requests chain through nested calls: reqConnect runs Connect, which asks for reqSend,
    // which goes on to reqReadHeader. The state checks throw when a request comes out of order.
    switch (request) {
    case reqConnect:
        if (currentState != 0) throw EInetError("Already connected.");
        // Clears what an earlier hop left behind, since a redirect comes through here again with
        // the same object.
        ResetDownload();
        Connect();
        break;
    case reqSend:
        // The state moves to 2 after the send has returned, so a failed send does not leave the
        // stream waiting for a header.
        SendNextRequest();
        currentState = 2;
        MakeRequest(reqReadHeader);
        break;
    case reqReadHeader:
        if (currentState != 2) throw EInetError("Header not sent.");
        break;
    case reqReadData:
        if (currentState != 3) throw EInetError("Header not received.");
        // Releases the loop in Start, which waits for this flag.
        headerReceived = true;
        Status("");
        break;
    case reqDisconnect:
        if (currentState == 0) throw EInetError("Already disconnected.");
        FinishDownload();
        break;
    }
}

// Resets what belongs to one connection. The count in redirects is left alone, so the limit
// applies to a whole chain of redirects.
void TInetSynchroStream::ResetDownload() {
    expectedSize = UnknownSize;
    received = 0;
    fill = consumed = 0;
    buffer[0] = 0;
    skipLf = statusLineSeen = http11 = redirect = chunked = false;
    serverName.clear();
    date.clear();
    redirectUrl.clear();
    contentType.clear();
    lastModified.clear();
    statusCode = 0;
    statusText.clear();
    ftpStep = 0;
    restartSupported = complete = peerClosed = headerReceived = failed = false;
    errorText.clear();
    chunkState = chSize;
    chunkLine.clear();
    chunkLeft = 0;
}

// Polls in slices of 20 ms so that a stop is noticed and the program's events are handled during a
// long wait. False stands for both a stop and a timeout; callers look at StopUrlLoading again to
// tell them apart.
bool TInetSynchroStream::WaitForSocket(int fd, short events, Clock::time_point deadline) {
    for (;;) {
        if (context.StopUrlLoading) return false;
        pollfd p{fd, events, 0};
        int r = ::poll(&p, 1, 20);
        if (r > 0) return true;
        if (r < 0 && errno != EINTR) return true;  // the call that follows reports the error
        if (Clock::now() >= deadline) return false;
        context.Ui.Observers->Notify(&IProgramObserver::ProcessEvents);
    }
}

// Runs in three stages: find the IPv4 address, connect without blocking, and for HTTPS set up TLS.
// The descriptor becomes a member only after all of that, so each failure before then has to close
// it here.
void TInetSynchroStream::Connect() {
    Status(Fill("Resolving host: %s", parts.Host));
    in_addr address{};
    // An address written in dotted form is taken as it is; other names go to the resolver, and its
    // first IPv4 result is used.
    if (::inet_pton(AF_INET, parts.Host.c_str(), &address) != 1) {
        addrinfo hints{};
        hints.ai_family = AF_INET;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(parts.Host.c_str(), nullptr, &hints, &found) != 0 || !found)
            throw EInetError(Fill("Invalid or uknown host: %s", parts.Host));
        address = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    }
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) throw EInetError("Unable to create client socket.");
    Status(Fill("Contacting host: %s", parts.Host));
    sockaddr_in target{};
    target.sin_family = AF_INET;
    target.sin_addr = address;
    target.sin_port = htons(static_cast<std::uint16_t>(std::stoi(parts.Port)));
    int error = 0;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        error = errno;
        // A non-blocking connect normally reports that it is still in progress. The socket becomes
        // writable when the attempt has ended, whether it succeeded or not.
        if (error == EINPROGRESS || error == EINTR) {
            if (!WaitForSocket(fd, POLLOUT, Clock::now() + ConnectionTimeLimit)) {
                ::close(fd);
                if (context.StopUrlLoading) throw EAbort();
                error = ETIMEDOUT;
            } else {
                // SO_ERROR holds the outcome of the attempt: 0 when connected, otherwise the error
                // number for the message below.
                socklen_t length = sizeof error;
                if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
                if (error != 0) ::close(fd);
            }
        } else {
            ::close(fd);
        }
    }
    if (error != 0) {
        std::string text = "Unable to connect to: " + parts.Host + ".\r\nWinSock error: " + SocketErrorText(error) + ".";
        throw EInetError(text);
    }
    if (parts.Scheme == TUrlScheme::Https) {
        // CloseSockets does not know this descriptor yet, so a failed TLS setup must close it
        // before passing the error on.
        try {
            StartTls(fd);
        } catch (...) {
            ::close(fd);
            throw;
        }
    }
    Status(Fill("Host: %s contacted, waiting for reply", parts.Host));
    controlSocket = fd;
    currentState = 1;
    {
        // The worker reads watchedSocket under the same lock.
        TLockGuard guard(*this);
        watchedSocket = controlSocket;
    }
    MakeRequest(reqSend);
}

void TInetSynchroStream::StartTls(int fd) {
    const auto deadline = Clock::now() + ConnectionTimeLimit;
    // Handed to the TLS session for its waits. A stop by the user leaves as EAbort, while false
    // means that the time ran out.
    auto wait = [this, fd, deadline](short events) {
        if (WaitForSocket(fd, events, deadline)) return true;
        if (context.StopUrlLoading) throw EAbort();
        return false;
    };
    try {
        // One deadline covers the whole handshake, not each wait in it.
        tls = std::make_unique<TTlsSession>(fd, parts.Host, wait);
    } catch (const ETlsError& error) {
        throw EInetError(error.what());
    }
}

// TLS applies to the control socket alone; a different watched socket, such as the FTP data
// connection, is read with plain recv.
long TInetSynchroStream::ReadSocket(char* data, std::size_t size) {
    if (!tls || watchedSocket != controlSocket) return static_cast<long>(::recv(watchedSocket, data, size, 0));
    try {
        const long n = tls->Receive(data, size);
        // Makes a TLS session without data look like a plain non-blocking socket, so Receive needs
        // a single test for both.
        if (n < 0) errno = EAGAIN;
        return n;
    } catch (const ETlsError& error) {
        throw EInetError(error.what());
    }
}

// Sends the line with its line end completely or throws. The deadline is set once, so a peer that
// takes a few bytes at a time cannot stretch it.
void TInetSynchroStream::SendLine(const std::string& line) {
    const std::string data = line + "\r\n";
    // Without a control socket nothing is sent; this is how FeedOffline goes through the FTP
    // dialogue without a server.
    if (controlSocket < 0) return;
    const auto deadline = Clock::now() + ConnectionTimeLimit;
    if (tls) {
        try {
            tls->Send(data.data(), data.size(), [this, deadline](short events) {
                if (WaitForSocket(controlSocket, events, deadline)) return true;
                if (context.StopUrlLoading) throw EAbort();
                return false;
            });
        } catch (const ETlsError& error) {
            throw EInetError(error.what());
        }
        return;
    }
    std::size_t done = 0;
    while (done < data.size()) {
        // MSG_NOSIGNAL turns writing to a closed connection into an error return; otherwise
        // SIGPIPE could end the program.
        ssize_t n = ::send(controlSocket, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
            if (!WaitForSocket(controlSocket, POLLOUT, deadline)) {
                if (context.StopUrlLoading) throw EAbort();
                throw EInetError("Connection timeout.");
            }
        } else {
            throw EInetError("Unable to connect to: " + parts.Host + ".\r\nWinSock error: " + SocketErrorText(errno) + ".");
        }
    }
}

// HTTP sends its whole request in one go. FTP sends one command per call, and HandleFtpLine calls
// again after an accepted reply, so the two take turns until RETR.
void TInetSynchroStream::SendNextRequest() {
    if (parts.Scheme != TUrlScheme::Ftp) {
        std::string request = "GET " + RequestPath(parts.Path) + " HTTP/1.1\r\n";
        request += "Host: " + parts.Host + "\r\n";
        const std::string version = context.VersionText.empty() ? BuildVersionText() : context.VersionText;
        request += std::string("Agent: ") + ProductName + " " + version + "\r\n";
        request += "Accept: *.*, */*\r\n";
        if (!parts.User.empty()) request += "Authorization: Basic " + Base64Encode(parts.User + ":" + parts.Password) + "\r\n";
        // The request already ends in a line end and SendLine adds another, which makes the empty
        // line that closes an HTTP header.
        SendLine(request);
        return;
    }
    // ftpStep goes up before the reply is read, so the reply to the command sent in case n is
    // judged in HandleFtpLine under case n + 1.
    const int step = ftpStep++;
    switch (step) {
    // Nothing is sent at first, because an FTP server opens the dialogue with its greeting.
    case 0: break;
    case 1: SendLine("USER " + (parts.User.empty() ? std::string("anonymous") : parts.User)); break;
    case 2:
        if (!parts.User.empty() || !parts.Password.empty())
            SendLine("PASS " + parts.Password);
        else
            SendLine("PASS " + context.AnonymousFtpPassword);
        break;
    // Tests whether the server can restart a transfer; the reply sets restartSupported. The next
    // command puts the offset back to 0 so that the document comes from its start.
    case 3: SendLine("REST 100"); break;
    case 4: SendLine("REST 0"); break;
    // Binary mode, so that the server does not convert line ends.
    case 5: SendLine("TYPE I"); break;
    case 6: {
        const auto* a = reinterpret_cast<const unsigned char*>(&localAddress);
        char text[64];
        // PORT takes the address and the port as six byte values. Port 50000 is sent as 195,80,
        // since 195 * 256 + 80 = 50000. localAddress is in network byte order, so its bytes in
        // memory are already in the order needed.
        std::snprintf(text, sizeof text, "PORT %d,%d,%d,%d,%d,%d", a[0], a[1], a[2], a[3], dataPort >> 8, dataPort & 0xff);
        SendLine(text);
        break;
    }
    case 7: SendLine("RETR " + parts.Path); break;
    default: SendLine(""); break;
    }
}

// ---- worker ----------------------------------------------------------------------------------

void TInetSynchroStream::StartWorker() {
    // Both flags are set before the thread starts, because WorkerLoop tests terminated at once.
    terminated = false;
    workerDone = false;
    worker = std::thread([this] { WorkerLoop(); });
}

// The worker may be inside steps->Run at this moment, so its steps are cancelled before the join.
// terminated is set first, so the loop ends when it comes back.
void TInetSynchroStream::StopWorker() {
    terminated = true;
    steps->Cancel(this);
    if (worker.joinable()) worker.join();
}

// Waits for the socket and leaves the handling to steps. The loop ends on termination, a stop by
// the user, a bad descriptor, a step that was not run, or a watchedSocket of -1, which
// CloseSockets sets.
void TInetSynchroStream::WorkerLoop() {
    const std::function<void()> finish = [this] { FinishDownload(); };
    // Exceptions from Receive are caught within the step and kept in failed and errorText, from
    // which Start raises them again on its own thread.
    const std::function<void()> arrival = [this] {
        try {
            Receive();
        } catch (const std::exception& error) {
            failed = true;
            errorText = error.what();
            FinishDownload();
        }
    };
    while (!terminated) {
        int fd;
        {
            // Read afresh in each round, because an FTP transfer switches from the control to the
            // data connection and a redirect replaces the socket.
            TLockGuard guard(*this);
            fd = watchedSocket;
        }
        if (fd < 0) break;
        pollfd p{fd, POLLIN, 0};
        // The short timeout brings the loop back to the flags even when the server sends nothing.
        int r = ::poll(&p, 1, WorkerPollMs);
        if (terminated) break;
        if (context.StopUrlLoading) {
            steps->Run(this, finish);
            break;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 || (p.revents & POLLNVAL)) {
            steps->Run(this, finish);
            break;
        }
        if (r > 0 && !steps->Run(this, arrival)) break;
    }
    workerDone = true;
}

// ---- receiving -------------------------------------------------------------------------------

void TInetSynchroStream::Receive() {
    long n;
    for (;;) {
        // Tested in each round, as ProcessInput may have ended the download and closed the
        // sockets.
        if (currentState == 0 || watchedSocket < 0) return;
        // Moves an unfinished line to the front, so the whole rest of the buffer is free for new
        // bytes.
        std::memmove(buffer, buffer + consumed, static_cast<std::size_t>(fill - consumed));
        fill -= consumed;
        consumed = 0;
        const int space = BufferSize - fill;
        n = space > 0 ? ReadSocket(buffer + fill, static_cast<std::size_t>(space)) : 0;
        // Nothing to read at the moment is not an end; the worker polls again.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) return;
        if (n <= 0) break;
        fill += static_cast<int>(n);
        buffer[fill] = 0;
        ProcessInput();
        // A TLS record holds more than the buffer takes; what is left of it is already off the
        // socket, which will not signal it again.
        if (!(tls && watchedSocket == controlSocket && tls->Pending())) return;
    }
    // Reached when no more bytes can be read. A document without an announced length ends this
    // way, so in state 3 the close completes it.
    peerClosed = true;
    if (currentState == 3) {
        complete = true;
        context.Ui.Observers->Notify(&IProgramObserver::UrlLoadProgress, url, received);
    }
    if (currentState != 0) FinishDownload();
}

void TInetSynchroStream::ProcessInput() {
    // Two separate tests, not an else: the end of the header and the first bytes of the document
    // often come in the same read, and the second test then handles the rest at once.
    if (currentState == 2) ProcessHeaderInput();
    if (currentState == 3) ProcessDocumentInput();
}

// Takes complete lines out of buffer and leaves a partial one for the next read. A line ends at
// its CR; the LF behind it is skipped here, or through skipLf when it has not arrived yet.
void TInetSynchroStream::ProcessHeaderInput() {
    const bool ftp = parts.Scheme == TUrlScheme::Ftp;
    while (currentState == 2) {
        if (ftp) {
            while (consumed < fill && (buffer[consumed] == '\r' || buffer[consumed] == '\n')) ++consumed;
        } else if (skipLf && consumed < fill) {
            if (buffer[consumed] == '\n') ++consumed;
            skipLf = false;
        }
        const char* start = buffer + consumed;
        const char* cr = static_cast<const char*>(std::memchr(start, '\r', static_cast<std::size_t>(fill - consumed)));
        if (!cr) {
            // A full buffer without a line end would wait for room that never comes.
            if (consumed == 0 && fill == BufferSize) {
                // The message is raised when one line fills the whole buffer; if text before it
                // has been consumed, the next read first makes room.
                const std::string line(buffer, static_cast<std::size_t>(fill));
                if (ftp) throw EInetError(Fill("Bad server response: \"%s\".", line));
                HttpError("Header line too long.");
            }
            return;
        }
        const std::string line(start, static_cast<std::size_t>(cr - start));
        consumed = static_cast<int>(cr - buffer) + 1;
        if (ftp) {
            while (consumed < fill && (buffer[consumed] == '\r' || buffer[consumed] == '\n')) ++consumed;
            // May answer the server with the next command, and after the reply to RETR it moves
            // the state to 3.
            HandleLine(line);
            if (currentState == 3) {
                // What is left came over the control connection; the document comes on the data one.
                skipLf = false;
                consumed = fill;
                return;
            }
            continue;
        }
        // When the CR is the last byte received, the LF may be the first byte of the next read,
        // and skipLf remembers to drop it there.
        if (consumed < fill && buffer[consumed] == '\n')
            ++consumed;
        else if (consumed == fill)
            skipLf = true;
        // An empty line closes the HTTP header; other lines are fields or the status line.
        if (!line.empty()) {
            HandleLine(line);
            continue;
        }
        HandleEndOfHeader();
        return;
    }
}

// Follows a redirect with a new connection, or moves on to the document. The decision waits for
// the end of the header because the Location field may stand anywhere in it.
void TInetSynchroStream::HandleEndOfHeader() {
    if (redirect) {
        if (redirectUrl.empty()) HttpError("Redirection required but redirect URL was not specified.");
        // Counted before the new connection is made, so a chain may follow exactly RedirectLimit
        // redirects before it is refused; servers that point at each other would otherwise go on
        // forever.
        if (++redirects > RedirectLimit) HttpError("Too many redirects.");
        const std::string target = redirectUrl;
        // Offline there is nothing to connect to, so the target is just recorded in url and the
        // reception ends.
        if (offline) {
            url = target;
            complete = true;
            MakeRequest(reqDisconnect);
            return;
        }
        // The old connection must be closed first: reqConnect refuses a state other than 0.
        MakeRequest(reqDisconnect);
        TUrlParts next;
        if (!ParseUrl(target, next)) throw EInetError(Fill("Bad or incomplete URL: %s.", UrlForDisplay(target)));
        url = target;
        parts = next;
        const int keptRedirects = redirects;
        MakeRequest(reqConnect);
        redirects = keptRedirects;
        return;
    }
    // The chunks mark the end themselves. A Content-Length sent along with them would cut the
    // document off, and clearing it here works whichever field came first.
    if (chunked) expectedSize = UnknownSize;
    // Set before the request, since reqReadData refuses other states.
    currentState = 3;
    MakeRequest(reqReadData);
}

// Runs right after the header even when no document bytes are left in the buffer, so a document
// with an announced length of 0 completes without waiting for data.
void TInetSynchroStream::ProcessDocumentInput() {
    if (skipLf && consumed < fill) {
        if (buffer[consumed] == '\n') ++consumed;
        skipLf = false;
    }
    const char* data = buffer + consumed;
    const int count = fill - consumed;
    consumed = fill;
    if (chunked)
        DecodeChunked(data, count);
    else
        AppendDocument(data, count);
    // Three things can end the document: the announced length is reached, the peer has closed, or
    // the last chunk and its trailer have been read.
    complete = (expectedSize != UnknownSize && received >= expectedSize) || peerClosed || chunkState == chDone;
    context.Ui.Observers->Notify(&IProgramObserver::UrlLoadProgress, url, received);
    if (complete) MakeRequest(reqDisconnect);
}

// Adds bytes to the end of the temporary file and counts them in received. Plain and chunked
// documents both come through here.
void TInetSynchroStream::AppendDocument(const char* data, std::int32_t count) {
    if (count <= 0) return;
    // Bytes beyond an announced length are not part of the document.
    if (expectedSize != UnknownSize) count = std::min<std::int32_t>(count, std::max<std::int32_t>(0, expectedSize - received));
    if (count <= 0) return;
    // Added in 64 bits so that the sum cannot wrap. received has to stay below UnknownSize,
    // because FinishDownload turns it into expectedSize.
    if (std::int64_t(received) + count >= UnknownSize) throw EInetError("Unable to write to file: " + FileName + ".");
    // Seek and Write belong together: without the lock, another user of the stream could move the
    // file position between them. received goes up after the write, so it does not promise bytes
    // that are not in the file.
    TLockGuard guard(*this);
    if (Seek(0, 2) < 0 || Write(data, count) != count) throw EInetError("Unable to write to file: " + FileName + ".");
    received += count;
}

// Removes the chunk framing; the state is kept in members, so a chunk or a size line may be split
// between calls. For "5", "hello", "0" and an empty line: the size line sets chunkLeft to 5, the
// five bytes are stored, the line end behind them is checked, 0 leads to the trailer, and the
// empty line ends in chDone.
void TInetSynchroStream::DecodeChunked(const char* data, std::int32_t count) {
    constexpr std::size_t LineLimit = BufferSize;
    std::int32_t i = 0;
    while (i < count && chunkState != chDone) {
        if (chunkState == chData) {
            // Takes what the chunk still needs or what has arrived, whichever is less. chunkLeft
            // is above 0 in this state, so the loop moves forward.
            const std::int32_t take = static_cast<std::int32_t>(std::min<std::int64_t>(chunkLeft, count - i));
            AppendDocument(data + i, take);
            i += take;
            chunkLeft -= take;
            if (chunkLeft == 0) chunkState = chDataEnd;
            continue;
        }
        const char c = data[i++];
        if (c != '\n') {
            // Collects a line over as many calls as it needs; the limit keeps a line that does not
            // end from growing without bound.
            chunkLine += c;
            if (chunkLine.size() > LineLimit) HttpError("Bad chunked encoding.");
            continue;
        }
        std::string line = chunkLine;
        chunkLine.clear();
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (chunkState == chDataEnd) {
            // The bytes of a chunk must be followed directly by a line end; other text there means
            // that the sizes do not fit the data.
            if (!line.empty()) HttpError("Bad chunked encoding.");
            chunkState = chSize;
        } else if (chunkState == chTrailer) {
            if (line.empty()) chunkState = chDone;
        } else {
            // Drops a chunk extension: "1a;name=x" leaves "1a", which is 26 bytes. Without a
            // semicolon the whole line is taken.
            const std::size_t extension = line.find(';');
            const std::string digits = Trim(line.substr(0, extension));
            if (digits.empty() || digits.size() > 8 || digits.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                HttpError("Bad chunked encoding.");
            // At most eight hexadecimal digits get here, so the largest value is 4294967295, which
            // fits the 64-bit chunkLeft. Size 0 marks the last chunk, and trailer lines follow it.
            chunkLeft = std::stoll(digits, nullptr, 16);
            chunkState = chunkLeft == 0 ? chTrailer : chData;
        }
    }
}

// ---- reply lines -----------------------------------------------------------------------------

void TInetSynchroStream::HttpError(const std::string& text) { throw EInetError(Fill("HTTP error: \"%s\"", text)); }

void TInetSynchroStream::HandleLine(const std::string& line) {
    if (parts.Scheme == TUrlScheme::Ftp)
        HandleFtpLine(line);
    else
        HandleHttpLine(line);
}

// The first line is checked as the status line; later ones are compared with the known fields, and
// a field not listed here is ignored.
void TInetSynchroStream::HandleHttpLine(const std::string& line) {
    if (!statusLineSeen) {
        statusLineSeen = true;
        if (line.find("HTTP") == std::string::npos) throw EInetError(NotHttpText());
        const std::size_t space = line.find(' ');
        if (line.rfind("HTTP/", 0) == 0) {
            const std::string version = line.substr(5, space == std::string::npos ? std::string::npos : space - 5);
            const std::size_t dot = version.find('.');
            if (dot == std::string::npos) throw EInetError(NotHttpText());
            const std::string major = version.substr(0, dot), minor = version.substr(dot + 1);
            if (!AllDigits(major, 9) || !AllDigits(minor, 9)) throw EInetError(NotHttpText());
            http11 = std::stol(major) > 1 || std::stol(minor) == 1;
        }
        if (space == std::string::npos) throw EInetError(NotHttpText());
        // In "HTTP/1.1 404 Not Found" the first space is at 8, so the code starts at 9 and the
        // text at 13. When the server sends no text, a standard phrase for the code is used.
        const std::string code = line.substr(space + 1, 3);
        if (code.size() != 3 || !AllDigits(code, 3)) throw EInetError(NotHttpText());
        statusCode = std::stoi(code);
        statusText = space + 5 < line.size() ? Trim(line.substr(space + 5)) : std::string();
        if (statusText.empty()) statusText = HttpReasonPhrase(statusCode);
        // Codes from 400 up end the download with an error. Those from 300 to 399 are treated as
        // redirects, for which HandleEndOfHeader requires a Location.
        if (statusCode > 399) throw EInetError("HTTP error " + std::to_string(statusCode) + ": \"" + statusText + "\"");
        if (statusCode >= 300) redirect = true;
        return;
    }
    auto value = [&](const char* name) { return Trim(line.substr(std::strlen(name))); };
    if (StartsWithNoCase(line, "Server: ")) {
        serverName = value("Server: ");
    } else if (StartsWithNoCase(line, "Date: ")) {
        date = value("Date: ");
    } else if (StartsWithNoCase(line, "Accept-Ranges: ")) {
        restartSupported = value("Accept-Ranges: ").find("bytes") != std::string::npos;
    } else if (StartsWithNoCase(line, "Content-Encoding: ")) {
        // There is no decoder here, and the file would otherwise receive compressed bytes as if
        // they were the document.
        HttpError(Fill("Unsupported encoding: %s.", value("Content-Encoding: ")));
    } else if (StartsWithNoCase(line, "Transfer-Encoding: ")) {
        const std::string coding = value("Transfer-Encoding: ");
        if (::strcasecmp(coding.c_str(), "chunked") != 0) HttpError(Fill("Unsupported encoding: %s.", coding));
        chunked = true;
    } else if (StartsWithNoCase(line, "Location: ")) {
        redirectUrl = value("Location: ");
    } else if (StartsWithNoCase(line, "Content-Length: ")) {
        const std::int64_t length = ParseCount(value("Content-Length: "));
        // A length that ParseCount refuses leaves expectedSize as it was, and the document then
        // ends by another sign, such as the close.
        if (length >= 0) expectedSize = static_cast<std::int32_t>(length);
    } else if (StartsWithNoCase(line, "Content-Range: ")) {
        const std::string range = value("Content-Range: ");
        const std::size_t slash = range.find('/');
        if (slash != std::string::npos) {
            // The total stands after the slash: "bytes 0-99/1234" gives 1234. An unknown total,
            // written as "*", is not a number and is ignored.
            const std::int64_t length = ParseCount(Trim(range.substr(slash + 1)));
            if (length >= 0) expectedSize = static_cast<std::int32_t>(length);
        }
    } else if (StartsWithNoCase(line, "Content-Type: ")) {
        contentType = value("Content-Type: ");
    } else if (StartsWithNoCase(line, "Last-Modified: ")) {
        lastModified = value("Last-Modified: ");
    }
}

// Judges one reply by the command it answers and sends the next command, until the reply to RETR
// starts the transfer. An unexpected code ends the dialogue with an error.
void TInetSynchroStream::HandleFtpLine(const std::string& line) {
    if (!line.empty() && line[0] == '-') return;
    if (line.size() < 3 || !AllDigits(line.substr(0, 3), 3)) throw EInetError(Fill("Bad server response: \"%s\".", line));
    const int code = std::stoi(line.substr(0, 3));
    const std::string text = Trim(line.substr(3));
    // A hyphen after the code, as in "230-Welcome", marks a reply of several lines; the dialogue
    // waits for the line that has none.
    if (!text.empty() && text[0] == '-') return;
    statusCode = code;
    statusText = text;
    bool accepted = false;
    // ftpStep is one ahead of the command sent: 1 is the greeting, 2 answers USER, 3 PASS, 4 and 5
    // the two REST, 6 TYPE, 7 PORT and 8 RETR.
    switch (ftpStep) {
    case 1: accepted = code == 120 || code == 220; break;
    case 2: accepted = code == 230 || code == 331; break;
    case 3: accepted = code == 230; break;
    case 4:
        // A server without restart support may refuse this; that is noted and does not stop the
        // download. Code 350 means that it is supported.
        accepted = true;
        restartSupported = code == 350;
        break;
    case 5: accepted = true; break;
    case 6: accepted = code == 200; break;
    case 7: accepted = code == 200; break;
    // 125: the server had opened the data connection already and starts at once.
    case 8: accepted = code == 150 || code == 125; break;
    default: break;
    }
    if (!accepted) {
        if (code <= 0) throw EInetError(Fill("FTP error: \"%s\"", text.empty() ? FtpReplyText(code) : text));
        throw EInetError("FTP error " + std::to_string(code) + ": \"" + (text.empty() ? FtpReplyText(code) : text) + "\"");
    }
    // The socket must be listening before PORT is sent, because that command carries its port and
    // the local address.
    if (ftpStep == 6) OpenDataSocket();
    if (ftpStep != 8) {
        SendNextRequest();
        return;
    }
    // Many servers name the size in this reply: "(12345 bytes)" gives 12345. Without a number
    // after the bracket the length stays unknown and the close of the data connection ends the
    // document.
    const std::size_t open = text.find('(');
    if (open != std::string::npos) {
        std::size_t end = open + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        const std::int64_t size = ParseCount(text.substr(open + 1, end - open - 1));
        if (size >= 0) expectedSize = static_cast<std::int32_t>(size);
    }
    // Waits for the server's connection before state 3 is set, so that the document is read from
    // the data socket.
    AcceptDataConnection();
    ftpStep = 9;
    currentState = 3;
    MakeRequest(reqReadData);
}

// Opens the listening socket to which the server connects for the transfer. Without a control
// connection, as in offline reception, it does nothing.
void TInetSynchroStream::OpenDataSocket() {
    if (controlSocket < 0) return;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) throw EInetError("Unable to create FTP data socket.");
    sockaddr_in any{};
    any.sin_family = AF_INET;
    any.sin_addr.s_addr = htonl(INADDR_ANY);
    // Port 0 lets the system choose a free port, which getsockname reads back below.
    any.sin_port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&any), sizeof any) != 0) {
        ::close(fd);
        throw EInetError("Unable to bind FTP data socket.");
    }
    if (::listen(fd, ListenBacklog) != 0) {
        ::close(fd);
        throw EInetError("FTP data socket is unable to listen.");
    }
    sockaddr_in bound{}, local{};
    socklen_t length = sizeof bound;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length);
    length = sizeof local;
    ::getsockname(controlSocket, reinterpret_cast<sockaddr*>(&local), &length);
    dataPort = ntohs(bound.sin_port);
    // The address is taken from the control connection, since the listening socket is bound to all
    // interfaces and has no single address to announce.
    localAddress = local.sin_addr.s_addr;
    // Stored last, after the failures that close fd here; from now on CloseSockets closes it.
    dataSocket = fd;
}

// Replaces the listening socket with the accepted connection and makes the worker watch that one.
// One deadline covers the whole wait, including connections that are turned away.
void TInetSynchroStream::AcceptDataConnection() {
    if (controlSocket < 0) return;
    sockaddr_in server{};
    socklen_t length = sizeof server;
    ::getpeername(controlSocket, reinterpret_cast<sockaddr*>(&server), &length);
    const auto deadline = Clock::now() + ConnectionTimeLimit;
    for (;;) {
        if (dataSocket < 0 || !WaitForSocket(dataSocket, POLLIN, deadline)) {
            if (context.StopUrlLoading) throw EAbort();
            throw EInetError("No response from FTP server to our data connection.");
        }
        sockaddr_in peer{};
        length = sizeof peer;
        int fd = ::accept4(dataSocket, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            // The waiting connection may be gone again by the time of the accept; these errors
            // mean to go on waiting, others end the download.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) continue;
            throw EInetError("No response from FTP server to our data connection.");
        }
        // Only the server we logged in to may deliver the document.
        if (peer.sin_addr.s_addr != server.sin_addr.s_addr) {
            ::close(fd);
            continue;
        }
        ::close(dataSocket);
        // Both members change under the lock, so the worker does not read watchedSocket halfway
        // through the switch.
        TLockGuard guard(*this);
        dataSocket = fd;
        watchedSocket = fd;
        return;
    }
}

void TInetSynchroStream::CloseSockets() {
    TLockGuard guard(*this);
    // The TLS session works on the control socket, so it is taken down while that descriptor is
    // still open.
    tls.reset();
    if (controlSocket >= 0) ::close(controlSocket);
    if (dataSocket >= 0) ::close(dataSocket);
    controlSocket = dataSocket = watchedSocket = -1;
}

// The common end of a download, whether complete, failed or stopped. It may be called again
// without effect, which the destructor and the error paths rely on.
void TInetSynchroStream::FinishDownload() {
    if (currentState == 0) return;
    // Set before the observers are told, so that a call made from within a notification returns at
    // once.
    currentState = 0;
    // From here on the size is what really arrived, so readers do not expect bytes that were
    // announced but not received.
    expectedSize = received.load();
    CloseSockets();
    context.Ui.Observers->Notify(&IProgramObserver::CorpusSizeChanged);
    Status("");
    // Balances the increment in Start exactly once; downloads that ended before Start counted them
    // are skipped.
    if (counted) {
        counted = false;
        --context.UnfinishedUrlCount;
        context.Ui.Observers->Notify(&IProgramObserver::UrlLoadEnded, url);
    }
}

void TInetSynchroStream::Status(const std::string& text) { context.Ui.Observers->Notify(&IProgramObserver::ShowStatusText, text); }

// Runs given bytes through the same parsing as a real download, in pieces of pieceSize, and
// returns the document. No worker and no socket are used. A failure is reported through error,
// together with the part of the document stored before it.
std::string TInetSynchroStream::FeedOffline(const TCorpusContext& context, const std::string& url, const std::string& input,
                                            std::size_t pieceSize, std::string& error) {
    error.clear();
    const std::string fileName = MakeTempFile(context.Folders.TempFolder.empty() ? "/tmp/" : context.Folders.TempFolder);
    std::unique_ptr<TInetSynchroStream> stream;
    try {
        stream.reset(new TInetSynchroStream(fileName, context, std::make_shared<TUrlSteps>()));
    } catch (...) {
        ::unlink(fileName.c_str());
        throw;
    }
    TInetSynchroStream& s = *stream;
    s.offline = true;
    s.url = url;
    if (!ParseUrl(url, s.parts)) {
        error = Fill("Bad or incomplete URL: %s.", UrlForDisplay(url));
        return "";
    }
    // Starts as if the request had been sent. For FTP, step 1 means that the first line is judged
    // as the server's greeting.
    s.currentState = 2;
    s.ftpStep = s.parts.Scheme == TUrlScheme::Ftp ? 1 : 0;
    // A piece of 0 bytes would tell ReceiveBytes that the peer has closed.
    if (pieceSize == 0) pieceSize = 1;
    try {
        std::size_t at = 0;
        while (at < input.size() && s.currentState != 0) {
            std::size_t n = std::min(pieceSize, input.size() - at);
            s.ReceiveBytes(input.data() + at, n);
            at += n;
        }
        // The input is used up but the download has not ended by itself, so the close of the
        // connection is played as well.
        if (s.currentState != 0) s.ReceiveBytes(nullptr, 0);
    } catch (const std::exception& e) {
        error = e.what();
        s.FinishDownload();
    }
    std::string document(static_cast<std::size_t>(s.received.load()), '\0');
    std::int32_t position = 0;
    if (!document.empty()) s.ReadAt(document.data(), static_cast<std::int32_t>(document.size()), position);
    return document;
}

// Offline reception: what Receive does with bytes taken from data instead of the socket; a count
// of 0 is the peer closing. Pieces larger than the free room arrive over several calls.
void TInetSynchroStream::ReceiveBytes(const char* data, std::size_t count) {
    // The body runs at least once, so that a count of 0 gets through to the branch for the closed
    // peer.
    do {
        std::memmove(buffer, buffer + consumed, static_cast<std::size_t>(fill - consumed));
        fill -= consumed;
        consumed = 0;
        const std::size_t n = std::min<std::size_t>(count, static_cast<std::size_t>(BufferSize - fill));
        if (n == 0) {
            peerClosed = true;
            if (currentState == 3) complete = true;
            if (currentState != 0) FinishDownload();
            return;
        }
        std::memcpy(buffer + fill, data, n);
        fill += static_cast<int>(n);
        buffer[fill] = 0;
        data += n;
        count -= n;
        ProcessInput();
    } while (count > 0 && currentState != 0);
}

// ---- the registry's hooks --------------------------------------------------------------------

void InstallUrlHooks(CorpusRegistry& registry, const TCorpusContext& context, std::shared_ptr<TUrlSteps> steps, bool untilEnd) {
    // The closure keeps its own copies of context and steps, so it can be called after this
    // function has returned.
    registry.Hooks.OpenUrlStream = [context, steps, untilEnd](std::string& url) -> std::unique_ptr<TSynchroStream> {
        auto stream = TInetSynchroStream::Create(url, context, steps);
        if (untilEnd) stream->RunToEnd();
        // Tells the caller the address the document finally came from, which differs from the one
        // asked for after a redirect.
        url = stream->Url();
        return stream;
    };
    registry.Hooks.IsDownloadStream = [](const TSynchroStream& stream) {
        return dynamic_cast<const TInetSynchroStream*>(&stream) != nullptr;
    };
}

// Runs the steps until the download has ended. The limit applies to the silence between arrivals,
// not to the whole transfer, so a long download may go on as long as data keeps coming.
void TInetSynchroStream::RunToEnd() {
    auto lastArrival = Clock::now();
    while (Running()) {
        if (steps->RunPending(std::chrono::milliseconds(100)) > 0) {
            lastArrival = Clock::now();
        } else if (Clock::now() - lastArrival > ConnectionTimeLimit) {
            // Closes the sockets and sets watchedSocket to -1, on which the worker leaves its
            // loop.
            FinishDownload();
        }
    }
}
