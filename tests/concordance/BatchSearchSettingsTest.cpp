/*
 * Checks how the batch search settings are read from an ini file and written back. Each test
 * writes a small file to the temporary directory, opens it as a TIniFile and lets
 * ReadBatchSearchConfig fill a ConcordConfig. The cases are a file without the section, values out
 * of range, and settings that go through WriteBatchSearchConfig and back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "concordance/BatchSearchSettings.h"
#include "settings/IniFile.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

// Binary mode keeps the CR LF of the text as given. The stream is a temporary that closes at the
// end of its statement, so the file is complete before a caller opens it. A file of the same name
// from an earlier run is replaced.
std::filesystem::path WriteIni(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace

TEST(BatchSearchSettings, AbsentSectionGivesTheDefaults) {
    TCharTables tables;
    ConcordConfig config;
    // Set to something other than the defaults first, so the test shows that reading resets the
    // fields and does not just leave them alone.
    config.BatchFirstKey = 3;
    config.BatchSortLevels = TSortLevels{{1, false}};
    TIniFile file(WriteIni("kwx-batch-empty.ini", "").string());
    ReadBatchSearchConfig(config, tables, file);
    EXPECT_EQ(config.BatchContext, TContextSpec{});
    EXPECT_EQ(config.BatchFirstKey, skNone);
    EXPECT_EQ(config.BatchSecondKey, skNone);
    EXPECT_EQ(config.BatchThirdKey, skNone);
    EXPECT_FALSE(config.BatchSortLevels.has_value());
    EXPECT_FALSE(config.BatchSuppressTags || config.BatchSuppressPartOfSpeech || config.BatchSuppressWords);
}

TEST(BatchSearchSettings, OutOfRangeValuesAndAllThreeSuppressFlags) {
    TCharTables tables;
    ConcordConfig config;
    TIniFile file(WriteIni("kwx-batch-bad.ini",
                           "[BatchSearchConfiguration]\r\nBatchContextType=7\r\nFirst sort=12\r\n"
                           "Second sort=-1\r\nThird sort=9\r\nSuppressTags=1\r\nSuppressPartOfSpeech=1\r\n"
                           "SuppressWords=1\r\nAdvCollocation=1\r\nAdvCollocationText=1l,,x\r\n")
                      .string());
    ReadBatchSearchConfig(config, tables, file);
    EXPECT_EQ(config.BatchContext.Type, ctCharacters);
    EXPECT_EQ(config.BatchFirstKey, skNone);   // 12 reads as none
    EXPECT_EQ(config.BatchSecondKey, skNone);  // below 0 too
    // 9 is kept, while 12 above reads as none.
    EXPECT_EQ(config.BatchThirdKey, 9);
    EXPECT_TRUE(config.BatchSuppressTags);
    EXPECT_TRUE(config.BatchSuppressPartOfSpeech);
    EXPECT_FALSE(config.BatchSuppressWords);           // never all three
    EXPECT_FALSE(config.BatchSortLevels.has_value());  // the text does not parse
    // The text is kept as it was written even though no sort levels come of it.
    EXPECT_EQ(config.AdvCollocationText, "1l,,x");
}

TEST(BatchSearchSettings, RoundTripThroughARealFile) {
    TCharTables tables;
    ConcordConfig written;
    written.BatchContext.Type = ctWords;
    written.BatchContext.Sizes = {100, 12, 4, 1};
    written.BatchSuppressPartOfSpeech = true;
    written.BatchFirstKey = 3;
    written.BatchFirstReverse = true;
    // Key 0 is the search term and differs from skNone, so it must come back as 0 and not as no
    // key.
    written.BatchSecondKey = 0;
    written.AdvCollocationText = "1l,0,1r";
    written.BatchSortLevels = TSortLevels{{3, false}, {0, false}, {4, false}};

    auto path = WriteIni("kwx-batch-roundtrip.ini", "");
    {
        // The writing object ends with this block, after UpdateFile, so the second TIniFile has to
        // take its values from the file itself.
        TIniFile file(path.string());
        WriteBatchSearchConfig(written, file);
        file.UpdateFile();
    }
    TIniFile file(path.string());
    ConcordConfig read;
    ReadBatchSearchConfig(read, tables, file);
    EXPECT_EQ(read.BatchContext, written.BatchContext);
    EXPECT_TRUE(read.BatchSuppressPartOfSpeech);
    EXPECT_EQ(read.BatchFirstKey, 3);
    EXPECT_TRUE(read.BatchFirstReverse);
    EXPECT_EQ(read.BatchSecondKey, 0);
    // Never set above, so the default has to survive the writing and reading too.
    EXPECT_EQ(read.BatchThirdKey, skNone);
    ASSERT_TRUE(read.BatchSortLevels.has_value());
    EXPECT_EQ(read.BatchSortLevels->size(), 3u);
    EXPECT_EQ(read.AdvCollocationText, "1l,0,1r");
}
