// TCharTableOptions: the options the character tables are built from — which characters delimit
// words, which characters count as equal, and whether case is folded. The program's search options
// record carries them; plain data.
#pragma once

#include <string>

#include "text/CharSet.h"

// The 25 default word delimiters.
extern const char* const DefaultNonWordChars;

struct TCharTableOptions {
    std::string NonWordChars;
    CharSetArray EqualCharGroups;
    bool IgnoreCase = false;
    bool UseSkipEqualChars = false;
};
