#include <gtest/gtest.h>

#include "app/Program.h"

TEST(Program, VersionTextAndStartState) {
    Program program({"/p/", "/c/", "/t/"});
    EXPECT_EQ(program.VersionText, "Version 2.0 (Build 229)");
    EXPECT_EQ(program.TitleText, "Kwixel Pro");
    EXPECT_FALSE(program.IsBusy());
    program.Busy.PrintingOutput = true;
    EXPECT_TRUE(program.IsBusy());
}
