/*
 * Runs UrlForDisplay over a table of URLs and compares each result with the expected text, so that
 * a password goes and the rest stays byte for byte.
 */
#include <gtest/gtest.h>

#include "corpus/UrlForDisplay.h"
#include "support/CaseLabel.h"

struct UrlCase {
    const char* url;
    const char* shown;
};

void PrintTo(const UrlCase& c, std::ostream* out) { *out << CaseLabel(c.url); }

class UrlForDisplayTable : public ::testing::TestWithParam<UrlCase> {};

TEST_P(UrlForDisplayTable, LeavesOutOnlyThePassword) {
    EXPECT_EQ(UrlForDisplay(GetParam().url), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, UrlForDisplayTable,
                         ::testing::Values(UrlCase{"ftp://ann:pw@h/x", "ftp://ann@h/x"},
                                           UrlCase{"http://h/x", "http://h/x"},
                                           UrlCase{"http://ann@h/x", "http://ann@h/x"},
                                           UrlCase{"http://h:8080/x", "http://h:8080/x"},
                                           UrlCase{"http://ann:p@ss@h:21/x", "http://ann@h:21/x"},
                                           UrlCase{"http://h/a:b@c", "http://h/a:b@c"},
                                           UrlCase{"ftp://ann:pw@h", "ftp://ann@h"},
                                           UrlCase{"plain/file.txt", "plain/file.txt"}));
