/*
 * Runs the client side of TLS through GnuTLS on a non-blocking socket. The constructor does the
 * whole setup and handshake, so Send, Receive and Pending work on an established session. When the
 * socket is not ready, the constructor and Send call the wait function they were given and try
 * again, while Receive returns -1 and leaves the waiting to its caller.
 */
#include "corpus/TlsSession.h"

#include <arpa/inet.h>
#include <gnutls/gnutls.h>
#include <gnutls/x509.h>
#include <poll.h>

#include <cstdlib>

// Owns the GnuTLS handles. When the TTlsSession constructor throws halfway, ~TTlsSession does not
// run but this destructor does, so it must cope with handles that are still null.
struct TTlsSession::TState {
    gnutls_certificate_credentials_t credentials = nullptr;
    gnutls_session_t session = nullptr;
    std::string host;

    ~TState() {
        // The session goes first because it refers to the credentials.
        if (session) gnutls_deinit(session);
        if (credentials) gnutls_certificate_free_credentials(credentials);
    }
};

namespace {

// Code 0 means that there is no GnuTLS error to explain: Fail("x", 0) gives "TLS error: x."
// without a second colon.
[[noreturn]] void Fail(const std::string& what, int code) {
    throw ETlsError("TLS error: " + what + (code ? std::string(": ") + gnutls_strerror(code) : std::string()) + ".");
}

bool IsAddress(const std::string& host) {
    unsigned char address[16];
    return ::inet_pton(AF_INET, host.c_str(), address) == 1 || ::inet_pton(AF_INET6, host.c_str(), address) == 1;
}

// Why the chain was refused, in GnuTLS's words.
std::string VerificationText(gnutls_session_t session) {
    const unsigned status = gnutls_session_get_verify_cert_status(session);
    gnutls_datum_t text{};
    if (gnutls_certificate_verification_status_print(status, GNUTLS_CRT_X509, &text, 0) != 0) return "";
    std::string result(reinterpret_cast<const char*>(text.data), text.size);
    // GnuTLS allocated the text, so it is released with gnutls_free, after the copy is made.
    gnutls_free(text.data);
    return result;
}

bool Retry(int code) { return code == GNUTLS_E_AGAIN || code == GNUTLS_E_INTERRUPTED; }

// A handshake both reads and writes, so the event to wait for has to be asked of GnuTLS after each
// interrupted call; waiting for the wrong one could block until the time limit.
short Direction(gnutls_session_t session) { return gnutls_record_get_direction(session) ? POLLOUT : POLLIN; }

}  // namespace

TTlsSession::TTlsSession(int fd, const std::string& host, const TWaitForSocket& wait) : state(std::make_unique<TState>()) {
    state->host = host;
    int r = gnutls_certificate_allocate_credentials(&state->credentials);
    if (r < 0) Fail("cannot allocate credentials", r);
    r = gnutls_certificate_set_x509_system_trust(state->credentials);
    if (r < 0) Fail("the system's trusted certificates cannot be read", r);
    if (const char* extra = std::getenv(ExtraCaVariable); extra && *extra) {
        // Returns the number of certificates read, or a negative code. Zero is refused too, but
        // has no error text, hence the 0 passed to Fail.
        r = gnutls_certificate_set_x509_trust_file(state->credentials, extra, GNUTLS_X509_FMT_PEM);
        if (r <= 0) Fail(std::string("no certificate authority read from ") + extra, r < 0 ? r : 0);
    }
    r = gnutls_init(&state->session, GNUTLS_CLIENT | GNUTLS_NONBLOCK);
    if (r < 0) Fail("cannot start a session", r);
    gnutls_session_t session = state->session;
    if ((r = gnutls_set_default_priority(session)) < 0) Fail("cannot set the priorities", r);
    if ((r = gnutls_credentials_set(session, GNUTLS_CRD_CERTIFICATE, state->credentials)) < 0) Fail("cannot set the credentials", r);
    // A server name is sent only for a DNS name; the certificate is checked against either.
    if (!IsAddress(host) && (r = gnutls_server_name_set(session, GNUTLS_NAME_DNS, host.data(), host.size())) < 0)
        Fail("cannot set the server name", r);
    gnutls_session_set_verify_cert(session, host.c_str(), 0);
    gnutls_transport_set_int(session, fd);
    // Turns off GnuTLS's own time limit, which leaves the wait function to decide when to give up.
    gnutls_handshake_set_timeout(session, GNUTLS_INDEFINITE_TIMEOUT);
    for (;;) {
        r = gnutls_handshake(session);
        if (r >= 0) return;
        if (Retry(r)) {
            if (!wait(Direction(session))) throw ETlsError("Connection timeout.");
            continue;
        }
        // The certificate check runs inside gnutls_handshake, so a refused chain or host name
        // arrives here as a handshake error.
        if (r == GNUTLS_E_CERTIFICATE_VERIFICATION_ERROR) {
            const std::string reason = VerificationText(session);
            throw ETlsError("TLS error: certificate not trusted for host " + host + "." + (reason.empty() ? "" : "\r\n" + reason));
        }
        // Codes that are not fatal, such as a warning alert, go straight into another round
        // without a wait.
        if (gnutls_error_is_fatal(r)) Fail("handshake with " + host + " failed", r);
    }
}

TTlsSession::~TTlsSession() {
    // A polite close, once; a socket that cannot take it now is closed anyway.
    if (state->session) gnutls_bye(state->session, GNUTLS_SHUT_WR);
}

void TTlsSession::Send(const char* data, std::size_t size, const TWaitForSocket& wait) {
    std::size_t done = 0;
    while (done < size) {
        // One call may take only part of the data: 40000 bytes may go as 16384, 16384 and 7232.
        // After a retry code done is unchanged, so the call is repeated with the same pointer and
        // size, as GnuTLS requires.
        const ssize_t n = gnutls_record_send(state->session, data + done, size - done);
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
        const ssize_t n = gnutls_record_recv(state->session, data, size);
        if (n >= 0) return static_cast<long>(n);
        if (n == GNUTLS_E_AGAIN) return -1;
        if (n == GNUTLS_E_INTERRUPTED) continue;
        // Many servers close without the closing alert; the body's own length tells whether
        // anything is missing, as over a plain connection.
        if (n == GNUTLS_E_PREMATURE_TERMINATION) return 0;
        if (!gnutls_error_is_fatal(static_cast<int>(n))) return -1;
        Fail("receiving from " + state->host + " failed", static_cast<int>(n));
    }
}

// A record is decrypted as a whole, so a Receive with a small buffer can leave the rest inside
// GnuTLS, where poll does not see it.
bool TTlsSession::Pending() const { return gnutls_record_check_pending(state->session) > 0; }
