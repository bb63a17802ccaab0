// kwixel-cli with https:// texts from a real TLS server on 127.0.0.1, whose certificates come
// from a test certificate authority made here with the openssl tool: a certificate the
// authority issued for 127.0.0.1 gives the same hits as the local file (also after a redirect and
// with a login, whose password is never written);
// an authority that is not trusted, a certificate for another host and a self-signed one are
// refused with the TLS error, and nothing is searched.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/CaseLabel.h"
#include "support/CliRun.h"
#include "support/TestFolder.h"
#include "support/TestServer.h"

namespace {

const std::string BrownPlain = std::string(KWIXEL_SOURCE_DIR) + "/data/brown/plain/";

// The test authority (ca.pem) and three server certificates with their keys: "good" for
// IP 127.0.0.1 and "elsewhere" for the DNS name elsewhere.test, both issued by the authority,
// and "self" for 127.0.0.1, signed by itself.
class TTestCertificates {
public:
    TTestCertificates() {
        Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
            " -subj '/CN=Test Authority' -addext 'basicConstraints=critical,CA:TRUE'"
            " -addext 'keyUsage=critical,keyCertSign,cRLSign' -keyout ca.key -out ca.pem");
        Issue("good", "IP:127.0.0.1");
        Issue("elsewhere", "DNS:elsewhere.test");
        Run("openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2 -subj '/CN=127.0.0.1'"
            " -addext 'subjectAltName=IP:127.0.0.1' -keyout self.key -out self.pem");
    }
    std::string File(const std::string& name) const { return folder.File(name); }

private:
    void Run(const std::string& command) {
        int status = 0;
        clirun::CommandOutput("cd " + clirun::Quote(folder.Path()) + " && " + command + " 2>&1", &status);
        if (status != 0) throw std::runtime_error("openssl failed: " + command);
    }
    void Issue(const std::string& name, const std::string& altName) {
        WriteWholeFile(folder.File(name + ".ext"), "subjectAltName=" + altName + "\nbasicConstraints=CA:FALSE\n");
        Run("openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -subj '/CN=" + name + "' -keyout " + name +
            ".key -out " + name + ".csr");
        Run("openssl x509 -req -in " + name + ".csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile " + name +
            ".ext -out " + name + ".pem");
    }
    TTestFolder folder;
};

const TTestCertificates& Certificates() {
    static const TTestCertificates certificates;
    return certificates;
}

clirun::TRunResult Search(const std::string& name, bool trustTestAuthority) {
    clirun::TRunLimits limits;
    limits.TimeoutSeconds = 120;
    if (trustTestAuthority) limits.Environment.push_back("KWIXEL_EXTRA_CA_FILE=" + Certificates().File("ca.pem"));
    return clirun::RunCliWith({"search", "--no-settings", "--show-files", "--context", "words:6", "-e", "the * of", name},
                              limits);
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

TEST(CliHttpsTest, ACertificateOfATrustedAuthorityForTheHostGivesTheHitsOfTheLocalFile) {
    TTestServer server("http_cases.py", {BrownPlain, "--tls", Certificates().File("good.pem"), Certificates().File("good.key")});
    const clirun::TRunResult plain = Search(BrownPlain + "ca05.txt", false);
    ASSERT_EQ(plain.ExitCode, 0) << plain.Err;
    ASSERT_GT(clirun::HitLines(plain.Out).size(), 10u);
    // Bodies with and without a length, chunked, behind a redirect (to the /len/ path), and with a
    // login, whose password is never written.
    const std::string host = "127.0.0.1:" + std::to_string(server.Port());
    for (const std::string path : {"/len/", "/nolen/", "/chunked/", "/redirect/", "/auth/"}) {
        const std::string login = path == "/auth/" ? "ann:secret@" : "";
        const clirun::TRunResult remote = Search("https://" + login + host + path + "ca05.txt", true);
        ASSERT_EQ(remote.ExitCode, 0) << path << remote.Err;
        EXPECT_EQ(remote.Out.find("secret"), std::string::npos);
        const std::string shown =
            "https://" + std::string(login.empty() ? "" : "ann@") + host + (path == "/redirect/" ? "/len/" : path) + "ca05.txt";
        EXPECT_EQ(Replace(remote.Out, shown, "TEXT"), Replace(plain.Out, BrownPlain + "ca05.txt", "TEXT")) << path;
    }
}

struct CliHttpsRefusal {
    const char* certificate;  // the server's
    bool trustTestAuthority;
};

void PrintTo(const CliHttpsRefusal& c, std::ostream* out) {
    *out << CaseLabel(std::string(c.certificate) + (c.trustTestAuthority ? " with the test authority" : " system store only"));
}

class CliHttpsRefusals : public ::testing::TestWithParam<CliHttpsRefusal> {};

TEST_P(CliHttpsRefusals, AnUntrustedCertificateIsRefusedAndNothingIsSearched) {
    const CliHttpsRefusal& c = GetParam();
    const std::string name = c.certificate;
    TTestServer server("http_cases.py", {BrownPlain, "--tls", Certificates().File(name + ".pem"), Certificates().File(name + ".key")});
    const clirun::TRunResult run = Search("https://127.0.0.1:" + std::to_string(server.Port()) + "/len/ca05.txt", c.trustTestAuthority);
    EXPECT_EQ(run.ExitCode, 1);
    EXPECT_TRUE(clirun::HitLines(run.Out).empty()) << run.Out;
    EXPECT_NE(run.Err.find("TLS error: certificate not trusted for host 127.0.0.1."), std::string::npos) << run.Err;
}

INSTANTIATE_TEST_SUITE_P(Certificates, CliHttpsRefusals,
                         ::testing::Values(CliHttpsRefusal{"good", false}, CliHttpsRefusal{"elsewhere", true},
                                           CliHttpsRefusal{"self", true}));

}  // namespace
