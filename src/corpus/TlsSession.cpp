/*
 * Runs the client side of a TLS connection with GnuTLS, called through the function table that
 * TlsLibrary() loads. The constructor sets up credentials and session and completes the handshake,
 * so a constructed object is ready for Send and Receive. The socket is non-blocking: when GnuTLS
 * cannot go on, the constructor and Send wait through the caller's callback, while Receive returns
 * -1 and leaves the waiting to its caller. Fatal library errors leave as ETlsError.
 */
#include "corpus/TlsSession.h"

#include <arpa/inet.h>
#include <poll.h>

#include <cstdlib>

#include "corpus/TlsLibrary.h"

// Owns the GnuTLS handles apart from the session class. When the constructor throws, ~TTlsSession
// does not run, but this member is still destroyed and frees whatever had been allocated by then.
struct TTlsSession::TState {
    explicit TState(const TTlsLibrary& tls) : tls(tls) {}
    const TTlsLibrary& tls;
    gnutls_certificate_credentials_t credentials = nullptr;
    gnutls_session_t session = nullptr;
    std::string host;

    // The session goes first because it refers to the credentials, which must outlive it.
    ~TState() {
        if (session) tls.Deinit(session);
        if (credentials) tls.CertificateFreeCredentials(credentials);
    }
};

namespace {

// A code of 0 means there is no library error to quote: the message then ends after what, without
// a colon and reason.
[[noreturn]] void Fail(const std::string& what, int code) {
    throw ETlsError("TLS error: " + what + (code ? std::string(": ") + TlsLibrary().StrError(code) : std::string()) + ".");
}

bool IsAddress(const std::string& host) {
    unsigned char address[16];
    return ::inet_pton(AF_INET, host.c_str(), address) == 1 || ::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// Why the chain was refused, in GnuTLS's words.
std::string VerificationText(const TTlsLibrary& tls, gnutls_session_t session) {
    const unsigned status = tls.SessionGetVerifyCertStatus(session);
    gnutls_datum_t text{};
    if (tls.CertificateVerificationStatusPrint(status, GNUTLS_CRT_X509, &text, 0) != 0) return "";
    // The text is copied before the library's buffer is released.
    std::string result(reinterpret_cast<const char*>(text.data), text.size);
    (*tls.Free)(text.data);
    return result;
}

bool Retry(int code) { return code == GNUTLS_E_AGAIN || code == GNUTLS_E_INTERRUPTED; }

// GnuTLS reports 1 when it was interrupted while writing and 0 while reading; waiting for the
// other event could stall the handshake.
short Direction(const TTlsLibrary& tls, gnutls_session_t session) {
    return tls.RecordGetDirection(session) ? POLLOUT : POLLIN;
}

}  // namespace

TTlsSession::TTlsSession(int fd, const std::string& host, const TWaitForSocket& wait)
    : state(std::make_unique<TState>(TlsLibrary())) {
    const TTlsLibrary& tls = state->tls;
    state->host = host;
    int r = tls.CertificateAllocateCredentials(&state->credentials);
    if (r < 0) Fail("cannot allocate credentials", r);
    r = tls.CertificateSetX509SystemTrust(state->credentials);
    if (r < 0) Fail("the system's trusted certificates cannot be read", r);
    if (const char* extra = std::getenv(ExtraCaVariable); extra && *extra) {
        r = tls.CertificateSetX509TrustFile(state->credentials, extra, GNUTLS_X509_FMT_PEM);
        // The call returns the number of certificates read, so 0 is a failure too, but one without
        // an error code to print.
        if (r <= 0) Fail(std::string("no certificate authority read from ") + extra, r < 0 ? r : 0);
    }
    r = tls.Init(&state->session, GNUTLS_CLIENT | GNUTLS_NONBLOCK);
    if (r < 0) Fail("cannot start a session", r);
    gnutls_session_t session = state->session;
    if ((r = tls.SetDefaultPriority(session)) < 0) Fail("cannot set the priorities", r);
    if ((r = tls.CredentialsSet(session, GNUTLS_CRD_CERTIFICATE, state->credentials)) < 0) Fail("cannot set the credentials", r);
    // A server name is sent only for a DNS name; the certificate is checked against either.
    if (!IsAddress(host) && (r = tls.ServerNameSet(session, GNUTLS_NAME_DNS, host.data(), host.size())) < 0)
        Fail("cannot set the server name", r);
    tls.SessionSetVerifyCert(session, host.c_str(), 0);
    tls.TransportSetInt2(session, fd, fd);
    // Switches off the library's own handshake limit, leaving the wait callback to decide when to
    // give up.
    tls.HandshakeSetTimeout(session, GNUTLS_INDEFINITE_TIMEOUT);
    for (;;) {
        r = tls.Handshake(session);
        if (r >= 0) return;
        if (Retry(r)) {
            if (!wait(Direction(tls, session))) throw ETlsError("Connection timeout.");
            continue;
        }
        if (r == GNUTLS_E_CERTIFICATE_VERIFICATION_ERROR) {
            const std::string reason = VerificationText(tls, session);
            throw ETlsError("TLS error: certificate not trusted for host " + host + "." + (reason.empty() ? "" : "\r\n" + reason));
        }
        // A non-fatal result, such as a warning alert, falls through and the handshake is called
        // again.
        if (tls.ErrorIsFatal(r)) Fail("handshake with " + host + " failed", r);
    }
}

TTlsSession::~TTlsSession() {
    // A polite close, once; a socket that cannot take it now is closed anyway.
    if (state->session) state->tls.Bye(state->session, GNUTLS_SHUT_WR);
}

void TTlsSession::Send(const char* data, std::size_t size, const TWaitForSocket& wait) {
    std::size_t done = 0;
    while (done < size) {
        // After a retry, done is unchanged, so the same data and size are offered again, as GnuTLS
        // requires. One call may take only part: of 40000 bytes, 16384 accepted leaves 23616 for
        // the next round.
        const ssize_t n = state->tls.RecordSend(state->session, data + done, size - done);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
        } else if (Retry(static_cast<int>(n))) {
            if (!wait(POLLOUT)) throw ETlsError("Connection timeout.");
        } else {
            Fail("sending to " + state->host + " failed", static_cast<int>(n));
        }
    }
}

long TTlsSession::Receive(char* data, std::size_t size) {
    for (;;) {
        const ssize_t n = state->tls.RecordRecv(state->session, data, size);
        if (n >= 0) return static_cast<long>(n);
        if (n == GNUTLS_E_AGAIN) return -1;
        if (n == GNUTLS_E_INTERRUPTED) continue;
        // Many servers close without the closing alert; the body's own length tells whether
        // anything is missing, as over a plain connection.
        if (n == GNUTLS_E_PREMATURE_TERMINATION) return 0;
        // Other non-fatal results carry no data, so they count as nothing to read yet.
        if (!state->tls.ErrorIsFatal(static_cast<int>(n))) return -1;
        Fail("receiving from " + state->host + " failed", static_cast<int>(n));
    }
}

bool TTlsSession::Pending() const { return state->tls.RecordCheckPending(state->session) > 0; }
