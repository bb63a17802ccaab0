// The sentence-end rule over corpus text read through the buffered reader: which delimiters end a
// sentence, with tags, abbreviations and exception words.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "app/Program.h"
#include "corpus/BufStream.h"
#include "search/SentenceRule.h"
#include "tagset/ConcordConfig.h"
#include "text/CharTables.h"

namespace {

// A fixed text held in memory.
class TTextStream : public TSynchroStream {
public:
    explicit TTextStream(std::string text) : text(std::move(text)) {}
    std::int32_t GetSize() override { return static_cast<std::int32_t>(text.size()); }
    bool WaitForData(std::int32_t) override { return true; }
    std::int32_t Read(void* buffer, std::int32_t count) override {
        std::int64_t n = std::clamp<std::int64_t>(static_cast<std::int64_t>(text.size()) - position, 0, count);
        std::memcpy(buffer, text.data() + position, static_cast<std::size_t>(n));
        position += n;
        return static_cast<std::int32_t>(n);
    }
    std::int32_t Write(const void*, std::int32_t) override { return 0; }
    std::int32_t Seek(std::int32_t offset, int origin) override {
        std::int64_t base = origin == 0 ? 0 : origin == 1 ? position
                                                          : static_cast<std::int64_t>(text.size());
        position = std::max<std::int64_t>(0, base + offset);
        return static_cast<std::int32_t>(position);
    }

private:
    std::string text;
    std::int64_t position = 0;
};

// The offsets of the characters of text that end a sentence by rule, reading the text the way the
// sentence test does: classified, within a classified range. Also checks that the rule leaves the
// reader where it was.
std::vector<std::int32_t> SentenceEnds(const std::string& text, const TSentenceRule& rule,
                                       const ConcordConfig& config) {
    TTextStream stream(text);
    TBufStream reader(stream, config.WordDelimiterSet());
    reader.ApplyTagSettings(config);
    reader.ClassifyRange(0, static_cast<std::int32_t>(text.size()));
    std::vector<std::int32_t> ends;
    while (reader.Position() < reader.RangeEnd) {
        const std::int32_t offset = reader.Position();
        TCharClass charClass = ccDelimiter;
        const unsigned char c = reader.ReadClassified(charClass);
        if (rule.IsSentenceEnd(reader, c, charClass)) ends.push_back(offset);
        EXPECT_EQ(reader.Position(), offset + 1) << "at " << offset;
    }
    return ends;
}

class SentenceRuleReader : public ::testing::Test {
protected:
    SentenceRuleReader() {
        config.SetDefaults();
        tables.RebuildCharTables(0x0409, config);
    }
    std::vector<std::int32_t> Ends(const std::string& text, bool smart, std::vector<std::string> exceptions = {}) {
        TSentenceRule rule(DefaultSentenceDelimiters, smart, exceptions, tables);
        return SentenceEnds(text, rule, config);
    }

    ConcordConfig config;
    TCharTables tables;
};

using Offsets = std::vector<std::int32_t>;

TEST_F(SentenceRuleReader, SmartDetection) {
    //                        0         1         2
    //                        0123456789012345678901234567
    EXPECT_EQ(Ends("Mr. Smith came. Then he left", true), Offsets({14}));
    EXPECT_EQ(Ends("U.S. troops left.", true), Offsets({16}));
    EXPECT_EQ(Ends("No. Now. Then. now.", true), Offsets({13, 18}));
    EXPECT_EQ(Ends("Mr! Yes? Ok", true), Offsets({2, 7}));
    EXPECT_EQ(Ends(". Start", true), Offsets({0}));  // no word before the delimiter
}

TEST_F(SentenceRuleReader, ExceptionList) {
    EXPECT_EQ(Ends("the Dr. then", false, {"dr"}), Offsets({}));
    EXPECT_EQ(Ends("the Dr! then", false, {"dr"}), Offsets({6}));
    EXPECT_EQ(Ends("the Dr. then", false), Offsets({6}));
    EXPECT_EQ(Ends("ETC. and etc. done.", false, {"Etc"}), Offsets({18}));
    EXPECT_EQ(Ends("Mr. Smith", false, {"dr"}), Offsets({2}));  // smart shapes do not count here
}

TEST_F(SentenceRuleReader, DelimiterInsideATagDoesNotEndASentence) {
    //                        0         1         2
    //                        012345678901234567890123456
    EXPECT_EQ(Ends("<p class=x.y>Hello there. Bye", false), Offsets({24}));
    EXPECT_EQ(Ends("<a.b>", true), Offsets({}));
}

TEST_F(SentenceRuleReader, PartOfSpeechTagDoesNotEndASentence) {
    config.WordTag = wtOutside;  // tags outside their words, from "[" to "]"
    config.wTagStarts = {"["};
    config.wTagStop = ']';
    //                        0         1
    //                        0123456789012345
    EXPECT_EQ(Ends("end[N.N] then[.]", false), Offsets({}));
    EXPECT_EQ(Ends("end[N.N] then.", false), Offsets({13}));
}

TEST_F(SentenceRuleReader, DelimiterThatIsAWordCharacter) {
    // With '.' no word delimiter, "Mr." is read as one word; the '.' is not added twice.
    config.NonWordChars.erase(config.NonWordChars.find('.'), 1);
    EXPECT_EQ(Ends("Mr. Smith", true), Offsets({}));
    EXPECT_EQ(Ends("Then. Yes", true), Offsets({4}));
}

TEST(SentenceRuleProgram, TakesTheProgramsSettings) {
    Program program(TProgramFolders{"/tmp/", "/tmp/", "/tmp/"});
    program.Config.SetDefaults();
    RebuildCharTables(program);
    program.SentDelimiters = ";";
    program.SmartAbbrDetect = false;
    program.SentenceExceptions = {"dr"};
    TSentenceRule rule(program);
    EXPECT_EQ(rule.SentenceDelimiters(), ";");
    EXPECT_EQ(SentenceEnds("a. b; Dr; c", rule, program.Config), Offsets({4, 8}));
}

}  // namespace
