// The customised-sort text of the Advanced Sort dialog (and of advanced collocation): items such
// as "1l", "0", "2rr" (an extra "r" means Reverse), "def" and "orig", separated by "," or joined
// by "-" into a range that takes in every position between its two ends. Letter case and spaces
// inside an item do not matter. Plain functions; user-interface thread (messages are shown).
#pragma once

#include <string>

#include "tagset/SortKey.h"

class IMessages;
class TCharTables;

struct TCustomSortResult {
    bool Success = false;
    TSortLevels Levels;     // the levels in order, when Success
    int ErrorPosition = 0;  // 0-based text position of the first error
    std::string Message;    // the error's text; empty for an empty text
};

// Parses text into sort levels. In collocation mode "def", "orig" and Reverse items are unknown
// and the items must stand in left-to-right order. A failure is shown through report, when given
// (the dialog beeps before it); an empty text fails without a message.
TCustomSortResult ParseCustomSort(const TCharTables& tables, const std::string& text, IMessages* report,
                                  bool collocationMode);
