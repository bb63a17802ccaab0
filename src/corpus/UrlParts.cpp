/*
 * Splits URLs into their parts and supplies the encodings and message texts that the HTTP and FTP
 * clients need. ParseUrl works from the outside in: scheme, path, user part, port, and what
 * remains is the host. Each cut shortens the text, so a later search cannot hit a delimiter of a
 * part already taken. The functions keep no changing state; the two code tables are built on first
 * use and then only read.
 */
#include "corpus/UrlParts.h"

#include <cstring>
#include <map>

namespace {

// Drops spaces and control characters at both ends; a text of nothing else becomes empty. The cast
// matters where char is signed: without it, bytes of 0x80 and above would be negative and be
// trimmed as well.
std::string Trim(const std::string& text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
    return text.substr(begin, end - begin);
}

// Changes ASCII letters only, whatever the locale.
std::string Upper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// At most five digits are let through, so value stays at or below 99999 and cannot overflow before
// the range check. "0" and "00080" pass, "65536" and an empty text do not.
bool IsPortNumber(const std::string& text) {
    if (text.empty() || text.size() > 5) return false;
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= 65535;
}

}  // namespace

bool ParseUrl(const std::string& text, TUrlParts& parts) {
    // A tab or line end around the URL is accepted, but one inside it is refused. Trim does not
    // remove 0x7f, so that character is refused even at the end.
    for (char c : text)
        if (static_cast<unsigned char>(c) < ' ' || c == 0x7f) {
            // Leading and trailing white space is trimmed below; anything inside is refused.
            if (Trim(text).find(c) != std::string::npos) return false;
        }
    const std::size_t mark = text.find("://");
    if (mark == std::string::npos) return false;
    const std::string scheme = Upper(Trim(text.substr(0, mark)));
    // Filled separately and copied to parts only at the end, so the caller's value is untouched
    // when the URL is refused.
    TUrlParts result;
    if (scheme == "HTTP")
        result.Scheme = TUrlScheme::Http;
    else if (scheme == "HTTPS")
        result.Scheme = TUrlScheme::Https;
    else if (scheme == "FTP")
        result.Scheme = TUrlScheme::Ftp;
    else
        return false;
    std::string rest = Trim(text.substr(mark + 3));
    const std::size_t slash = rest.find('/');
    if (slash != std::string::npos) {
        result.Path = Trim(rest.substr(slash));
        rest.erase(slash);
    }
    if (result.Path.empty()) result.Path = "/";
    // The last "@" ends the user part and the first ":" in it ends the name, so a password may
    // contain both: ann:p@w:1@h gives the user "ann", the password "p@w:1" and the host "h".
    const std::size_t at = rest.rfind('@');
    if (at != std::string::npos) {
        const std::string userPart = Trim(rest.substr(0, at));
        if (userPart.empty()) return false;
        const std::size_t colon = userPart.find(':');
        if (colon != std::string::npos) {
            result.User = Trim(userPart.substr(0, colon));
            result.Password = Trim(userPart.substr(colon + 1));
        } else {
            result.User = userPart;
        }
        rest.erase(0, at + 1);
    }
    // The user part is gone by now, so a colon found here starts the port. With nothing after it,
    // as in "h:", the URL is refused instead of getting the default port.
    const std::size_t colon = rest.find(':');
    if (colon != std::string::npos) {
        result.Port = Trim(rest.substr(colon + 1));
        if (!IsPortNumber(result.Port)) return false;
        rest.erase(colon);
    } else {
        result.Port = result.Scheme == TUrlScheme::Ftp ? "21" : result.Scheme == TUrlScheme::Https ? "443"
                                                                                                   : "80";
    }
    result.Host = Trim(rest);
    if (result.Host.empty()) return false;
    parts = result;
    return true;
}

// Nothing but the space is changed, so escapes already present survive: "/a b%20c" becomes
// "/a%20b%20c".
std::string RequestPath(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ')
            out += "%20";
        else
            out += c;
    }
    return out;
}

std::string Base64Encode(const std::string& bytes) {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    std::size_t i = 0;
    // Takes three bytes as 24 bits and writes them as four groups of six. The test is i + 2 < size
    // because size - 2 would wrap around for inputs shorter than two bytes. The casts keep bytes
    // above 127 from being sign-extended over their neighbours.
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v = (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                     static_cast<unsigned char>(bytes[i + 2]);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += alphabet[(v >> 6) & 63];
        out += alphabet[v & 63];
    }
    // One or two bytes may remain; the missing ones count as zero bits and "=" fills the group to
    // four characters. "ab" gives 24, 22, 8 and so "YWI="; "a" gives 24, 16 and so "YQ==".
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        if (left == 2) v |= static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += left == 2 ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

std::string HttpReasonPhrase(int code) {
    static const std::map<int, const char*> phrases = {
        {100, "Continue"},
        {101, "Switching Protocols"},
        {200, "OK"},
        {201, "Created"},
        {202, "Accepted"},
        {203, "Non-Authoritative Information"},
        {204, "No Content"},
        {205, "Reset Content"},
        {206, "Partial Content"},
        {300, "Multiple Choices"},
        {301, "Moved Permanently"},
        {302, "Moved Temporarily"},
        {303, "See Other"},
        {304, "Not Modified"},
        {305, "Use Proxy"},
        {400, "Bad Request"},
        {401, "Unauthorized"},
        {402, "Payment Required"},
        {403, "Forbidden"},
        {404, "Not Found"},
        {405, "Method Not Allowed"},
        {406, "Not Acceptable"},
        {407, "Proxy Authentication Required"},
        {408, "Request Time-out"},
        {409, "Conflict"},
        {410, "Gone"},
        {411, "Length Required"},
        {412, "Precondition Failed"},
        {413, "Request Entity Too Large"},
        {414, "Request-URI Too Large"},
        {415, "Unsupported Media Type"},
        {500, "Internal Server Error"},
        {501, "Not Implemented"},
        {502, "Bad Gateway"},
        {503, "Service Unavailable"},
        {504, "Gateway Time-out"},
        {505, "HTTP Version not supported"},
    };
    // Searched with find, because operator[] would not compile on a const map and would otherwise
    // insert unknown codes.
    auto it = phrases.find(code);
    if (it != phrases.end()) return it->second;
    return "Unknown HTTP status: " + std::to_string(code);
}

// The texts are fixed: placeholders such as "nnn" in 120 or "h1,h2" in 227 are returned as they
// stand, not filled in from a server's reply.
std::string FtpReplyText(int code) {
    static const std::map<int, const char*> texts = {
        {110, "Restart marker reply."},
        {120, "Service ready in nnn minutes."},
        {125, "Data connection already open; transfer starting."},
        {150, "File status okay; about to open data connection."},
        {200, "Command okay."},
        {202, "Command not implemented, superfluous at this site."},
        {211, "System status, or system help reply."},
        {212, "Directory status."},
        {213, "File status."},
        {214, "Help message."},
        {215, "NAME system type."},
        {220, "Service ready for new user."},
        {221, "Service closing control connection."},
        {225, "Data connection open; no transfer in progress."},
        {226, "Closing data connection."},
        {227, "Entering Passive Mode (h1,h2,h3,h4,p1,p2)."},
        {230, "User logged in, proceed."},
        {250, "Requested file action okay, completed."},
        {257, "\"PATHNAME\" created."},
        {331, "User name okay, need password."},
        {332, "Need account for login."},
        {350, "Requested file action pending further information."},
        {421, "Service not available, closing control connection."},
        {425, "Can not open data connection."},
        {426, "Connection closed; transfer aborted."},
        {450, "Requested file action not taken."},
        {451, "Requested action aborted: local error in processing."},
        {452, "Requested action not taken."},
        {500, "Syntax error, command unrecognized."},
        {501, "Syntax error in parameters or arguments."},
        {502, "Command not implemented."},
        {503, "Bad sequence of commands."},
        {504, "Command not implemented for that parameter."},
        {530, "Not logged in."},
        {532, "Need account for storing files."},
        {550, "Requested action not taken."},
        {551, "Requested action aborted: page type unknown."},
        {552, "Requested file action aborted."},
        {553, "Requested action not taken."},
    };
    auto it = texts.find(code);
    if (it != texts.end()) return it->second;
    return "Unknown FTP status: " + std::to_string(code);
}

std::string SocketErrorText(int error) {
    char buffer[256];
    // This is the GNU form of strerror_r, which may return a fixed string and leave buffer unused,
    // so the returned pointer is what must be read.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return text ? text : "Unknown socket error";
}
