// The pieces of a corpus URL and the fixed texts of the HTTP and FTP clients: the URL parser, the
// Base64 form of a Basic authorization, the reason phrases of HTTP status codes, the standard FTP
// reply texts and the texts of socket errors. Plain functions; any thread.
#pragma once

#include <string>

// Https is HTTP over TLS (corpus/TlsSession.h).
enum class TUrlScheme {
    Http,
    Https,
    Ftp
};

struct TUrlParts {
    TUrlScheme Scheme = TUrlScheme::Http;
    std::string User;
    std::string Password;
    std::string Host;
    std::string Port;  // "80", "443" or "21" unless the URL names one
    std::string Path;  // "/" unless the URL names one
};

// Splits "(http | https | ftp)://[user[:password]@]server[:port][/path]". False for anything else: no
// "://", another scheme, an empty user part before "@", a port that is not a whole number from 0
// to 65535, an empty host, or a control character anywhere (it would end a request line early).
bool ParseUrl(const std::string& text, TUrlParts& parts);

// The path as it goes into a request line: every space becomes "%20".
std::string RequestPath(const std::string& path);

// RFC 2045 Base64 with "=" padding.
std::string Base64Encode(const std::string& bytes);

// The reason phrase of an HTTP/1.1 status code, or "Unknown HTTP status: %d".
std::string HttpReasonPhrase(int code);

// The standard text of an FTP reply code, or "Unknown FTP status: %d".
std::string FtpReplyText(int code);

// The system's text of a socket error number (errno), as shown after "WinSock error: ".
std::string SocketErrorText(int error);
