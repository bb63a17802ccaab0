// The form of a URL that may be shown, printed, written to an output file or kept in a history:
// without its password. Only a corpus entry's own name keeps the full URL.
#pragma once

#include <string>

// In the text between "://" and the next "/", when it holds an "@" with a ":" before the last "@",
// that ":" and everything up to the last "@" are left out: ftp://ann:pw@h/x shows as ftp://ann@h/x.
std::string UrlForDisplay(const std::string& url);
