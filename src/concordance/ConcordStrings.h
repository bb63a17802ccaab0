// TConcordStrings: the read-only string list a concordance view shows over one TConcordItems,
// which it does not own. Item i is the display line of hit i, built from the corpus each time it
// is asked for (so each Get rewrites that hit's HitFormat). Records enter the list only through
// the window's add operation: Clear and Insert are refused. User-interface thread only.
#pragma once

#include <string>

#include "base/Errors.h"
#include "concordance/ConcordItems.h"
#include "concordance/ConcordanceEnvironment.h"

// A string-list operation this list does not offer; what() names it.
class EUnsupportedListMethod : public EKwixelError {
public:
    using EKwixelError::EKwixelError;
};

// The text shown in place of a line that could not be built.
constexpr const char* LineFailedText = "<out of memory>";
// What a concealed hit shows instead of its text.
constexpr const char* ConcealedHitText = "----------";

class TConcordStrings {
public:
    TConcordStrings(const TConcordanceEnvironment& environment, TConcordItems& items)
        : environment(environment), items(items) {}

    int Count() const { return items.Count(); }
    // The display line of hit index with the list's context and suppress flags; with ConcealHits
    // the hit is replaced by ten dashes and its span covers them. A line that cannot be built reads
    // "<out of memory>" and leaves the hit without a span; the list goes on working.
    std::string Get(int index) const;
    // Frees hit index and removes it.
    void Delete(int index) { items.Delete(index); }
    // Refused: "\"Clear\" is unsupported method for TConcordStrings".
    [[noreturn]] void Clear();
    // Refused: "\"Insert\" is unsupported method for TConcordStrings".
    [[noreturn]] void Insert(int index, const std::string& text);

    TConcordItems& Items() const { return items; }

private:
    TConcordanceEnvironment environment;
    TConcordItems& items;
};

// The display line of hit index cut down to its span: the hit as it is shown, with the current
// suppressions (and dashes when hits are concealed; the "Display Info" command switches that off
// for the call).
std::string GetHitText(const TConcordStrings& strings, int index);
