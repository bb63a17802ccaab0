#include <gtest/gtest.h>

#include <regex>

#include "app/Program.h"

TEST(Program, VersionTextAndStartState) {
    Program program({"/p/", "/c/", "/t/"});
    // The version of the build with its build number in at least three digits, as in "Version 2.0 (Build 229)".
    EXPECT_TRUE(std::regex_match(program.VersionText, std::regex(R"(Version [0-9]+\.[0-9]+ \(Build [0-9]{3,}\))")))
        << program.VersionText;
    EXPECT_EQ(program.VersionText.rfind(std::string("Version ") + KWIXEL_VERSION + " ", 0), 0u) << program.VersionText;
    EXPECT_EQ(program.TitleText, "Kwixel Pro");
    EXPECT_FALSE(program.IsBusy());
    program.Busy.PrintingOutput = true;
    EXPECT_TRUE(program.IsBusy());
}
