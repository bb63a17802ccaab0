// TSearchEnvironment: the pieces of program state a search reads — the search options, the
// character tables, the corpus registry, the user interface (for its progress dialog and
// messages), the language and the sentence settings. The program state builds it; every member
// refers into that state, which outlives the search. User-interface thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/UserInterface.h"

class ConcordConfig;
class CorpusRegistry;
class TCharTables;

struct TSearchEnvironment {
    ConcordConfig& Config;
    TCharTables& CharTables;
    CorpusRegistry& Registry;
    TUserInterface& Ui;
    const std::uint16_t& LanguageId;    // the language the tables are built for
    const std::string& SentDelimiters;  // sentence-end characters
    const bool& SmartAbbrDetect;
    const std::vector<std::string>& SentenceExceptions;  // lower case
};
