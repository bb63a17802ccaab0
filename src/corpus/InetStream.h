// TInetSynchroStream: a corpus text on an HTTP or FTP server. It is a file stream over a temporary
// file ("IST" in the temporary folder, mode 0600) that its download fills while the rest of the
// program already reads from it. The client speaks a small HTTP/1.1 (GET, Basic authorization,
// redirects, chunked bodies), the same over TLS for https:// (a verified certificate, see
// TlsSession.h) and active-mode FTP (login, binary type, PORT, RETR).
//
// Threads: one worker per running download only waits until its socket is readable and hands each
// arrival, as a step, to the thread that owns the stream (through TUrlSteps), which receives,
// parses, appends to the file and reports to the main window. The file is appended to under the
// stream's lock, so positioned reads on other threads see a consistent, growing file. Everything
// but the worker's wait belongs to the owner thread. The password of a URL is used for the login
// only; every text shown goes through UrlForDisplay.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "base/Errors.h"
#include "corpus/CorpusContext.h"
#include "corpus/SynchroStream.h"
#include "corpus/TlsSession.h"
#include "corpus/UrlParts.h"
#include "corpus/UrlSteps.h"

class CorpusRegistry;

// Every download error; what() is the message shown.
class EInetError : public EKwixelError {
public:
    using EKwixelError::EKwixelError;
};

class TInetSynchroStream : public TFileSynchroStream {
public:
    // Starts the download of url and returns once the HTTP header or the FTP transfer has
    // arrived. Raises EInetError, or EAbort when the user stopped URL loading meanwhile.
    static std::unique_ptr<TInetSynchroStream> Create(const std::string& url, const TCorpusContext& context,
                                                      std::shared_ptr<TUrlSteps> steps);
    ~TInetSynchroStream() override;

    std::int32_t GetSize() override;
    // Processes events and handed steps for at most 2000 ms until the download is complete or
    // position bytes have arrived.
    bool WaitForData(std::int32_t position) override;

    // The URL as given, or the target of the last redirect.
    const std::string& Url() const { return url; }
    bool Running() const { return currentState != 0; }
    bool Complete() const { return complete; }
    std::int32_t Received() const { return received; }
    std::int32_t ExpectedSize() const { return expectedSize; }
    bool RestartSupported() const { return restartSupported; }
    // Runs this download's handed steps until it has ended (see InstallUrlHooks).
    void RunToEnd();

    // How long Create waits for the header, and connect and the FTP data accept wait.
    static constexpr std::chrono::milliseconds ConnectionTimeLimit{59999};
    static constexpr int RedirectLimit = 10;

    // Runs the reply handling of url's scheme over input as if it arrived in pieces of at most
    // pieceSize bytes and the server then closed, with no connection behind it (nothing is sent,
    // a redirect is not followed). Returns the document bytes; error gets the download's error
    // text, empty when there was none. For tests and the fuzz target.
    static std::string FeedOffline(const TCorpusContext& context, const std::string& url, const std::string& input,
                                   std::size_t pieceSize, std::string& error);

private:
    TInetSynchroStream(const std::string& fileName, const TCorpusContext& context, std::shared_ptr<TUrlSteps> steps);
    void Start(const std::string& newUrl);
    void ReceiveBytes(const char* data, std::size_t count);

    enum TRequest {
        reqConnect,
        reqSend,
        reqReadHeader,
        reqReadData,
        reqDisconnect
    };
    void MakeRequest(TRequest request);
    void ResetDownload();
    void Connect();
    void SendNextRequest();
    void SendLine(const std::string& line);
    void Receive();
    // recv on the watched socket, through the TLS session when there is one: the byte count, 0
    // when the peer closed, -1 (errno set) on an error or when nothing can be read now.
    long ReadSocket(char* data, std::size_t size);
    void StartTls(int fd);
    void ProcessInput();
    void ProcessHeaderInput();
    void ProcessDocumentInput();
    void HandleLine(const std::string& line);
    void HandleHttpLine(const std::string& line);
    void HandleFtpLine(const std::string& line);
    void HandleEndOfHeader();
    void AppendDocument(const char* data, std::int32_t count);
    void DecodeChunked(const char* data, std::int32_t count);
    void OpenDataSocket();
    void AcceptDataConnection();
    void FinishDownload();
    void CloseSockets();
    void WorkerLoop();
    void StartWorker();
    void StopWorker();
    // Waits until fd is ready for events, processing events meanwhile; false after the limit.
    bool WaitForSocket(int fd, short events, std::chrono::steady_clock::time_point deadline);
    void Status(const std::string& text);
    [[noreturn]] void HttpError(const std::string& text);

    TCorpusContext context;
    std::shared_ptr<TUrlSteps> steps;
    std::thread worker;
    std::atomic<bool> terminated{false};
    std::atomic<bool> workerDone{true};

    std::string url;
    TUrlParts parts;
    int controlSocket = -1;
    std::unique_ptr<TTlsSession> tls;  // over controlSocket, for https
    int dataSocket = -1;
    int watchedSocket = -1;          // read by the worker under the stream's lock
    std::uint32_t localAddress = 0;  // network order
    std::uint16_t dataPort = 0;
    int currentState = 0;  // 0 not connected, 1 connected, 2 request sent, 3 receiving
    int redirects = 0;

    static constexpr int BufferSize = 1024;
    char buffer[BufferSize + 1] = {};
    int fill = 0;
    int consumed = 0;
    bool skipLf = false;

    bool statusLineSeen = false;
    bool http11 = false;
    bool redirect = false;
    bool chunked = false;
    std::string serverName, date, redirectUrl, contentType, lastModified;
    int statusCode = 0;
    std::string statusText;
    int ftpStep = 0;
    bool restartSupported = false;
    std::atomic<std::int32_t> expectedSize{0};  // read by readers on any thread
    std::atomic<std::int32_t> received{0};
    bool offline = false;
    bool complete = false;
    bool peerClosed = false;
    bool headerReceived = false;
    bool failed = false;
    std::string errorText;
    bool counted = false;

    // Chunked bodies: the size line being read, the bytes left of the current chunk, and where
    // the decoder stands.
    enum TChunkState {
        chSize,
        chData,
        chDataEnd,
        chTrailer,
        chDone
    };
    TChunkState chunkState = chSize;
    std::string chunkLine;
    std::int64_t chunkLeft = 0;
};

// The registry's hooks for URL texts: downloads through TInetSynchroStream with the given steps.
// With untilEnd (kwixel-cli), opening a URL also runs its steps until the download has ended, so
// that the text is complete before it is counted and searched; a download that receives nothing
// for ConnectionTimeLimit is ended there and keeps what arrived.
void InstallUrlHooks(CorpusRegistry& registry, const TCorpusContext& context, std::shared_ptr<TUrlSteps> steps, bool untilEnd);
