/*
 * Pins the exact texts that FormatByteSize and FormatWordCount return, as tables of input and
 * expected output. Word counts depend on LC_ALL, so their tests change that variable inside a
 * fixture that puts it back afterwards, while byte sizes are checked without touching the
 * environment.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "corpus/SizeFormat.h"

TEST(FormatByteSize, UnitsBoundariesAndPlurals) {
    // The unit is chosen before rounding: 1048575 / 1024 is 1023.999, which prints as 1024.00
    // kbytes and does not move up to 1.00 mbytes. A negative size gives empty text in both forms.
    struct {
        std::int64_t Bytes;
        const char* WithUnit;
        const char* Plain;
    } cases[] = {
        {-1, "", ""},
        {0, "0 bytes", "0"},
        {1, "1 byte", "1"},
        {2, "2 bytes", "2"},
        {1023, "1023 bytes", "1023"},
        {1024, "1.00 kbytes", "1.00"},
        {1536, "1.50 kbytes", "1.50"},
        {1048575, "1024.00 kbytes", "1024.00"},
        {1048576, "1.00 mbytes", "1.00"},
        {6174000, "5.89 mbytes", "5.89"},
        {2147483647, "2048.00 mbytes", "2048.00"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatByteSize(c.Bytes, true), c.WithUnit) << c.Bytes;
        EXPECT_EQ(FormatByteSize(c.Bytes, false), c.Plain) << c.Bytes;
    }
}

// The thousands separator follows the user's numeric locale, named by the environment.
class FormatWordCountTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* value = std::getenv("LC_ALL")) saved = value, hadValue = true;
    }
    void TearDown() override {
        if (hadValue) ::setenv("LC_ALL", saved.c_str(), 1);
        else ::unsetenv("LC_ALL");
    }
    std::string saved;
    // Tells an unset variable from one set to empty text; saved is empty in both cases.
    bool hadValue = false;
};

TEST_F(FormatWordCountTest, SeparatorEveryThreeDigitsAndPlural) {
    ::setenv("LC_ALL", "en_US.UTF-8", 1);
    struct {
        std::int64_t Words;
        const char* Text;
    } cases[] = {
        {0, "0 words"},       {1, "1 word"},           {2, "2 words"},
        {999, "999 words"},   {1000, "1,000 words"},   {1234567, "1,234,567 words"},
        {100000, "100,000 words"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatWordCount(c.Words), c.Text) << c.Words;
}

TEST_F(FormatWordCountTest, LocaleDecidesTheSeparator) {
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(FormatWordCount(1234567), "1.234.567 words");
    ::setenv("LC_ALL", "C", 1);
    // The C locale defines no thousands separator, yet commas are still expected here.
    EXPECT_EQ(FormatWordCount(1234567), "1,234,567 words");
}
