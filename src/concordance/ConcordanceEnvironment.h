// TConcordanceEnvironment: the pieces of program state the concordance room reads — the search
// options, the character tables, the corpus registry, the user interface, the busy flags, the
// large-context size, the tracked tags and hit lookup of the tag information, and the sentence
// settings. The program state builds it; every member refers into that state, which outlives
// every hit list and batch search. User-interface thread only.
#pragma once

#include <string>
#include <vector>

#include "base/UserInterface.h"
#include "concordance/HitInfoLookup.h"
#include "search/SentenceRule.h"
#include "tagset/TagSettings.h"

class ConcordConfig;
class CorpusRegistry;
class TCharTables;

struct TConcordanceEnvironment {
    ConcordConfig& Config;
    TCharTables& CharTables;
    CorpusRegistry& Registry;
    TUserInterface& Ui;
    TBusyFlags& Busy;
    const int& BigContextSize;        // large context view, in units of 1024 bytes
    const TTrackedTags& TrackedTags;  // in index-column order
    const THitInfoLookup& HitInfoLookup;
    const std::string& SentDelimiters;  // sentence-end characters
    const bool& SmartAbbrDetect;
    const std::vector<std::string>& SentenceExceptions;  // lower case

    // The sentence settings of the program with its tables, as a sentence rule is made from them.
    TSentenceSettings Sentence() const {
        return TSentenceSettings{SentDelimiters, SmartAbbrDetect, SentenceExceptions, CharTables};
    }
};
