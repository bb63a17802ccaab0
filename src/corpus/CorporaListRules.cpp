/*
 * Works out which dialog buttons a selection enables and what text a corpus name is shown as.
 */
#include "corpus/CorporaListRules.h"

#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/UrlForDisplay.h"

TCorporaListButtons CorporaListButtons(const CorpusRegistry& registry, const std::vector<int>& selection, bool busy) {
    TCorporaListButtons buttons;
    bool any = false;
    for (int index : selection) {
        // Lines outside the registry are skipped, so a selection of only -1 enables nothing.
        if (index < 0 || index >= registry.Count()) continue;
        any = true;
        if (registry.IsKeptUrlCopy(index)) buttons.Reload = true;
    }
    buttons.Show = any;
    buttons.Remove = any && !busy;
    return buttons;
}

std::string CorporaListText(const std::string& name) { return IsUrl(name) ? UrlForDisplay(name) : name; }
