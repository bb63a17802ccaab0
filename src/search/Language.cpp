/*
 * Answers look-ups between language ids and names by walking one fixed table. An unknown id gives
 * null or an empty name, and an unknown name gives 0.
 */
#include "search/Language.h"

const std::vector<TLangMap>& LanguageTable() {
    // Built on the first call and kept until exit, so the entry pointers that FindLanguage returns
    // stay valid.
    static const std::vector<TLangMap> table = {
        {0x0409, "English (United States)", "en_US", "windows-1252"},
    };
    return table;
}

const TLangMap* FindLanguage(std::uint16_t id) {
    for (const TLangMap& entry : LanguageTable())
        if (entry.Id == id) return &entry;
    return nullptr;
}

std::string LanguageName(std::uint16_t id) {
    const TLangMap* entry = FindLanguage(id);
    return entry ? entry->Name : "";
}

std::uint16_t LanguageIdByName(const std::string& name) {
    // The comparison is exact, case included.
    for (const TLangMap& entry : LanguageTable())
        if (name == entry.Name) return entry.Id;
    return 0;
}

const std::vector<std::string>& InstalledLanguages() {
    static const std::vector<std::string> names;
    return names;
}

std::uint16_t UserDefaultLanguageId() { return DefaultLanguageId; }

std::uint16_t LanguageIdFromLocaleText(const std::string&) { return 0; }
