// The languages the program knows: a fixed table of 16-bit language identifiers and their names,
// each with the locale and the single-byte ANSI code page that serve it, and the user's default
// language taken from the environment's locale variables. Plain functions over constant data:
// safe from any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TLangMap {
    std::uint16_t Id;
    const char* Name;
    const char* Locale;    // locale of classification, case mapping and collation
    const char* CodePage;  // the language's single-byte code page, e.g. "windows-1252"
};

constexpr std::uint16_t DefaultLanguageId = 0x0409;  // English (United States)

// The language table, in its fixed order (searched front to back).
const std::vector<TLangMap>& LanguageTable();

// The first entry with that identifier, or null.
const TLangMap* FindLanguage(std::uint16_t id);

// The name of the first entry with that identifier, or empty when the table has none.
std::string LanguageName(std::uint16_t id);

// The identifier of the first entry with exactly that name, or 0.
std::uint16_t LanguageIdByName(const std::string& name);

// The names of the table's languages whose locale the locale service has, in table order, each
// once. Built on the first call and kept.
const std::vector<std::string>& InstalledLanguages();

// The user's default language: from the first set of LC_ALL, LC_MESSAGES, LANG (e.g. "en_GB.UTF-8"
// gives 0x0809), else English (United States).
std::uint16_t UserDefaultLanguageId();

// The same from one locale text such as "ru_RU.UTF-8" or "sr@latin"; 0 when no entry fits.
std::uint16_t LanguageIdFromLocaleText(const std::string& localeText);
