/*
 * Checks how the program's settings reach the configuration file and return from it.
 * WriteSettingsFile stores them, ReadSettingsFile loads them into a Program, and ReadConfigInfo
 * does the reading from an already opened ini file. A typical test fills one Program, writes,
 * calls Renew to get a fresh Program over the same folders, and reads there, so that values can
 * only have come from disk. Other tests cover missing, damaged and unwritable files,
 * single-setting updates and the limits on stored numbers.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "app/Program.h"
#include "text/Language.h"
#include "settings/IniFile.h"
#include "app/SettingsFile.h"
#include "support/FakeMessages.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"

namespace {

// A program whose folders lie in a fresh temporary folder, reporting errors to a recorder.
struct TSettingsProgram {
    // Members are destroyed in reverse order, so the program goes first, while the message
    // recorder it points to and its folders still exist. Keep program last.
    TTestFolder root;
    TFakeMessages messages;
    std::unique_ptr<Program> program;

    TSettingsProgram() { Renew(); }
    // A new program over the same folders, as at the next start.
    void Renew() {
        // The new program is built before the old one is destroyed by the assignment, so both
        // exist for a moment.
        program = std::make_unique<Program>(TProgramFolders{root.File(""), root.File("config/"), root.File("")});
        // The recorder has to be attached again, since a new program knows nothing of it. Messages
        // recorded before Renew are kept.
        program->SetUserInterface(&messages, nullptr);
    }
    std::string ConfigFile() const { return root.File("config/KWIXPRO.INI"); }
};

}  // namespace

TEST(SettingsFile, NoFileGivesDefaultsAndTheEndOfTheRunCreatesOne) {
    TSettingsProgram s;
    Program& p = *s.program;
    ReadSettingsFile(p);
    // A missing file is the normal first start and must not be reported as an error.
    EXPECT_TRUE(s.messages.Errors().empty());
    EXPECT_EQ(p.Config.MaximumHits, 500u);
    EXPECT_EQ(p.Config.FrequencyOfHits, 1);
    EXPECT_EQ(p.Config.NonWordChars, DefaultNonWordChars);
    EXPECT_TRUE(p.Config.IgnoreCase);
    EXPECT_EQ(p.SentDelimiters, ".!?");
    EXPECT_EQ(p.LanguageId, UserDefaultLanguageId());
    EXPECT_EQ(p.SystemFontValue, SystemFont());

    WriteSettingsFile(p);
    EXPECT_TRUE(s.messages.Errors().empty());
    TIniFile written(s.ConfigFile());
    EXPECT_TRUE(written.SectionExists("ConcordanceConfiguration"));
    // Both keys must be written even though the test never set them.
    EXPECT_TRUE(written.ValueExists("GeneralConfiguration", "WorkspacePath"));
    EXPECT_TRUE(written.ValueExists("GeneralConfiguration", "SaveOnExit"));
    // A language the user never picked is not recorded as picked: a UTF-8 text may still choose.
    EXPECT_FALSE(p.LanguageChosen);
    EXPECT_FALSE(written.ValueExists("GeneralConfiguration", "LanguageChosen"));
}

TEST(SettingsFile, RoundTripOfTheProgramsOwnValues) {
    TSettingsProgram s;
    {
        Program& p = *s.program;
        p.CorpusPath = "/corpora/brown/";
        p.StopListPath = "/lists/";
        p.ConcordancePath = "/out/conc/";
        p.FreqPath = "/out/freq/";
        p.CorpusFreqPath = "/out/words/";
        // The style is stored as a number: Bold appears as the 1 in "Arial,10,1,255,0" below.
        p.CorpusFontValue = {"Arial", 10, TFontSpec::Bold, 255, 0};
        p.SystemFontValue = {"Tahoma", 9, 0, clWindowText, 1};
        p.SentDelimiters = ".!?;";
        p.SentDelimitersPath = "/lists/exceptions/";
        p.SmartAbbrDetect = true;
        p.SentenceExceptions = {"dr.", "e.g."};
        p.UrlHistory = {"http://example.org/a.txt", "ftp://example.org/b.txt"};
        // Has to be a language the program knows, because an unknown one is replaced by the user's
        // default on reading.
        p.LanguageId = 0x0407;
        p.LanguageChosen = true;
        p.WorkspacePath = "/work/spaces/";
        p.SaveOnExit = true;
        // Must come before the Config assignments below, which it would otherwise overwrite.
        p.Config.SetDefaults();
        p.Config.MaximumHits = 777;
        // Enumeration fields are stored as the numbers earlier files hold.
        p.Config.Context.Type = ctSentence;
        p.Config.BatchContext.Type = ctLines;
        p.Config.WordTag = wtOutside;
        WriteSettingsFile(p);
    }
    EXPECT_TRUE(s.messages.Errors().empty());
    const std::string text = ReadWholeFile(s.ConfigFile());
    EXPECT_NE(text.find("CorpusFont=Arial,10,1,255,0\r\n"), std::string::npos);
    // The first line feed must sit right after the first carriage return. If "\r\n" starts at 20,
    // the line feed must be at 21; a bare one earlier would give a smaller position and fail.
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    // The leading line break ties the match to a whole key: without it "ContextType=3" could also
    // be found inside "BatchContextType=3". The numbers are ctSentence as 3, ctLines as 2 and
    // wtOutside as 2, so reordering those enumerations would change the meaning of files already
    // saved.
    for (const char* stored : {"\r\nContextType=3\r\n", "\r\nBatchContextType=2\r\n", "\r\nWordTag=2\r\n"})
        EXPECT_NE(text.find(stored), std::string::npos) << stored;

    // From here on a fresh program is used, which holds none of the values set above.
    s.Renew();
    Program& q = *s.program;
    ReadSettingsFile(q);
    // Called after ReadSettingsFile, as SaveOnExit and the workspace path have a reader of their
    // own.
    ReadSaveOnExitAndWorkspacePath(q);
    EXPECT_TRUE(s.messages.Errors().empty());
    EXPECT_EQ(q.CorpusPath, "/corpora/brown/");
    EXPECT_EQ(q.StopListPath, "/lists/");
    EXPECT_EQ(q.ConcordancePath, "/out/conc/");
    EXPECT_EQ(q.FreqPath, "/out/freq/");
    EXPECT_EQ(q.CorpusFreqPath, "/out/words/");
    EXPECT_EQ(q.CorpusFontValue, (TFontSpec{"Arial", 10, TFontSpec::Bold, 255, 0}));
    EXPECT_EQ(q.SystemFontValue, (TFontSpec{"Tahoma", 9, 0, clWindowText, 1}));
    EXPECT_EQ(q.SentDelimiters, ".!?;");
    EXPECT_EQ(q.SentDelimitersPath, "/lists/exceptions/");
    EXPECT_TRUE(q.SmartAbbrDetect);
    EXPECT_EQ(q.SentenceExceptions, (std::vector<std::string>{"dr.", "e.g."}));
    EXPECT_EQ(q.UrlHistory, (std::vector<std::string>{"http://example.org/a.txt", "ftp://example.org/b.txt"}));
    EXPECT_EQ(q.LanguageId, 0x0407);
    EXPECT_TRUE(q.LanguageChosen);
    EXPECT_EQ(q.Config.MaximumHits, 777u);
    EXPECT_EQ(q.Config.Context.Type, ctSentence);
    EXPECT_EQ(q.Config.BatchContext.Type, ctLines);
    EXPECT_EQ(q.Config.WordTag, wtOutside);
    EXPECT_EQ(q.WorkspacePath, "/work/spaces/");
    EXPECT_TRUE(q.SaveOnExit);
}

TEST(SettingsFile, LongValuesSurviveTheRoundTrip) {
    // A meta tag with many patterns is one long value; so may be a deep folder.
    TSettingsProgram s;
    TMetaTag metaTag{"noun", {}};
    // The patterns NN0 to NN599 come to 2890 characters before any separators, and the folder
    // below to 3002, so a fixed line buffer of a few hundred characters would cut both.
    for (int i = 0; i < 600; ++i) metaTag.Patterns.push_back("NN" + std::to_string(i));
    const std::string folder = "/" + std::string(3000, 'd') + "/";
    {
        Program& p = *s.program;
        p.Config.SetDefaults();
        p.Config.MetaTags = {metaTag};
        p.CorpusPath = folder;
        WriteSettingsFile(p);
    }
    s.Renew();
    ReadSettingsFile(*s.program);
    EXPECT_TRUE(s.messages.Errors().empty());
    ASSERT_EQ(s.program->Config.MetaTags.size(), 1u);
    EXPECT_EQ(s.program->Config.MetaTags[0].Patterns, metaTag.Patterns);
    EXPECT_EQ(s.program->CorpusPath, folder);
}

TEST(SettingsFile, ReadingLowerCasesExceptionsFallsBackOnUnknownLanguageAndAppliesTheSystemFont) {
    TFakeMainWindow window;  // outlives the program, which tells it
    TSettingsProgram s;
    // The settings file is written by hand here, so its folder must be made first.
    std::filesystem::create_directory(s.root.File("config"));
    // Language 4660 is an id the program does not know, style 2 in the font is Italic, and the
    // exception words are in mixed case; the checks below follow these three.
    WriteWholeFile(s.ConfigFile(),
                   "[GeneralConfiguration]\r\nLanguage=4660\r\nSystemFont=Verdana,11,2,0,1\r\n"
                   "[SentDelimitersExcepts]\r\nWordCount=2\r\nWord0=Dr.\r\nWord1=MR.\r\n");
    const std::vector<TFontSpec>& applied = window.SystemFonts;
    s.program->AddObserver(&window);
    // Set to something unusual so that the last check can tell a reset font from one left alone.
    // The Verdana entry concerns only the system font and must not show up here.
    s.program->Config.NormalFont = {"Changed", 20, 0, 0, 0};

    ReadSettingsFile(*s.program);
    EXPECT_EQ(s.program->SentenceExceptions, (std::vector<std::string>{"dr.", "mr."}));
    EXPECT_EQ(s.program->LanguageId, UserDefaultLanguageId());
    // The window must be told exactly once, not once for the default and again for the stored
    // font.
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0], (TFontSpec{"Verdana", 11, TFontSpec::Italic, 0, 1}));
    EXPECT_EQ(s.program->Config.NormalFont, SystemFont());  // fonts start from their built-in values
}

TEST(SettingsFile, ReadErrorIsReported) {
    TSettingsProgram s;
    // Also makes the config folder. The path exists but cannot be opened as a file, unlike a
    // missing file, which gives no error.
    std::filesystem::create_directories(s.ConfigFile());  // a folder where the file should be
    ReadSettingsFile(*s.program);
    EXPECT_EQ(s.messages.Errors(),
              std::vector<std::string>{"Could not read from configuration file " + s.ConfigFile() + "!"});
}

TEST(SettingsFile, FailedWriteIsReportedAndKeepsTheOldFile) {
    TSettingsProgram s;
    s.program->Config.SetDefaults();
    WriteSettingsFile(*s.program);
    const std::string before = ReadWholeFile(s.ConfigFile());
    ASSERT_FALSE(before.empty());

    // Makes the new contents longer than the old by about 1500 characters, so they cannot fit the
    // limit set below.
    s.program->CorpusPath = std::string(1500, 'c');
    {
        // The limit is the size of the old file. It lives only in this block, so it no longer
        // applies when the checks run.
        TFileSizeLimit limit(before.size());
        WriteSettingsFile(*s.program);
    }
    EXPECT_EQ(s.messages.Errors(),
              std::vector<std::string>{"Could not write to configuration file " + s.ConfigFile() + "!"});
    // Byte for byte the old contents: a failed write must not leave a shortened file behind.
    EXPECT_EQ(ReadWholeFile(s.ConfigFile()), before);
}

TEST(SettingsFile, ImmediateWritesKeepTheOtherSettings) {
    TSettingsProgram s;
    Program& p = *s.program;
    p.Config.SetDefaults();
    // Differs from the default of 500, so finding 321 at the end shows that the stored value was
    // kept and not replaced by a default.
    p.Config.MaximumHits = 321;
    WriteSettingsFile(p);

    p.WorkspacePath = "/ws/";
    // Writes only this one setting into the existing file, as the SaveOnExit call below does.
    WriteWorkspacePathSetting(p);
    p.SaveOnExit = true;
    WriteSaveOnExitSetting(p);

    TIniFile file(s.ConfigFile());
    EXPECT_EQ(file.ReadString("GeneralConfiguration", "WorkspacePath", ""), "/ws/");
    EXPECT_TRUE(file.ReadBool("GeneralConfiguration", "SaveOnExit", false));
    EXPECT_EQ(file.ReadInteger("ConcordanceConfiguration", "MaximumHits", 0), 321);
}

TEST(SettingsFile, EveryStoredNumberReadsWithinTheLimitsOfItsDialog) {
    // Each key alone in a settings file, holding numbers far outside its range and no number at
    // all: what the program takes lies within the range the key's dialog holds it to.
    using TValueOf = std::function<std::int64_t(const Program&)>;
    struct Case {
        const char* section;
        const char* key;
        // The range that must hold for whatever text is stored, checked in readWith on each read.
        std::int64_t least, greatest;
        // The value taken when the text is not a number, which is the setting's default.
        std::int64_t absent;     // no number
        // Whether these differ shows how a key treats numbers out of range. MaximumHits is
        // clamped, giving 1 and maxInt, while ContextType falls back to its default, 0, at both
        // ends.
        std::int64_t low, high;  // a huge negative and a huge positive number
        // Fetches the setting from the program, widened to 64 bits so that signed and unsigned
        // fields compare alike.
        TValueOf value;
    };
    constexpr std::int64_t maxInt = 2147483647;
    const std::int64_t userLanguage = UserDefaultLanguageId();
    const char* const search = "ConcordanceConfiguration";
    const char* const batch = "BatchSearchConfiguration";
    const char* const sort = "AdvancedSort";
    // For a new stored number, add a row with its dialog's limits. Counts and sizes are mostly
    // clamped: ContextChars gives 15 for a huge negative number and 1000 for a huge positive one.
    // Choices such as sort keys go back to their default, as "First sort" does with 8, because the
    // nearest valid choice would be an arbitrary one. Language accepts none of the test numbers,
    // so its row holds the user's own language throughout.
    const Case cases[] = {
        {search, "MaximumHits", 1, maxInt, 500, 1, maxInt, [](const Program& p) { return p.Config.MaximumHits; }},
        {search, "FrequencyOfHits", 1, 16000, 1, 1, 16000, [](const Program& p) { return p.Config.FrequencyOfHits; }},
        {search, "ContextType", 0, 3, 0, 0, 0, [](const Program& p) { return static_cast<int>(p.Config.Context.Type); }},
        {search, "ContextChars", 15, 1000, 40, 15, 1000, [](const Program& p) { return p.Config.Context.Sizes[0]; }},
        {search, "ContextWords", 3, 40, 8, 3, 40, [](const Program& p) { return p.Config.Context.Sizes[1]; }},
        {search, "ContextLines", 1, 10, 3, 1, 10, [](const Program& p) { return p.Config.Context.Sizes[2]; }},
        {search, "ContextSentences", 1, 1, 1, 1, 1, [](const Program& p) { return p.Config.Context.Sizes[3]; }},
        {search, "MatchWordsLo", 0, 9, 2, 0, 9, [](const Program& p) { return p.Config.MatchWordsLo; }},
        // The upper count never falls below the lower one (2 when only the upper is stored).
        {search, "MatchWordsHi", 2, 9, 5, 2, 9, [](const Program& p) { return p.Config.MatchWordsHi; }},
        {search, "BigContextSize", 1, 31, 10, 10, 10, [](const Program& p) { return p.BigContextSize; }},
        {batch, "BatchContextType", 0, 3, 0, 0, 0, [](const Program& p) { return static_cast<int>(p.Config.BatchContext.Type); }},
        {batch, "batchContextChars", 15, 1000, 40, 15, 1000,
         [](const Program& p) { return p.Config.BatchContext.Sizes[0]; }},
        {batch, "batchContextWords", 3, 40, 8, 3, 40, [](const Program& p) { return p.Config.BatchContext.Sizes[1]; }},
        {batch, "batchContextLines", 1, 10, 3, 1, 10, [](const Program& p) { return p.Config.BatchContext.Sizes[2]; }},
        {batch, "batchContextSentences", 1, 1, 1, 1, 1,
         [](const Program& p) { return p.Config.BatchContext.Sizes[3]; }},
        {batch, "First sort", 0, 9, 8, 8, 8, [](const Program& p) { return p.Config.BatchFirstKey; }},
        {batch, "Second sort", 0, 9, 8, 8, 8, [](const Program& p) { return p.Config.BatchSecondKey; }},
        {batch, "Third sort", 0, 9, 8, 8, 8, [](const Program& p) { return p.Config.BatchThirdKey; }},
        {sort, "First", 0, 9, 9, 9, 9, [](const Program& p) { return p.AdvancedSort.First; }},
        {sort, "Second", 0, 9, 9, 9, 9, [](const Program& p) { return p.AdvancedSort.Second; }},
        {sort, "Third", 0, 9, 9, 9, 9, [](const Program& p) { return p.AdvancedSort.Third; }},
        {"AdvancedColloc", "First", 0, 7, 7, 7, 7, [](const Program& p) { return p.AdvancedColloc.First; }},
        {"AdvancedColloc", "Third", 0, 7, 7, 7, 7, [](const Program& p) { return p.AdvancedColloc.Third; }},
        {"Word Tag Settings", "WordTag", 0, 2, 0, 0, 0, [](const Program& p) { return static_cast<int>(p.Config.WordTag); }},
        {"GeneralConfiguration", "Language", userLanguage, userLanguage, userLanguage, userLanguage, userLanguage,
         [](const Program& p) { return p.LanguageId; }},
    };
    // Only the first text is held to the exact low value; the others must merely end up in range.
    const char* const lowTexts[] = {"-2147483648", "-1000", "-1"};
    // The second number is valid for MaximumHits, whose limit is far higher, so only the first is
    // compared with the high value.
    const char* const highTexts[] = {"2147483647", "65536000"};
    // A number must be plain decimal as a whole: "12abc" is not read as 12, nor "0x10" as 16.
    // Numbers too large for 32 bits count as no number, so for MaximumHits 99999999999 gives 500,
    // whereas 2147483647 is kept.
    const char* const noNumbers[] = {"abc", "12abc", "", "99999999999", "-99999999999", "1e3", "0x10"};

    TSettingsProgram s;
    std::filesystem::create_directory(s.root.File("config"));
    // Writes a file holding just this key, reads it into a new program, checks the range and
    // returns the value for the exact comparisons. The key and text go into the failure message,
    // since all rows share these lines.
    auto readWith = [&](const Case& c, const std::string& text) {
        WriteWholeFile(s.ConfigFile(), std::string("[") + c.section + "]\r\n" + c.key + "=" + text + "\r\n");
        // Without a new program, a value left from the previous text could pass for the result of
        // this one.
        s.Renew();
        TIniFile file(s.ConfigFile());
        ReadConfigInfo(*s.program, file);
        std::int64_t value = c.value(*s.program);
        EXPECT_GE(value, c.least) << c.key << "=" << text;
        EXPECT_LE(value, c.greatest) << c.key << "=" << text;
        return value;
    };
    for (const Case& c : cases) {
        for (const char* text : lowTexts) {
            std::int64_t value = readWith(c, text);
            if (std::string(text) == "-2147483648") {
                EXPECT_EQ(value, c.low) << c.key << "=" << text;
            }
        }
        for (const char* text : highTexts) {
            std::int64_t value = readWith(c, text);
            if (std::string(text) == "2147483647") {
                EXPECT_EQ(value, c.high) << c.key << "=" << text;
            }
        }
        for (const char* text : noNumbers) EXPECT_EQ(readWith(c, text), c.absent) << c.key << "=" << text;
        // Zero is checked for range only: it is valid for ContextType but lies below the least
        // value of others, such as 15 for ContextChars.
        readWith(c, "0");
    }
}
