/*
 * Pins down how ParseUrl splits a URL into scheme, user, password, host, port and path, and which
 * texts it refuses, by running a table of cases through one parameterized test. Plain tests beside
 * it compare RequestPath, Base64Encode and the status and error texts with fixed results. They
 * share no changing state, so each case can run alone.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "corpus/UrlParts.h"
#include "support/CaseLabel.h"

// Fields from scheme on are compared when ok is true; a refused row fills them with H and empty
// strings just to complete the initializer.
struct ParseCase {
    const char* text;
    bool ok;
    TUrlScheme scheme;
    const char* user;
    const char* password;
    const char* host;
    const char* port;
    const char* path;
};

void PrintTo(const ParseCase& c, std::ostream* out) { *out << CaseLabel(c.text); }

class ParseUrlTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseUrlTable, SplitsOrRefuses) {
    const ParseCase& c = GetParam();
    TUrlParts parts;
    ASSERT_EQ(ParseUrl(c.text, parts), c.ok) << c.text;
    if (!c.ok) return;
    EXPECT_EQ(parts.Scheme, c.scheme);
    EXPECT_EQ(parts.User, c.user);
    EXPECT_EQ(parts.Password, c.password);
    EXPECT_EQ(parts.Host, c.host);
    EXPECT_EQ(parts.Port, c.port);
    EXPECT_EQ(parts.Path, c.path);
}

constexpr TUrlScheme H = TUrlScheme::Http;
constexpr TUrlScheme F = TUrlScheme::Ftp;

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseUrlTable,
    ::testing::Values(ParseCase{"http://host", true, H, "", "", "host", "80", "/"},
                      ParseCase{"http://host/", true, H, "", "", "host", "80", "/"},
                      ParseCase{"ftp://u:p@host:2121/path/a.txt", true, F, "u", "p", "host", "2121", "/path/a.txt"},
                      ParseCase{"ftp://host/a", true, F, "", "", "host", "21", "/a"},
                      ParseCase{" HtTp :// host : 8080 /a b ", true, H, "", "", "host", "8080", "/a b"},
                      ParseCase{"http://a@b:pw@host/x", true, H, "a@b", "pw", "host", "80", "/x"},
                      ParseCase{"ftp://ann@host/x", true, F, "ann", "", "host", "21", "/x"},
                      ParseCase{"ftp://ann:@host/x", true, F, "ann", "", "host", "21", "/x"},
                      ParseCase{"http://host/a:b@c", true, H, "", "", "host", "80", "/a:b@c"},
                      ParseCase{"http://host:0", true, H, "", "", "host", "0", "/"},
                      ParseCase{"http://host:65535", true, H, "", "", "host", "65535", "/"},
                      ParseCase{"http://host:99999/a", false, H, "", "", "", "", ""},
                      ParseCase{"http://host:65536/a", false, H, "", "", "", "", ""},
                      ParseCase{"http://host:-1/a", false, H, "", "", "", "", ""},
                      ParseCase{"http://host:/a", false, H, "", "", "", "", ""},
                      ParseCase{"http:///a", false, H, "", "", "", "", ""},
                      ParseCase{"http://u:p@/a", false, H, "", "", "", "", ""},
                      ParseCase{"http://@host/a", false, H, "", "", "", "", ""},
                      ParseCase{"https://host/a", true, TUrlScheme::Https, "", "", "host", "443", "/a"},
                      ParseCase{"HTTPS://u:p@host:8443", true, TUrlScheme::Https, "u", "p", "host", "8443", "/"},
                      ParseCase{"gopher://host/a", false, H, "", "", "", "", ""},
                      ParseCase{"host/a", false, H, "", "", "", "", ""},
                      ParseCase{"", false, H, "", "", "", "", ""},
                      ParseCase{"http://host/a\r\nX-Injected: 1", false, H, "", "", "", "", ""},
                      ParseCase{"http://host/a\tb", false, H, "", "", "", "", ""},
                      ParseCase{"ftp://host/a\nDELE b", false, H, "", "", "", "", ""}));

// A % is left as it is, so the %20 already in the path does not turn into %2520.
TEST(UrlPartsTest, RequestPathEncodesSpacesOnly) {
    EXPECT_EQ(RequestPath("/a b/c%20d e"), "/a%20b/c%20d%20e");
    EXPECT_EQ(RequestPath("/plain"), "/plain");
}

TEST(UrlPartsTest, Base64PadsToWholeGroups) {
    EXPECT_EQ(Base64Encode(""), "");
    EXPECT_EQ(Base64Encode("a"), "YQ==");
    EXPECT_EQ(Base64Encode("ab"), "YWI=");
    EXPECT_EQ(Base64Encode("abc"), "YWJj");
    EXPECT_EQ(Base64Encode("ann:secret"), "YW9lGmZvP0WlyE==");
    // Bytes above 127 must count as unsigned: 0xFF 0xFE give the six-bit values 63, 63 and 56,
    // written as / / 4, and one = fills the group.
    EXPECT_EQ(Base64Encode("\xff\xfe"), "//4=");
}

TEST(UrlPartsTest, StatusTextsAndTheirFallbacks) {
    EXPECT_EQ(HttpReasonPhrase(404), "Not Found");
    EXPECT_EQ(HttpReasonPhrase(302), "Moved Temporarily");
    // A code without a text of its own still gives a message that holds the number.
    EXPECT_EQ(HttpReasonPhrase(418), "Unknown HTTP status: 418");
    EXPECT_EQ(FtpReplyText(550), "Requested action not taken.");
    EXPECT_EQ(FtpReplyText(257), "\"PATHNAME\" created.");
    EXPECT_EQ(FtpReplyText(999), "Unknown FTP status: 999");
    EXPECT_EQ(SocketErrorText(ECONNREFUSED), "Connection refused");
}
