/*
 * Cuts the password out of a URL by position and returns other text unchanged.
 */
#include "corpus/UrlForDisplay.h"

std::string UrlForDisplay(const std::string& url) {
    const std::size_t scheme = url.find("://");
    if (scheme == std::string::npos) return url;
    const std::size_t hostStart = scheme + 3;
    std::size_t hostEnd = url.find('/', hostStart);
    if (hostEnd == std::string::npos) hostEnd = url.size();
    const std::string authority = url.substr(hostStart, hostEnd - hostStart);
    const std::size_t at = authority.rfind('@');
    if (at == std::string::npos) return url;
    const std::size_t colon = authority.find(':');
    if (colon == std::string::npos || colon > at) return url;
    return url.substr(0, hostStart + colon) + url.substr(hostStart + at);
}
