// Downloads from real servers on 127.0.0.1: the test HTTP server with its crafted replies and an
// FTP server, each started by its test and stopped at its end.
#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/InetStream.h"
#include "support/CaseLabel.h"
#include "support/CliRun.h"
#include "support/FakeMessages.h"
#include "support/TestFolder.h"
#include "support/TestServer.h"

namespace {

// Puts TInetSynchroStream through whole downloads from scripted servers, through canned replies
// handed to FeedOffline without a server, and through the registry hooks behind LoadCorpusFiles.
// UrlDownloadTest gives each test a fresh program that works in one temporary folder, so the IST
// files found there show whether a download has cleaned up. Tables of cases hold a request with
// its expected text or message, and the parameterised tests compare both. Along the way the tests
// check UnfinishedUrlCount and the URLs the window saw start and end, which must agree again once
// a download is over, however it ended.
const std::string BrownPlain = std::string(KWIXEL_SOURCE_DIR) + "/data/brown/plain/";

// Adds the announced size of each download to what the base class already records about its start.
class TRecordingWindow : public TFakeMainWindow {
public:
    void UrlLoadStarted(const std::string& url, std::int32_t expected) override {
        TFakeMainWindow::UrlLoadStarted(url, expected);
        Expected.push_back(expected);
    }
    std::vector<std::int32_t> Expected;
};

class UrlDownloadTest : public ::testing::Test {
protected:
    // The same folder serves as all three program folders, so TemporaryFiles has a single place to
    // look in.
    UrlDownloadTest() : program(TProgramFolders{folder.Folder(), folder.Folder(), folder.Folder()}) {
        program.SetUserInterface(&messages, nullptr);
        program.AddObserver(&window);
    }
    // Runs before any member is destroyed, so the program lets go of messages while that object
    // still exists.
    ~UrlDownloadTest() override { program.SetUserInterface(nullptr, nullptr); }

    // Starts url and runs it to its end; the error text, empty when it succeeded.
    std::string Download(const std::string& url, std::unique_ptr<TInetSynchroStream>& stream) {
        try {
            // stream is set only when Create returns. If Create throws, the caller's pointer keeps
            // its earlier value, which is null in these tests.
            stream = TInetSynchroStream::Create(url, program, steps);
            // Create can return while the text is still arriving; this call carries the download
            // to its end.
            stream->RunToEnd();
        } catch (const EAbort&) {
            // Handled ahead of the general case, so an abort gives this fixed text and cannot be
            // mistaken for an error message.
            return "(abort)";
        } catch (const std::exception& error) {
            return error.what();
        }
        return "";
    }

    // Reads the whole stream from position 0. The buffer has the size the stream claims and is
    // then cut to the count ReadAt returns, so a short read shows up as a shorter text and not as
    // trailing zero bytes.
    static std::string Contents(TSynchroStream& stream) {
        std::string text(static_cast<std::size_t>(stream.GetSize()), '\0');
        std::int32_t position = 0;
        if (!text.empty()) text.resize(static_cast<std::size_t>(stream.ReadAt(text.data(), stream.GetSize(), position)));
        return text;
    }

    // Counts only names that start with IST, directly in the folder; other files there, such as a
    // server log, do not matter.
    int TemporaryFiles() const {
        int n = 0;
        for (auto& e : std::filesystem::directory_iterator(folder.Folder()))
            if (e.path().filename().string().rfind("IST", 0) == 0) ++n;
        return n;
    }

    // Comes first because program is built from its path. Members are destroyed in reverse order,
    // so program goes while the folder, the messages and the window it was given are all still
    // there.
    TTestFolder folder;
    TFakeMessages messages;
    TRecordingWindow window;
    Program program;
    // Create receives this same object, so a test can drive a running download itself by calling
    // RunPending on it.
    std::shared_ptr<TUrlSteps> steps = std::make_shared<TUrlSteps>();
};

struct HttpCase {
    const char* path;       // on the test server
    const char* user;       // "user:password@" or ""
    // A "%s" stands for the full URL of path, which is known only once the server has its port.
    const char* error;      // expected error; "" for a download that succeeds
    const char* finalPath;  // the stream's URL at the end (a redirect target), or "" for path
    // Failing cases carry 0; the test returns before reading it.
    int part;               // 1: the whole file arrives, 2: only the first half
};

// GoogleTest finds this function through the namespace of HttpCase, so the two must stay together.
// The login is part of the label because three cases share the path /auth/ca01.txt.
void PrintTo(const HttpCase& c, std::ostream* out) { *out << CaseLabel(std::string(c.user) + c.path); }

const std::string Text = "ca01.txt";

class HttpCases : public UrlDownloadTest, public ::testing::WithParamInterface<HttpCase> {};

TEST_P(HttpCases, EachReplyGivesItsTextOrItsMessage) {
    const HttpCase& c = GetParam();
    TTestServer server("http_cases.py", {BrownPlain});
    // The login belongs between the scheme and the host, so the URL is assembled here and not by
    // server.Url, which is given just a scheme and a path.
    const std::string url = "http://" + std::string(c.user) + "127.0.0.1:" + std::to_string(server.Port()) + c.path;
    std::unique_ptr<TInetSynchroStream> stream;
    std::string error = Download(url, stream);
    std::string expected = c.error;
    if (expected.find("%s") != std::string::npos)
        expected.replace(expected.find("%s"), 2, server.Url("http", c.path));
    // Has to stop the test on a mismatch: the lines below use stream whenever error is empty.
    ASSERT_EQ(error, expected);
    if (!error.empty()) {
        // Null means the error came out of Create itself. Had RunToEnd thrown it, Download would
        // already have set stream.
        EXPECT_EQ(stream, nullptr);
        EXPECT_EQ(TemporaryFiles(), 0) << "a failed download leaves no temporary file";
        EXPECT_EQ(program.UnfinishedUrlCount, 0);
        return;
    }
    const std::string local = ReadWholeFile(BrownPlain + Text);
    // A reply that brings only half the text still counts as a success, with the size reduced to
    // what came. The division rounds down, so 7 bytes would give 3, and the server's cut must do
    // the same.
    const std::string want = c.part == 1 ? local : local.substr(0, local.size() / 2);
    EXPECT_FALSE(stream->Running());
    EXPECT_EQ(stream->GetSize(), static_cast<std::int32_t>(want.size()));
    EXPECT_EQ(Contents(*stream), want);
    // Without a redirect the stream keeps the URL exactly as it was given, login included.
    EXPECT_EQ(stream->Url(), *c.finalPath ? server.Url("http", c.finalPath) : url);
    EXPECT_EQ(program.UnfinishedUrlCount, 0);
    EXPECT_EQ(window.UrlsStarted.size(), window.UrlsEnded.size());
    stream.reset();
    EXPECT_EQ(TemporaryFiles(), 0) << "the downloaded text goes with its stream";
}

// The /auth path comes with the right login, with none and with a wrong one; the last two must
// give the same 401 message.
INSTANTIATE_TEST_SUITE_P(
    Server, HttpCases,
    ::testing::Values(
        HttpCase{"/len/ca01.txt", "", "", "", 1},
        HttpCase{"/nolen/ca01.txt", "", "", "", 1},
        HttpCase{"/chunked/ca01.txt", "", "", "", 1},
        HttpCase{"/redirect/ca01.txt", "", "", "/len/ca01.txt", 1},
        HttpCase{"/auth/ca01.txt", "ann:secret@", "", "", 1},
        HttpCase{"/early/ca01.txt", "", "", "", 2},
        HttpCase{"/loop/a", "", "HTTP error: \"Too many redirects.\"", "", 0},
        HttpCase{"/noloc", "", "HTTP error: \"Redirection required but redirect URL was not specified.\"", "", 0},
        HttpCase{"/auth/ca01.txt", "", "HTTP error 401: \"Unauthorized\"", "", 0},
        HttpCase{"/auth/ca01.txt", "ann:wrong@", "HTTP error 401: \"Unauthorized\"", "", 0},
        HttpCase{"/missing", "", "HTTP error 404: \"Not Found\"", "", 0},
        HttpCase{"/gzip/ca01.txt", "", "HTTP error: \"Unsupported encoding: gzip.\"", "", 0},
        HttpCase{"/nothttp", "", "Connection established but this is not a HTTP server.", "", 0},
        HttpCase{"/longheader", "", "HTTP error: \"Header line too long.\"", "", 0},
        HttpCase{"/empty", "", "\"%s\" is a document with zero length.", "", 0}));

TEST_F(UrlDownloadTest, TheRequestCarriesTheEncodedPathTheAgentAndTheLogin) {
    TTestServer server("http_cases.py", {BrownPlain});
    std::unique_ptr<TInetSynchroStream> stream;
    ASSERT_EQ(Download("http://ann:pw@127.0.0.1:" + std::to_string(server.Port()) + "/echo/a b", stream), "");
    // This path answers with the request it received, so the downloaded text is the request head
    // to examine.
    const std::string head = Contents(*stream);
    EXPECT_EQ(head.rfind("GET /echo/a%20b HTTP/1.1\r\n", 0), 0u) << head;
    // The line break in front ties the match to the start of a header line, so a longer header
    // name ending in Host would not pass.
    EXPECT_NE(head.find("\r\nHost: 127.0.0.1\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nAgent: Kwixel Pro " + BuildVersionText() + "\r\n"), std::string::npos) << head;
    EXPECT_NE(head.find("\r\nAuthorization: Basic YW5uOnB3\r\n"), std::string::npos) << head;
    // The request needs the password, but what the user sees in the status line must not contain
    // it.
    for (const auto& text : window.StatusTexts) EXPECT_EQ(text.find("pw"), std::string::npos) << text;
}

TEST_F(UrlDownloadTest, BadUrlsAndRefusedConnectionsFailWithoutShowingThePassword) {
    std::unique_ptr<TInetSynchroStream> stream;
    // A line break inside the URL makes it a bad one. The message repeats the URL with the user
    // name but without ":pw".
    EXPECT_EQ(Download("http://ann:pw@127.0.0.1:1/a\r\nX: y", stream),
              "Bad or incomplete URL: http://ann@127.0.0.1:1/a\r\nX: y.");
    EXPECT_EQ(Download("gopher://ann:pw@h/a", stream), "Bad or incomplete URL: gopher://ann@h/a.");
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zeroed, so the port is 0 and bind lets the system choose a free one; getsockname then tells
    // which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    // The port is stored in network byte order and has to be converted before it goes into a URL.
    const int port = ntohs(address.sin_port);
    ::close(probe);  // nobody listens there now
    EXPECT_EQ(Download("http://127.0.0.1:" + std::to_string(port) + "/a", stream),
              "Unable to connect to: 127.0.0.1.\r\nWinSock error: Connection refused.");
    EXPECT_EQ(TemporaryFiles(), 0);
}

TEST_F(UrlDownloadTest, AStalledDownloadIsCountedUntilTheUserStopsIt) {
    TTestServer server("http_cases.py", {BrownPlain});
    const std::string url = server.Url("http", "/stall/ca01.txt");
    auto stream = TInetSynchroStream::Create(url, program, steps);
    // The server announces the full file size although it sends only the first 100 bytes.
    const std::int32_t announced = static_cast<std::int32_t>(std::filesystem::file_size(BrownPlain + Text));
    EXPECT_TRUE(stream->Running());
    EXPECT_EQ(program.UnfinishedUrlCount, 1);
    EXPECT_EQ(window.UrlsStarted, std::vector<std::string>{url});
    EXPECT_EQ(window.Expected, std::vector<std::int32_t>{announced});
    // While the download runs, the size is the announced one, not the number of bytes that have
    // arrived.
    EXPECT_EQ(stream->GetSize(), announced);
    // Readers asking for bytes that never come give up after a while.
    EXPECT_FALSE(stream->WaitForData(announced));
    program.StopUrlLoading = true;
    // The loop gives the download its chance to notice the flag. The deadline turns a download
    // that never stops into a failed test instead of a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (stream->Running() && std::chrono::steady_clock::now() < deadline) steps->RunPending(std::chrono::milliseconds(50));
    EXPECT_FALSE(stream->Running());
    EXPECT_EQ(program.UnfinishedUrlCount, 0);
    EXPECT_EQ(window.UrlsEnded, std::vector<std::string>{url});
    EXPECT_EQ(stream->GetSize(), 100) << "the text keeps what arrived";
    EXPECT_EQ(Contents(*stream), ReadWholeFile(BrownPlain + Text).substr(0, 100));
}

TEST_F(UrlDownloadTest, DestroyingARunningDownloadEndsItAndUncountsIt) {
    TTestServer server("http_cases.py", {BrownPlain});
    auto stream = TInetSynchroStream::Create(server.Url("http", "/stall/ca01.txt"), program, steps);
    EXPECT_EQ(program.UnfinishedUrlCount, 1);
    // Destroying the stream must do all that a normal end does: lower the count, tell the window
    // and delete the temporary file. This test runs no steps itself to help it along.
    stream.reset();
    EXPECT_EQ(program.UnfinishedUrlCount, 0);
    EXPECT_EQ(window.UrlsEnded.size(), 1u);
    EXPECT_EQ(TemporaryFiles(), 0);
}

TEST_F(UrlDownloadTest, TheRegistryNamesTheEntryAfterTheRedirectTarget) {
    TTestServer server("http_cases.py", {BrownPlain});
    InstallUrlHooks(*program.Registry, program, steps, true);
    // The second URL fails, which must neither lose the first entry nor add one of its own.
    program.Registry->LoadCorpusFiles({server.Url("http", "/redirect/ca02.txt"), server.Url("http", "/missing")});
    // Stops here on a wrong count, since the checks below read entry 0.
    ASSERT_EQ(program.Registry->Count(), 1);
    EXPECT_EQ(program.Registry->Entry(0).Name, server.Url("http", "/len/ca02.txt"));
    EXPECT_FALSE(program.Registry->IsKeptUrlCopy(0));
    EXPECT_EQ(program.Registry->TotalCorpusSize(), static_cast<std::int64_t>(std::filesystem::file_size(BrownPlain + "ca02.txt")));
    EXPECT_EQ(messages.Errors(), std::vector<std::string>{"HTTP error 404: \"Not Found\""});
}

// ---- offline reply handling ------------------------------------------------------------------

struct FeedCase {
    // The scheme decides whether input is read as HTTP or as FTP replies.
    const char* url;
    const char* input;
    // Bytes handed over at a time: 1 splits every line break and chunk size, while 4096 is more
    // than any input here and delivers it at once.
    std::size_t piece;
    const char* document;
    const char* error;
};

// The piece size is part of the label because the first two cases differ in nothing else.
void PrintTo(const FeedCase& c, std::ostream* out) {
    *out << CaseLabel(std::string(c.url) + " " + c.input + " in pieces of " + std::to_string(c.piece));
}

class FeedCases : public UrlDownloadTest, public ::testing::WithParamInterface<FeedCase> {};

TEST_P(FeedCases, RepliesSplitAnywhereParseAlike) {
    const FeedCase& c = GetParam();
    std::string error;
    // Returns the document and puts the message in error; every failing case expects an empty
    // document with it.
    EXPECT_EQ(TInetSynchroStream::FeedOffline(program, c.url, c.input, c.piece, error), c.document);
    EXPECT_EQ(error, c.error);
}

// A Content-Length of 3 cuts "hello" to "hel". In the chunked case, 3 bytes "hel" and 2 bytes "lo"
// make "hello", and ";x=y" after the size is ignored. A status without wording gets a standard
// text, or "Unknown HTTP status" for 499. In FTP, "220-" opens a reply that lasts until "220 ",
// and an empty line is skipped. The 500 as fourth reply does not end the session; the later 550
// does. The last case ends at the 150 reply, with no file data in the input, so document and error
// are both empty.
INSTANTIATE_TEST_SUITE_P(
    Replies, FeedCases,
    ::testing::Values(
        FeedCase{"http://h/", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 4096, "hello", ""},
        FeedCase{"http://h/", "HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello", 1, "hello", ""},
        FeedCase{"http://h/", "HTTP/1.0 200 OK\r\n\r\nhello world", 3, "hello world", ""},
        FeedCase{"http://h/", "HTTP/1.1 200 OK\r\nContent-Length: 3\r\n\r\nhello", 4096, "hel", ""},
        FeedCase{"http://h/", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n3\r\nhel\r\n2;x=y\r\nlo\r\n0\r\n\r\n", 1,
                 "hello", ""},
        FeedCase{"http://h/", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\nhel", 4096, "",
                 "HTTP error: \"Bad chunked encoding.\""},
        FeedCase{"http://h/", "HTTP/1.1 200 OK\r\nTransfer-Encoding: gzip\r\n\r\n", 4096, "",
                 "HTTP error: \"Unsupported encoding: gzip.\""},
        FeedCase{"http://h/", "HTTP/1.1 200 OK\r\nContent-Encoding: identity\r\n\r\nx", 4096, "",
                 "HTTP error: \"Unsupported encoding: identity.\""},
        FeedCase{"http://h/", "HTTP/x.1 200 OK\r\n\r\n", 4096, "", "Connection established but this is not a HTTP server."},
        FeedCase{"http://h/", "HTTP/1.1 2x0 OK\r\n\r\n", 4096, "", "Connection established but this is not a HTTP server."},
        FeedCase{"http://h/", "HTTP/1.1 503\r\n\r\n", 4096, "", "HTTP error 503: \"Service Unavailable\""},
        FeedCase{"http://h/", "HTTP/1.1 499 \r\n\r\n", 4096, "", "HTTP error 499: \"Unknown HTTP status: 499\""},
        FeedCase{"ftp://h/", "220-Welcome\r\n220 ready\r\n\r\n999 odd\r\n", 4096, "", "FTP error 999: \"odd\""},
        FeedCase{"ftp://h/", "220 ready\r\n530\r\n", 2, "", "FTP error 530: \"Not logged in.\""},
        FeedCase{"ftp://h/", "hello\r\n", 4096, "", "Bad server response: \"hello\"."},
        FeedCase{"ftp://h/a", "220 a\r\n331 b\r\n230 c\r\n500 d\r\n350 e\r\n200 f\r\n200 g\r\n550 No such file.\r\n", 4096,
                 "", "FTP error 550: \"No such file.\""},
        FeedCase{"ftp://h/a", "220 a\r\n331 b\r\n230 c\r\n350 d\r\n350 e\r\n200 f\r\n200 g\r\n150 go (5 bytes)\r\n", 4096, "",
                 ""}));

TEST_F(UrlDownloadTest, ALongLineIsAnErrorNotAnEmptyDocument) {
    std::string error;
    // Fed in pieces of 512, the long header has no line end in the first pieces, so the parser
    // must give up on length alone. The good status and the body after it must not turn this into
    // a success.
    const std::string longLine = "HTTP/1.1 200 OK\r\nX-Long: " + std::string(2000, 'x') + "\r\n\r\nbody";
    EXPECT_EQ(TInetSynchroStream::FeedOffline(program, "http://h/", longLine, 512, error), "");
    EXPECT_EQ(error, "HTTP error: \"Header line too long.\"");
    const std::string ftpLine = "220 " + std::string(2000, 'x') + "\r\n";
    TInetSynchroStream::FeedOffline(program, "ftp://h/", ftpLine, 4096, error);
    // Only the start is compared, so the test does not depend on how much of the long line the
    // message repeats.
    EXPECT_EQ(error.rfind("Bad server response: \"220 xxx", 0), 0u) << error;
}

// ---- FTP -------------------------------------------------------------------------------------

struct FtpCase {
    const char* mode;   // how the server words the reply that starts the transfer
    const char* login;  // "user:password@" or ""
    const char* file;
    // Only a start, because the rest of the message is the server's own wording.
    const char* error;  // the start of the expected error; "" for success
    const char* user;   // the USER and PASS lines the server must have received
    const char* pass;
};

void PrintTo(const FtpCase& c, std::ostream* out) {
    *out << CaseLabel(std::string(c.mode) + " " + c.login + c.file);
}

class FtpCases : public UrlDownloadTest, public ::testing::WithParamInterface<FtpCase> {};

TEST_P(FtpCases, LoginsAndRepliesGiveTheTextOrTheMessage) {
    const FtpCase& c = GetParam();
    // The server writes the commands it receives to this file, which the test reads after the
    // download.
    const std::string log = folder.File("ftp.log");
    TTestServer server("ftp_server.py", {BrownPlain, c.mode, log});
    const std::string url = "ftp://" + std::string(c.login) + "127.0.0.1:" + std::to_string(server.Port()) + "/" + c.file;
    std::unique_ptr<TInetSynchroStream> stream;
    const std::string error = Download(url, stream);
    if (*c.error) {
        // Searching backwards from position 0 can match only there, so this tests for a prefix.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    } else {
        ASSERT_EQ(error, "");
        EXPECT_EQ(Contents(*stream), ReadWholeFile(BrownPlain + c.file));
        EXPECT_EQ(program.UnfinishedUrlCount, 0);
    }
    const std::string commands = ReadWholeFile(log);
    EXPECT_NE(commands.find(std::string(c.user) + "\n"), std::string::npos) << commands;
    // The line break makes the end of the password count. For "ann@" the expected line is "PASS "
    // with nothing after it, which would otherwise match any password.
    EXPECT_NE(commands.find(std::string(c.pass) + "\n"), std::string::npos) << commands;
}

// All three wordings of the transfer reply must lead to the same text. A URL without a login goes
// in as anonymous, and a user without a password sends an empty one and is refused with 530.
INSTANTIATE_TEST_SUITE_P(
    Server, FtpCases,
    ::testing::Values(FtpCase{"natural", "", "ca03.txt", "", "USER anonymous", "PASS kwixel@localhost"},
                      FtpCase{"count", "", "ca03.txt", "", "USER anonymous", "PASS kwixel@localhost"},
                      FtpCase{"nocount", "ann:secret@", "ca03.txt", "", "USER ann", "PASS secret"},
                      FtpCase{"natural", "ann:wrong@", "ca03.txt", "FTP error 530: ", "USER ann", "PASS wrong"},
                      FtpCase{"natural", "ann@", "ca03.txt", "FTP error 530: ", "USER ann", "PASS "},
                      FtpCase{"natural", "", "no-such-file.txt", "FTP error 550: ", "USER anonymous", "PASS kwixel@localhost"}));

TEST_F(UrlDownloadTest, TheAnonymousPasswordIsASetting) {
    // Set before the download starts, so that the login already uses it.
    program.AnonymousFtpPassword = "someone@example.org";
    const std::string log = folder.File("ftp.log");
    TTestServer server("ftp_server.py", {BrownPlain, "count", log});
    std::unique_ptr<TInetSynchroStream> stream;
    ASSERT_EQ(Download(server.Url("ftp", "/ca04.txt"), stream), "");
    EXPECT_NE(ReadWholeFile(log).find("PASS someone@example.org\n"), std::string::npos);
    EXPECT_EQ(stream->GetSize(), static_cast<std::int32_t>(std::filesystem::file_size(BrownPlain + "ca04.txt")));
}

}  // namespace

namespace {

// A program ending with a download still running: the download reports its end to the user
// interface while the program's own parts are still there.
TEST(UrlProgramEnd, ARunningDownloadEndsWithTheProgram) {
    TTestFolder folder;
    TTestServer server("http_cases.py", {BrownPlain});
    // Held by pointer so that the test can end the program while the server still runs and the
    // folder can still be inspected.
    auto program = std::make_unique<Program>(TProgramFolders{folder.Folder(), folder.Folder(), folder.Folder()});
    // With false here, LoadCorpusFiles returns while the stalled download is still running, as the
    // count of 1 below shows.
    InstallUrlHooks(*program->Registry, *program, std::make_shared<TUrlSteps>(), false);
    program->Registry->LoadCorpusFiles({server.Url("http", "/stall/ca01.txt")});
    ASSERT_EQ(program->Registry->Count(), 1);
    EXPECT_EQ(program->UnfinishedUrlCount, 1);
    program.reset();
    // Stricter than counting IST files: nothing at all may be left in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.Folder())) << "the downloaded text is deleted";
}

}  // namespace
