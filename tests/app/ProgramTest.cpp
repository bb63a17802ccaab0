#include <gtest/gtest.h>

#include "app/Program.h"

TEST(Program, IsBusyWhileAnyOfItsLongJobsRuns) {
    bool TBusyFlags::*const jobs[] = {&TBusyFlags::LoadingFiles,    &TBusyFlags::CollectingAfterLoad,
                                      &TBusyFlags::SearchRunning,   &TBusyFlags::SavingOutput,
                                      &TBusyFlags::PrintingOutput,  &TBusyFlags::CountingFrequencies,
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
    EXPECT_EQ(program.VersionText, "Version 2.0 (Build 229)");
    EXPECT_EQ(std::string(Program::ProductTitle), "Kwixel Pro");
}
