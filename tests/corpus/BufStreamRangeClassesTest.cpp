// Classes of a classified range do not depend on the order in which they are read: whichever byte
// is read first, forwards or backwards, and whatever moves the window or changes the settings in
// between, every byte has the class that reading the range from its start gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "corpus/BufStream.h"
#include "support/MemoryStream.h"
#include "tagset/ConcordConfig.h"

namespace {

struct TTagSetup {
    const char* Name;
    unsigned char TagStop;  // the markup tag starts with '<'
    TWordTagForm WordTagMode;
    std::vector<std::string> Starts;
};

const TTagSetup setups[] = {
    {"MarkupOnly", '>', wtNone, {}},
    {"MarkupStopAtBlank", '#', wtNone, {}},
    {"JoinedTags", '>', wtEmbedded, {}},
    {"OutsideTags", '>', wtOutside, {"{", "<w"}},
};

void PrintTo(const TTagSetup& setup, std::ostream* out) { *out << setup.Name; }

ConcordConfig ConfigFor(const TTagSetup& setup) {
    ConcordConfig config;
    config.SetDefaults();
    config.TagStart = '<';
    config.TagStop = setup.TagStop;
    config.WordTag = setup.WordTagMode;
    config.wTagDelimiter = '_';
    config.wTagStarts = setup.Starts;
    config.wTagStop = '}';
    return config;
}

// Words, CR LF and lone LF, markup tags (one longer than the reach of a line), joined and outside
// part-of-speech tags, an unclosed tag and a NUL byte, repeated so that tags start far before the
// bytes asked for.
std::string MixedText() {
    std::string piece = "The dog_NN ran{vbd} <p>far\r\naway <w AT>the <note " + std::string(700, 'x') +
                        ">\nend. a_AT <open ";
    piece += std::string("left") + '\0' + " over, x\r\nbig_" + std::string(300, 'T') + " {" + std::string(300, 'v') + "}\r\n";
    std::string text;
    while (text.size() < 7000) text += piece;
    return text;
}

// The classes of [start, end) read forward from its start, one per byte.
std::vector<TCharClass> ForwardClasses(TBufStream& reader, std::int32_t start, std::int32_t end) {
    reader.ClassifyRange(start, end);
    std::vector<TCharClass> classes;
    for (std::int32_t i = start; i < end; ++i) {
        TCharClass charClass = ccDelimiter;
        reader.ReadClassified(charClass);
        classes.push_back(charClass);
    }
    return classes;
}

TCharClass ClassAt(TBufStream& reader, std::int32_t offset) {
    reader.SetPosition(offset);
    TCharClass charClass = ccDelimiter;
    reader.ReadClassified(charClass);
    return charClass;
}

class RangeClassesTest : public testing::TestWithParam<TTagSetup> {};

TEST_P(RangeClassesTest, EveryReadingOrderGivesTheClassesOfAForwardPass) {
    const std::string text = MixedText();
    const ConcordConfig config = ConfigFor(GetParam());
    TMemoryStream stream(text);
    TBufStream reference(stream, config.WordDelimiterSet());
    TBufStream reader(stream, config.WordDelimiterSet());
    reference.ApplyTagSettings(config);
    reader.ApplyTagSettings(config);
    std::mt19937 random(17);
    const std::int32_t size = static_cast<std::int32_t>(text.size());
    for (int round = 0; round < 40; ++round) {
        std::int32_t start = static_cast<std::int32_t>(random() % (size - 100));
        std::int32_t end = std::min(size, start + 1 + static_cast<std::int32_t>(random() % 2000));
        const std::vector<TCharClass> expected = ForwardClasses(reference, start, end);
        const std::int32_t first = start + static_cast<std::int32_t>(random() % (end - start));
        SCOPED_TRACE("range " + std::to_string(start) + ".." + std::to_string(end) + " first " +
                     std::to_string(first));

        // Forward from a byte well inside the range, then back to the start.
        reader.ClassifyRange(start, end);
        for (std::int32_t i = first; i < end; ++i) ASSERT_EQ(ClassAt(reader, i), expected[i - start]) << i;
        reader.SetPosition(first);
        TCharClass charClass;
        for (std::int32_t i = first - 1; i >= start; --i) {
            reader.ReadClassifiedBack(charClass);
            ASSERT_EQ(charClass, expected[i - start]) << i;
        }

        // Backward from a byte well inside the range first.
        reader.ClassifyRange(start, end);
        reader.SetPosition(first + 1 <= end ? first + 1 : end);
        for (std::int32_t i = reader.Position() - 1; i >= start; --i) {
            reader.ReadClassifiedBack(charClass);
            ASSERT_EQ(charClass, expected[i - start]) << i;
        }

        // Bytes in random order.
        reader.ClassifyRange(start, end);
        std::vector<std::int32_t> order;
        for (std::int32_t i = start; i < end; ++i) order.push_back(i);
        std::shuffle(order.begin(), order.end(), random);
        order.resize(std::min<std::size_t>(order.size(), 50));
        for (std::int32_t i : order) ASSERT_EQ(ClassAt(reader, i), expected[i - start]) << i;
    }
}

TEST_P(RangeClassesTest, ClassesSurviveAWindowMoveAndASettingsChange) {
    const std::string text = MixedText() + MixedText();
    const ConcordConfig config = ConfigFor(GetParam());
    TMemoryStream stream(text);
    TBufStream reference(stream, config.WordDelimiterSet());
    TBufStream reader(stream, config.WordDelimiterSet());
    reference.ApplyTagSettings(config);
    reader.ApplyTagSettings(config);
    const std::int32_t start = 9000;
    const std::int32_t end = 10500;
    const std::vector<TCharClass> expected = ForwardClasses(reference, start, end);

    // Only a byte near the end has been read when the window moves: a little back, so that the
    // range stays in it at another place, then far away.
    for (std::int32_t away : {start - 1000, 0}) {
        reader.ClassifyRange(start, end);
        ASSERT_EQ(ClassAt(reader, end - 1), expected.back());
        reader.SetPosition(away);
        for (std::int32_t i = start; i < end; ++i) ASSERT_EQ(ClassAt(reader, i), expected[i - start]) << i;
    }

    // Settings changed after ClassifyRange do not change the range's classes.
    ConcordConfig other = config;
    other.TagStart = 0;
    other.WordTag = wtNone;
    reader.ClassifyRange(start, end);
    ASSERT_EQ(ClassAt(reader, end - 1), expected.back());
    reader.ApplyTagSettings(other);
    for (std::int32_t i = start; i < end; ++i) ASSERT_EQ(ClassAt(reader, i), expected[i - start]) << i;
}

INSTANTIATE_TEST_SUITE_P(Setups, RangeClassesTest, testing::ValuesIn(setups),
                         [](const testing::TestParamInfo<TTagSetup>& info) { return info.param.Name; });

TEST(RangeClasses, ReappliedEqualSettingsKeepTheTagStateAndNewOnesTakeEffect) {
    ConcordConfig config = ConfigFor(setups[0]);
    TMemoryStream stream("x<p y>z");
    TBufStream reader(stream, config.WordDelimiterSet());
    reader.ApplyTagSettings(config);
    TCharClass charClass;
    reader.ReadClassified(charClass);
    reader.ReadClassified(charClass);  // '<' opens a tag
    reader.ApplyTagSettings(config);
    reader.ReadClassified(charClass);
    EXPECT_EQ(charClass, ccTag) << "the same settings again leave the open tag open";

    config.TagStart = '(';
    reader.ApplyTagSettings(config);
    reader.SetPosition(0);
    reader.ResetTagState();
    EXPECT_EQ(ClassAt(reader, 1), ccDelimiter) << "'<' no longer opens a tag";
}

}  // namespace
