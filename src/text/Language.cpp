/*
 * Ties 16-bit language identifiers to a name, an ICU locale and a code page, and finds identifiers
 * from names or from POSIX locale texts. ICU locale names and POSIX texts are both broken into
 * TLocaleParts, so matching compares language, region and script instead of spelling.
 * UserDefaultLanguageId hands an environment value to LanguageIdFromLocaleText, which splits it
 * and searches the table, mostly through FindByParts. The table and the list of installed names
 * are built on first use and constant afterwards. Searches return the first hit, so the order of
 * the table's entries affects results.
 */
#include "text/Language.h"

#include <cctype>
#include <cstdlib>
#include <set>

#include <unicode/uloc.h>

namespace {

constexpr const char* cp1250 = "windows-1250";  // Central European
constexpr const char* cp1251 = "windows-1251";  // Cyrillic
constexpr const char* cp1252 = "windows-1252";  // Western
constexpr const char* cp1253 = "windows-1253";  // Greek
constexpr const char* cp1254 = "windows-1254";  // Turkish
constexpr const char* cp1257 = "windows-1257";  // Baltic

// The fields of a locale that decide which table entry it stands for.
struct TLocaleParts {
    std::string Language;
    std::string Script;
    std::string Region;
    // True for an ICU name with an "@" part, such as "es_ES@collation=traditional".
    // SplitPosixLocale leaves it false and Fits ignores it; FindByParts uses it to order its
    // search.
    bool HasKeywords = false;
};

// ICU picks out the parts: "sr_Cyrl_RS" gives "sr", "Cyrl" and "RS". A part the name lacks comes
// back as an empty string, and a failed call leaves its field empty too.
TLocaleParts SplitIcuLocale(const char* locale) {
    TLocaleParts parts;
    char buffer[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    uloc_getLanguage(locale, buffer, sizeof buffer, &status);
    if (U_SUCCESS(status)) parts.Language = buffer;
    // ICU functions return at once when the status passed in already holds a failure, so it is
    // reset before the next call; otherwise one failed part would lose those after it.
    status = U_ZERO_ERROR;
    uloc_getScript(locale, buffer, sizeof buffer, &status);
    if (U_SUCCESS(status)) parts.Script = buffer;
    status = U_ZERO_ERROR;
    uloc_getCountry(locale, buffer, sizeof buffer, &status);
    if (U_SUCCESS(status)) parts.Region = buffer;
    parts.HasKeywords = std::string(locale).find('@') != std::string::npos;
    return parts;
}

std::string Lower(std::string text) {
    // The cast matters: std::tolower is undefined for a negative value other than EOF, which a
    // plain char above 0x7F can be.
    for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

std::string Upper(std::string text) {
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

// "ll_RR.codeset@modifier" as the C library writes locale names.
TLocaleParts SplitPosixLocale(const std::string& text) {
    TLocaleParts parts;
    // With no separator, end is npos and the whole text is the language. In "sr@latin" the first
    // separator is "@", so the region stays empty.
    std::size_t end = text.find_first_of("_.@");
    parts.Language = Lower(text.substr(0, end));
    if (end != std::string::npos && text[end] == '_') {
        std::size_t regionEnd = text.find_first_of(".@", end + 1);
        // For "pt_BR.UTF-8", end is 2 and regionEnd is 5, so 5 - 2 - 1 = 2 characters are taken:
        // "BR".
        parts.Region = Upper(text.substr(end + 1, regionEnd == std::string::npos ? std::string::npos : regionEnd - end - 1));
    }
    std::size_t at = text.find('@');
    if (at != std::string::npos) {
        std::string modifier = Lower(text.substr(at + 1));
        // Other modifiers, such as "euro", leave the script empty, which Fits accepts for an entry
        // of whatever script.
        if (modifier == "latin") parts.Script = "Latn";
        else if (modifier == "cyrillic") parts.Script = "Cyrl";
    }
    return parts;
}

// Language and region must be equal, while an empty script on either side matches. So "sr_RS" fits
// both Serbian entries and table order picks 0x0C1A, but "sr_RS@latin" fits 0x081A alone.
bool Fits(const TLocaleParts& entry, const TLocaleParts& wanted) {
    return entry.Language == wanted.Language && entry.Region == wanted.Region &&
           (wanted.Script.empty() || entry.Script.empty() || entry.Script == wanted.Script);
}

// The first entry for language and region, entries with a special collation last.
std::uint16_t FindByParts(const TLocaleParts& wanted) {
    for (int pass = 0; pass < 2; ++pass) {
        for (const TLangMap& entry : LanguageTable()) {
            TLocaleParts parts = SplitIcuLocale(entry.Locale);
            // Pass 0 skips entries with keywords, pass 1 skips those without. Thus "es_ES" gives
            // 0x0C0A, although 0x040A stands earlier in the table with the same language and
            // region.
            if (parts.HasKeywords == (pass == 0)) continue;
            if (Fits(parts, wanted)) return entry.Id;
        }
    }
    // No table entry has the identifier 0, so callers can use it to mean "not found".
    return 0;
}

}  // namespace

const std::vector<TLangMap>& LanguageTable() {
    // A local static is initialised once even when several threads arrive together. The vector is
    // const from then on, so the entry pointers that FindLanguage hands out stay valid.
    static const std::vector<TLangMap> table = {
        {0x0402, "Bulgarian", "bg_BG", cp1251},
        {0x0403, "Catalan", "ca_ES", cp1252},
        {0x0405, "Czech", "cs_CZ", cp1250},
        {0x0406, "Danish", "da_DK", cp1252},
        {0x0407, "German (Standard)", "de_DE", cp1252},
        {0x0807, "German (Swiss)", "de_CH", cp1252},
        {0x0C07, "German (Austrian)", "de_AT", cp1252},
        {0x1007, "German (Luxembourg)", "de_LU", cp1252},
        {0x1407, "German (Liechtenstein)", "de_LI", cp1252},
        {0x0408, "Greek", "el_GR", cp1253},
        {0x0409, "English (United States)", "en_US", cp1252},
        {0x0809, "English (United Kingdom)", "en_GB", cp1252},
        {0x0C09, "English (Australian)", "en_AU", cp1252},
        {0x1009, "English (Canadian)", "en_CA", cp1252},
        {0x1409, "English (New Zealand)", "en_NZ", cp1252},
        {0x1809, "English (Ireland)", "en_IE", cp1252},
        {0x1C09, "English (South Africa)", "en_ZA", cp1252},
        {0x2009, "English (Jamaica)", "en_JM", cp1252},
        {0x2409, "English (Caribbean)", "en_029", cp1252},
        {0x2809, "English (Belize)", "en_BZ", cp1252},
        {0x2C09, "English (Trinidad)", "en_TT", cp1252},
        {0x040A, "Spanish (Traditional Sort)", "es_ES@collation=traditional", cp1252},
        {0x080A, "Spanish (Mexican)", "es_MX", cp1252},
        {0x0C0A, "Spanish (Modern Sort)", "es_ES", cp1252},
        {0x100A, "Spanish (Guatemala)", "es_GT", cp1252},
        {0x140A, "Spanish (Costa Rica)", "es_CR", cp1252},
        {0x180A, "Spanish (Panama)", "es_PA", cp1252},
        {0x1C0A, "Spanish (Dominican Republic)", "es_DO", cp1252},
        {0x200A, "Spanish (Venezuela)", "es_VE", cp1252},
        {0x240A, "Spanish (Colombia)", "es_CO", cp1252},
        {0x280A, "Spanish (Peru)", "es_PE", cp1252},
        {0x2C0A, "Spanish (Argentina)", "es_AR", cp1252},
        {0x300A, "Spanish (Ecuador)", "es_EC", cp1252},
        {0x340A, "Spanish (Chile)", "es_CL", cp1252},
        {0x380A, "Spanish (Uruguay)", "es_UY", cp1252},
        {0x3C0A, "Spanish (Paraguay)", "es_PY", cp1252},
        {0x400A, "Spanish (Bolivia)", "es_BO", cp1252},
        {0x440A, "Spanish (El Salvador)", "es_SV", cp1252},
        {0x480A, "Spanish (Honduras)", "es_HN", cp1252},
        {0x4C0A, "Spanish (Nicaragua)", "es_NI", cp1252},
        {0x500A, "Spanish (Puerto Rico)", "es_PR", cp1252},
        {0x040B, "Finnish", "fi_FI", cp1252},
        {0x040C, "French (Standard)", "fr_FR", cp1252},
        {0x080C, "French (Belgian)", "fr_BE", cp1252},
        {0x0C0C, "French (Canadian)", "fr_CA", cp1252},
        {0x100C, "French (Swiss)", "fr_CH", cp1252},
        {0x140C, "French (Luxembourg)", "fr_LU", cp1252},
        {0x040E, "Hungarian", "hu_HU", cp1250},
        {0x040F, "Icelandic", "is_IS", cp1252},
        {0x0410, "Italian (Standard)", "it_IT", cp1252},
        {0x0810, "Italian (Swiss)", "it_CH", cp1252},
        {0x0413, "Dutch (Standard)", "nl_NL", cp1252},
        {0x0813, "Dutch (Belgian)", "nl_BE", cp1252},
        {0x0414, "Norwegian (Bokmal)", "nb_NO", cp1252},
        {0x0814, "Norwegian (Nynorsk)", "nn_NO", cp1252},
        {0x0415, "Polish", "pl_PL", cp1250},
        {0x0416, "Portuguese (Brazilian)", "pt_BR", cp1252},
        {0x0816, "Portuguese (Standard)", "pt_PT", cp1252},
        {0x0418, "Romanian", "ro_RO", cp1250},
        {0x0419, "Russian", "ru_RU", cp1251},
        {0x0C1A, "Serbian", "sr_Cyrl_RS", cp1251},
        {0x041B, "Slovak", "sk_SK", cp1250},
        {0x041C, "Albanian", "sq_AL", cp1250},
        {0x041D, "Swedish", "sv_SE", cp1252},
        {0x081D, "Swedish (Finland)", "sv_FI", cp1252},
        {0x041F, "Turkish", "tr_TR", cp1254},
        {0x0422, "Ukrainian", "uk_UA", cp1251},
        {0x0423, "Belarusian", "be_BY", cp1251},
        {0x0424, "Slovenian", "sl_SI", cp1250},
        {0x0425, "Estonian", "et_EE", cp1257},
        {0x0426, "Latvian", "lv_LV", cp1257},
        {0x0427, "Lithuanian", "lt_LT", cp1257},
        {0x081A, "Serbian", "sr_Latn_RS", cp1250},
        {0x042D, "Basque", "eu_ES", cp1252},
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

// Two entries are named "Serbian"; the earlier one, 0x0C1A, is the answer for that name.
std::uint16_t LanguageIdByName(const std::string& name) {
    for (const TLangMap& entry : LanguageTable())
        if (name == entry.Name) return entry.Id;
    return 0;
}

const std::vector<std::string>& InstalledLanguages() {
    // A language counts as installed when the locale service has data for its language; a
    // region or script it lacks falls back to that language's own data.
    static const std::vector<std::string> names = [] {
        // Holds bare language codes, so the many regional locales ICU lists for one language
        // collapse into one element.
        std::set<std::string> available;
        for (int32_t i = 0, count = uloc_countAvailable(); i < count; ++i)
            available.insert(SplitIcuLocale(uloc_getAvailable(i)).Language);
        std::vector<std::string> list;
        for (const TLangMap& entry : LanguageTable()) {
            if (!available.count(SplitIcuLocale(entry.Locale).Language)) continue;
            // The list is searched by hand because it must keep table order; "Serbian", which two
            // entries share, is added once.
            bool known = false;
            for (const std::string& name : list) known = known || name == entry.Name;
            if (!known) list.push_back(entry.Name);
        }
        return list;
    }();
    return names;
}

std::uint16_t LanguageIdFromLocaleText(const std::string& localeText) {
    TLocaleParts wanted = SplitPosixLocale(localeText);
    // Reached for an empty text and for one that begins with a separator, such as ".UTF-8".
    if (wanted.Language.empty()) return 0;
    if (wanted.Region.empty()) {
        // A bare language: its home country first ("de" -> Germany), else its first entry.
        wanted.Region = Upper(wanted.Language);
        // Taking the language code as a region works for "de" or "es" ("ES" gives 0x0C0A). For
        // "en" there is no region "EN", so the search goes on below.
        if (std::uint16_t id = FindByParts(wanted)) return id;
        // Fits demands equal regions, so the guess is cleared here and the entry's region in the
        // loop. "en" then gives 0x0409, the first English entry, and "sr@latin" passes over the
        // Cyrillic entry to 0x081A.
        wanted.Region.clear();
        for (const TLangMap& entry : LanguageTable()) {
            TLocaleParts parts = SplitIcuLocale(entry.Locale);
            parts.Region.clear();
            if (Fits(parts, wanted)) return entry.Id;
        }
        return 0;
    }
    // A region that was given is not relaxed: "de_IT" gives 0, not another German entry.
    return FindByParts(wanted);
}

std::uint16_t UserDefaultLanguageId() {
    // The first variable that is set decides, as it does for the C library.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty value counts as unset, and the next one is tried.
        if (!value || !*value) continue;
        std::uint16_t id = LanguageIdFromLocaleText(value);
        // An unknown locale ends the search as well: with LC_ALL "ja_JP" and LANG "de_DE" the
        // result is DefaultLanguageId, and LANG is not looked at.
        return id ? id : DefaultLanguageId;
    }
    return DefaultLanguageId;
}
