#include "corpus/CorporaListRules.h"

#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"

TCorporaListButtons CorporaListButtons(const CorpusRegistry& registry, const std::vector<int>& selection, bool busy) {
    TCorporaListButtons buttons;
    bool any = false;
    for (int index : selection) {
        if (index < 0 || index >= registry.Count()) continue;
        any = true;
        if (registry.IsKeptUrlCopy(index)) buttons.Reload = true;
    }
    buttons.Show = any;
    buttons.Remove = any && !busy;
    return buttons;
}

std::string CorporaListText(const std::string& name) {
    if (!IsUrl(name)) return name;
    const std::size_t start = name.find("://") + 3;
    const std::size_t end = name.find('/', start);
    const std::string authority = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const std::size_t at = authority.rfind('@');
    if (at == std::string::npos) return name;
    const std::size_t colon = authority.find(':');
    if (colon == std::string::npos || colon > at) return name;
    // user:password@host -> user@host
    return name.substr(0, start + colon) + name.substr(start + at);
}
