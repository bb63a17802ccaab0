#include <gtest/gtest.h>

#include <regex>

#include "app/Program.h"

TEST(Program, IsBusyWhileAnyOfItsLongJobsRuns) {
    bool TBusyFlags::*const jobs[] = {&TBusyFlags::LoadingFiles, &TBusyFlags::CollectingAfterLoad,
                                      &TBusyFlags::SearchRunning, &TBusyFlags::SavingOutput,
                                      &TBusyFlags::PrintingOutput, &TBusyFlags::CountingFrequencies,
                                      &TBusyFlags::CollectingTagInfo};
    Program program({"/p/", "/c/", "/t/"});
    EXPECT_FALSE(program.IsBusy());
    for (std::size_t i = 0; i < std::size(jobs); ++i) {
        program.Busy = TBusyFlags{};
        program.Busy.*jobs[i] = true;
        EXPECT_TRUE(program.IsBusy()) << "job " << i;
    }
    program.Busy = TBusyFlags{};
    EXPECT_FALSE(program.IsBusy());
}

TEST(Program, StartsWithTheTitleAndVersionItShowsAndAnnounces) {
    // The window caption starts as the product's name; the About box and every HTTP request carry
    // the version text, so a server sees which build asks.
    Program program({"/p/", "/c/", "/t/"});
    EXPECT_EQ(program.TitleText, Program::ProductTitle);
    EXPECT_EQ(program.VersionText, BuildVersionText());
    // The version of the build with its build number in at least three digits, as in "Version 2.0 (Build 229)".
    EXPECT_TRUE(std::regex_match(program.VersionText, std::regex(R"(Version [0-9]+\.[0-9]+ \(Build [0-9]{3,}\))")))
        << program.VersionText;
    EXPECT_EQ(program.VersionText.rfind(std::string("Version ") + KWIXEL_VERSION + " ", 0), 0u) << program.VersionText;
    EXPECT_EQ(std::string(Program::ProductTitle), "Kwixel Pro");
}
