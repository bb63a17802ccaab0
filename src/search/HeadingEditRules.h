// The rules of the heading editor: when its OK works, which names it refuses, and how the edited
// heading goes into the headings list. Plain functions; user-interface thread (names compare under
// the language's case rules).
#pragma once

#include <string>

#include "search/Headings.h"

class TCharTables;

// What the editor's five fields hold.
struct THeadingFields {
    std::string Name;
    THeadRecord Record;
};

// True while the name and all four texts hold more than spaces.
bool HeadingFieldsComplete(const THeadingFields& fields);

// The warning that refuses the name, or empty when it may be stored: for a new heading
// (editedIndex -1) any heading of that name, for an edited one another heading of that name,
// compared without surrounding spaces and without regard to case.
std::string HeadingNameRefusal(const THeadingsList& list, const TCharTables& tables, const THeadingFields& fields,
                               int editedIndex);

// Stores the heading: the name without surrounding spaces, the four texts as typed; a new one is
// appended, an edited one is removed and appended again. The caller has checked the name.
void StoreHeading(THeadingsList& list, const THeadingFields& fields, int editedIndex);
