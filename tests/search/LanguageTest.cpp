// The language table, its look-ups, the installed languages and the user's default language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>

#include "platform/CodePage.h"
#include "text/Language.h"

namespace {

TEST(LanguageTable, HoldsTheKnownLanguagesWithUsableCodePages) {
    const auto& table = LanguageTable();
    // The exact size is pinned, so adding or removing a language means changing this number too.
    ASSERT_EQ(table.size(), 74u);
    std::set<std::uint16_t> ids;
    for (const TLangMap& entry : table) {
        // Inserting an id that is already in the set reports false, which is how a duplicate is
        // caught.
        EXPECT_TRUE(ids.insert(entry.Id).second) << std::hex << entry.Id;
        EXPECT_NO_THROW(TCodePage{entry.CodePage}) << entry.Name;
    }
}

struct TLanguageCase {
    std::uint16_t Id;
    const char* Name;
    const char* CodePage;
};

// "Serbian" appears under two ids with different code pages, so the name alone does not settle the
// encoding; the id does.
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
        // The check must stop the test, because the next line reads through the pointer.
        ASSERT_NE(entry, nullptr) << item.Name;
        EXPECT_STREQ(entry->CodePage, item.CodePage) << item.Name;
    }
}

// A failed look-up is reported by value, not by an exception: 0 for an unknown name and an empty
// string for an unknown id.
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
    // A set drops repeats, so equal sizes mean that no name occurs twice. "Serbian" is the telling
    // case, with two table entries but one name in this list.
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    EXPECT_EQ(std::count(names.begin(), names.end(), "Serbian"), 1);
    EXPECT_EQ(names.front(), "Bulgarian");
    for (const std::string& name : names) EXPECT_NE(LanguageIdByName(name), 0) << name;
    EXPECT_NE(std::find(names.begin(), names.end(), "English (United Kingdom)"), names.end());
}

// The part after the dot does not affect the result, but "@latin" does: it turns Serbian from
// 0x0C1A into 0x081A, with or without a territory. A bare language code gets one fixed regional
// entry, such as 0x0816 for "pt". Unknown and empty names give 0.
TEST(LanguageIdFromLocaleText, MapsPosixLocaleNames) {
    const std::pair<const char*, std::uint16_t> cases[] = {
        {"en_GB.UTF-8", 0x0809},
        {"en_US", 0x0409},
        {"de_AT.utf8", 0x0C07},
        {"ru_RU.CP1251", 0x0419},
        {"es_ES.UTF-8", 0x0C0A},   // modern sort, not the traditional one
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
            // The value is copied before the variable is cleared, since the pointer from getenv
            // may not outlive that change. An empty optional marks a variable that was not set,
            // which differs from one set to an empty string.
            saved.push_back(value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
    }
    void TearDown() override {
        // Saved values are matched to names by position, so this loop relies on SetUp having
        // stored one entry per name in the same order.
        for (std::size_t i = 0; i < std::size(names); ++i) {
            if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
            else unsetenv(names[i]);
        }
    }
    static constexpr const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
};

// LC_ALL outranks LC_MESSAGES, which outranks LANG. The lower variables stay set while a higher
// one is added, so each step proves precedence and not just reading.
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
    // LANG still holds "en_GB.UTF-8" here, which would give 0x0809. The result 0x0409 shows that
    // the first non-empty variable decides, and that an unknown value does not pass the choice on
    // to the next one.
    setenv("LC_MESSAGES", "ja_JP.UTF-8", 1);  // set but unknown: the built-in default
    EXPECT_EQ(UserDefaultLanguageId(), 0x0409);
}

}  // namespace
