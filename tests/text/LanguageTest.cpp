// The language table, its look-ups, the installed languages and the user's default language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

#include <unicode/uchar.h>

#include "platform/CodePage.h"
#include "text/CharTables.h"
#include "tagset/ConcordConfig.h"
#include "text/Language.h"

namespace {

TEST(LanguageTable, EveryLanguageIsFoundAndItsTablesKnowItsLetters) {
    ConcordConfig config;
    config.SetDefaults();
    std::set<std::uint16_t> ids;
    for (const TLangMap& entry : LanguageTable()) {
        SCOPED_TRACE(entry.Name);
        EXPECT_TRUE(ids.insert(entry.Id).second) << std::hex << entry.Id;
        EXPECT_EQ(FindLanguage(entry.Id), &entry);
        EXPECT_NE(LanguageIdByName(entry.Name), 0);
        EXPECT_EQ(LanguageName(LanguageIdByName(entry.Name)), entry.Name);

        TCharTables tables;
        ASSERT_TRUE(tables.RebuildCharTables(entry.Id, config));
        EXPECT_EQ(tables.CodePage(), entry.CodePage);
        // Every upper-case letter of the code page beyond ASCII whose lower-case form it also holds:
        // both are letters, of their case, and each maps to the other.
        const TCodePage codePage(entry.CodePage);
        int pairs = 0;
        for (int upper = 0x80; upper <= 0xFF; ++upper) {
            const char32_t point = codePage.ToCodePoint(static_cast<unsigned char>(upper));
            if (point == TCodePage::NoCodePoint || !u_isupper(static_cast<UChar32>(point))) continue;
            const UChar32 lowerPoint = u_tolower(static_cast<UChar32>(point));
            const int lower = codePage.FromCodePoint(static_cast<char32_t>(lowerPoint));
            if (lower < 0 || lowerPoint == static_cast<UChar32>(point) || u_toupper(lowerPoint) != static_cast<UChar32>(point))
                continue;
            ++pairs;
            const auto u = static_cast<unsigned char>(upper), l = static_cast<unsigned char>(lower);
            EXPECT_TRUE(tables.IsCharAlpha(u) && tables.IsCharAlpha(l)) << upper;
            EXPECT_TRUE(tables.IsCharUpper(u)) << upper;
            EXPECT_FALSE(tables.IsCharUpper(l)) << lower;
            EXPECT_EQ(tables.LowerChar(u), l) << upper;
            EXPECT_EQ(tables.UpperChar(l), u) << lower;
        }
        EXPECT_GT(pairs, 0) << entry.CodePage;  // each of these code pages has letters beyond ASCII
    }
    // Settings files store the language by id: every one of the 74 languages a user may have
    // chosen must still be there to be found.
    EXPECT_EQ(ids.size(), 74u);
}

struct TLanguageCase {
    std::uint16_t Id;
    const char* Name;
    const char* CodePage;
};

TEST(LanguageTable, NamesAndCodePagesOfSampleEntries) {
    const TLanguageCase cases[] = {
        {0x0419, "Russian", "windows-1251"},
        {0x0408, "Greek", "windows-1253"},
        {0x0405, "Czech", "windows-1250"},
        {0x041F, "Turkish", "windows-1254"},
        {0x0425, "Estonian", "windows-1257"},
        {0x0C1A, "Serbian", "windows-1251"},
        {0x081A, "Serbian", "windows-1250"},
        {0x0409, "English (United States)", "windows-1252"},
        {0x040A, "Spanish (Traditional Sort)", "windows-1252"},
        {0x042D, "Basque", "windows-1252"},
    };
    for (const TLanguageCase& item : cases) {
        EXPECT_EQ(LanguageName(item.Id), item.Name);
        const TLangMap* entry = FindLanguage(item.Id);
        ASSERT_NE(entry, nullptr) << item.Name;
        EXPECT_STREQ(entry->CodePage, item.CodePage) << item.Name;
    }
}

TEST(LanguageTable, LookUps) {
    EXPECT_EQ(LanguageIdByName("Serbian"), 0x0C1A);  // the earlier of the two entries
    EXPECT_EQ(LanguageIdByName("German (Swiss)"), 0x0807);
    EXPECT_EQ(LanguageIdByName("german (swiss)"), 0);  // exact match only
    EXPECT_EQ(LanguageIdByName(""), 0);
    EXPECT_EQ(LanguageName(0x0411), "");  // not in the table
    EXPECT_EQ(LanguageName(0), "");
}

TEST(InstalledLanguages, ListsEachNameOnceInTableOrder) {
    const auto& names = InstalledLanguages();
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Serbian"), 1);
    EXPECT_EQ(names.front(), "Bulgarian");
    for (const std::string& name : names) EXPECT_NE(LanguageIdByName(name), 0) << name;
    EXPECT_NE(std::find(names.begin(), names.end(), "English (United Kingdom)"), names.end());
}

TEST(LanguageIdFromLocaleText, MapsPosixLocaleNames) {
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"en_GB.UTF-8", 0x0809},
        {"en_US", 0x0409},
        {"de_AT.utf8", 0x0C07},
        {"ru_RU.CP1251", 0x0419},
        {"es_ES.UTF-8", 0x0C0A},  // modern sort, not the traditional one
        {"sr_RS", 0x0C1A},
        {"sr_RS@latin", 0x081A},
        {"sr@latin", 0x081A},
        {"de", 0x0407},
        {"en", 0x0409},
        {"pt", 0x0816},
        {"C", 0},
        {"C.UTF-8", 0},
        {"POSIX", 0},
        {"ja_JP.UTF-8", 0},
        {"", 0},
    };
    for (const auto& [text, id] : cases) EXPECT_EQ(LanguageIdFromLocaleText(text), id) << text;
}

// Sets or clears the locale variables for one test and restores them afterwards.
class LocaleEnvironment : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : names) {
            const char* value = std::getenv(name);
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
            else unsetenv(names[i]);
        }
    }
    static constexpr const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
};

TEST_F(LocaleEnvironment, UserDefaultLanguageFollowsTheVariables) {
    EXPECT_EQ(UserDefaultLanguageId(), 0x0409);  // none set
    setenv("LANG", "en_GB.UTF-8", 1);
    EXPECT_EQ(UserDefaultLanguageId(), 0x0809);
    setenv("LC_MESSAGES", "fr_CA.UTF-8", 1);
    EXPECT_EQ(UserDefaultLanguageId(), 0x0C0C);
    setenv("LC_ALL", "el_GR.UTF-8", 1);
    EXPECT_EQ(UserDefaultLanguageId(), 0x0408);
    setenv("LC_ALL", "", 1);  // empty counts as not set
    EXPECT_EQ(UserDefaultLanguageId(), 0x0C0C);
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);  // set but unknown: the built-in default
    EXPECT_EQ(UserDefaultLanguageId(), 0x0409);
}

}  // namespace
