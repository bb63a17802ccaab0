// What the "List of Open Corpora" dialog shows and allows: the text of each entry's line and which
// of its buttons work for a selection of lines. Plain functions over the registry; user-interface
// thread.
#pragma once

#include <string>
#include <vector>

class CorpusRegistry;

struct TCorporaListButtons {
    bool Remove = false;   // some line selected and nothing busy
    bool Show = false;     // some line selected
    bool Reload = false;   // some selected entry is a URL read from a kept copy
};

TCorporaListButtons CorporaListButtons(const CorpusRegistry& registry, const std::vector<int>& selection, bool busy);

// The line of an entry: its name, a URL without the password it may carry.
std::string CorporaListText(const std::string& name);
