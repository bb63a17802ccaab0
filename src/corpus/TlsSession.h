// TTlsSession: the client end of a TLS connection over a connected, non-blocking TCP socket, for
// the https:// corpus texts. The server's certificate chain is verified against the system's
// trust store and must name the host the URL names (its DNS name, or its IP address for a
// numeric host); anything else ends the handshake with "TLS error: certificate not trusted for
// host HOST." and the reason on a second line. No certificate is ever accepted without that check.
//
// For tests, the environment variable KWIXEL_EXTRA_CA_FILE may name a PEM file of certificate
// authorities trusted besides the system's.
//
// The TLS library is loaded by the first session (TlsLibrary.h); when it cannot be, the session
// fails with that library's ETlsError.
//
// The socket stays its owner's (the session neither closes it nor changes its mode). Threads: a
// session belongs to the thread that made it; nothing of it is shared.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/Errors.h"

// A TLS failure; what() is the message shown.
class ETlsError : public EKwixelError {
public:
    using EKwixelError::EKwixelError;
};

class TTlsSession {
public:
    // Waits until the socket is ready for events (POLLIN or POLLOUT); false when the wait is over
    // without that (time limit, or the user stopped), which ends the operation.
    using TWaitForSocket = std::function<bool(short events)>;

    // Handshakes over fd with host (as the URL names it). Raises ETlsError, or the wait's own
    // exception; "Connection timeout." when wait gives up.
    TTlsSession(int fd, const std::string& host, const TWaitForSocket& wait);
    ~TTlsSession();
    TTlsSession(const TTlsSession&) = delete;
    TTlsSession& operator=(const TTlsSession&) = delete;

    // Sends all size bytes, waiting for room as needed. Raises ETlsError.
    void Send(const char* data, std::size_t size, const TWaitForSocket& wait);
    // Receives up to size bytes: their count, 0 when the server has closed the connection, -1 when
    // nothing can be read now. Raises ETlsError.
    long Receive(char* data, std::size_t size);
    // True while decrypted bytes wait to be received that the socket no longer signals.
    bool Pending() const;

    // The environment variable naming the extra trusted authorities.
    static constexpr const char* ExtraCaVariable = "KWIXEL_EXTRA_CA_FILE";

private:
    struct TState;
    std::unique_ptr<TState> state;
};
