// Heading and context restrictions: the prepared delimiters, which parts of a file the section
// and context walks hand to the search, their progress texts, and the settings sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "SearchFixture.h"
#include "search/Headings.h"
#include "settings/IniFile.h"

namespace {

// The two request builders can be nested: a heading request passed to ContextRequest keeps its
// heading fields and gains the context ones, so contexts are then looked for inside heading
// sections. Expected hits are given as indexes into the list of occurrences of a word, which
// spares the tests hand-counted offsets.
class HeadingsTest : public TSearchFixture {
protected:
    static TSearchRec HeadingRequest(const std::string& pattern, const THeadRecord& heading,
                                     const std::string& headPattern, std::uint8_t flags = 0) {
        // The heading flag is added to the caller's flags, so a test can pass sfCaseSensitive
        // alone and still get a heading search.
        TSearchRec request = Request(pattern, sxText, flags | sfHeadingSearch);
        request.HeadStart = heading.HeadStart;
        request.HeadStop = heading.HeadStop;
        request.TextStart = heading.TextStart;
        request.TextStop = heading.TextStop;
        request.HeadPattern = headPattern;
        return request;
    }
    static TSearchRec ContextRequest(TSearchRec request, const std::string& left, const std::string& right) {
        // The flag is or-ed in because the request may already carry sfHeadingSearch, which an
        // assignment would drop.
        request.SearchFlags |= sfContextSearch;
        request.LeftContext = left;
        request.RightContext = right;
        return request;
    }
    // Offsets of every occurrence of word in text, for reading expectations off the fixture.
    static std::vector<int> Occurrences(const std::string& text, const std::string& word) {
        std::vector<int> offsets;
        // The search moves on by one character, not by the length of the word, so overlapping
        // occurrences would be listed too.
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1))
            offsets.push_back(static_cast<int>(at));
        return offsets;
    }
    static std::vector<int> Pick(const std::vector<int>& all, const std::vector<std::size_t>& indexes) {
        std::vector<int> picked;
        // The checked access throws on an index past the end, so a wrong index fails the test
        // instead of reading stray memory.
        for (std::size_t i : indexes) picked.push_back(all.at(i));
        return picked;
    }

    const THeadRecord sgml{"<TITLE>", "</TITLE>", "<TEXT>", "</TEXT>"};
    const THeadRecord simple{"<h>", "</h>", "<t>", "</t>"};
};

// A '#' in a typed delimiter stands for a space, and a delimiter is lowered when case is ignored.
// If the result ends in a space, that one space is cut off and becomes the flag: "<H1#" gives "<h1
// " and then "<h1" with the flag set.
TEST_F(HeadingsTest, DelimitersArePreparedForExactComparison) {
    struct TCase {
        std::string Typed;
        bool CaseSensitive;
        std::string Text;
        bool FollowedByBreak;
    } cases[] = {
        {"<TITLE>", false, "<title>", false},
        {"<TITLE>", true, "<TITLE>", false},
        {"<H1#", false, "<h1", true},
        {"A#B", true, "A B", false},       // only a final '#' asks for a break
        {"<P##", true, "<P ", true},       // one final space becomes the flag, the other stays
    };
    for (const TCase& c : cases) {
        THeadDelimiter prepared = HeadingDelimiterText(*program.CharTables, c.Typed, c.CaseSensitive);
        EXPECT_EQ(prepared.Text, c.Text) << c.Typed;
        EXPECT_EQ(prepared.FollowedByBreak, c.FollowedByBreak) << c.Typed;
    }
}

// Ignoring case lowers the delimiters but not the text they are compared with. "<TITLE>" becomes
// "<title>", so only the second line matches, and the mixed-case third line matches in neither
// mode.
TEST_F(HeadingsTest, UpperCaseDelimitersFindOnlyLowerCaseTagsWhenCaseIsIgnored) {
    const std::string text =
        "<TITLE>news</TITLE><TEXT>cats upper</TEXT>\r\n"
        "<title>news</title><text>cats lower</text>\r\n"
        "<Title>news</Title><Text>cats mixed</Text>";
    const std::vector<int> cats = Occurrences(text, "cats");
    EXPECT_EQ(Starts(text, HeadingRequest("cats", sgml, "news")), Pick(cats, {1}));
    // Case-sensitive, the delimiters stay as typed and only the upper-case tags count.
    EXPECT_EQ(Starts(text, HeadingRequest("cats", sgml, "news", sfCaseSensitive)), Pick(cats, {0}));
}

TEST_F(HeadingsTest, FinalHashRequiresASpaceOrLineBreakAfterTheDelimiter) {
    const THeadRecord heading{"<h1#", ">", "<t>", "</t>"};
    struct TCase {
        std::string After;
        bool Found;
    } cases[] = {{" ", true}, {"\r", true}, {"\n", true}, {"x", false}, {"2", false}};
    for (const TCase& c : cases) {
        // The character under test stands directly after "<h1", and the heading stop is the plain
        // ">". With "x" the heading start is not recognised, so its text range is never reached.
        const std::string text = "<h1" + c.After + "news><t>cats</t>";
        std::vector<int> expected;
        if (c.Found) expected.push_back(static_cast<int>(text.find("cats")));
        // The character is printed as a number because a carriage return or line feed would be
        // unreadable in the message.
        EXPECT_EQ(Starts(text, HeadingRequest("cats", heading, "news")), expected) << "after: " << int(c.After[0]);
    }
}

// By index, "cats" 0 to 2 belong to the sport line, 3 to 5 to the second line, 6 to the third and
// 7 to the last. Only 4 and 6 lie in a complete text range that directly follows a matching
// heading. In the third line the first heading is given up at the second one, which then supplies
// the range.
TEST_F(HeadingsTest, OnlyTextRangesOfMatchingHeadingsAreSearched) {
    const std::string text =
        "cats <h>sport</h><t>cats</t> cats "     // heading text does not match
        "<h>news</h> cats <t>cats</t> cats "      // before the text start and after the text stop
        "<h>news</h><h>news</h><t>cats</t> "      // no text range before the next heading
        "<h>news</h><t>cats <h>news</h></t>";     // the next heading starts inside the range
    const std::vector<int> cats = Occurrences(text, "cats");
    // The count guards the indexes used below: if the sample text is edited, this fails first
    // instead of letting the picks point at other words.
    ASSERT_EQ(cats.size(), 8u);
    EXPECT_EQ(Starts(text, HeadingRequest("cats", simple, "news")), Pick(cats, {4, 6}));
}

TEST_F(HeadingsTest, TheWalkResumesAfterTheLastTextStop) {
    // A second text range of the same heading is not searched; the next heading is found even
    // when it lies far beyond the text stop.
    const std::string filler(9000, 'z');
    // The filler is longer than one 8192-byte window, so the next heading cannot lie in the same
    // window as the text stop. Of the six occurrences, 0 is in the first range and 4 in the range
    // of the second heading; 1, 2, 3 and 5 lie outside both.
    const std::string text = "<h>news</h><t>cats one</t> cats <t>cats again</t> " + filler +
                             " cats <h>news</h><t>cats two</t> cats";
    const std::vector<int> cats = Occurrences(text, "cats");
    ASSERT_EQ(cats.size(), 6u);
    EXPECT_EQ(Starts(text, HeadingRequest("cats", simple, "news")), Pick(cats, {0, 4}));
}

// Without its stop or its start a heading does not count, even though a complete text range
// follows it.
TEST_F(HeadingsTest, HeadingStartOrStopMissingGivesNoHits) {
    EXPECT_TRUE(Starts("<h>news <t>cats</t>", HeadingRequest("cats", simple, "news")).empty());
    EXPECT_TRUE(Starts("news</h><t>cats</t>", HeadingRequest("cats", simple, "news")).empty());
    // The file goes on to the next one.
    auto hits = RunFiles({"<h>news<t>cats</t>", "<h>news</h><t>cats</t>"}, HeadingRequest("cats", simple, "news"));
    // The single hit must carry file index 1, which shows that the broken heading in file 0 ended
    // neither the run nor the file numbering.
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].File, 1);
}

TEST_F(HeadingsTest, ContextWithoutRightPatternSearchesAfterTheFirstLeftMatchOfEachSection) {
    const std::string plain = "cats L cats L cats";
    const std::vector<int> plainCats = Occurrences(plain, "cats");
    // The range runs from the first "L" to the end of the text. The second "L" neither closes it
    // nor opens another, so occurrences 1 and 2 are each reported once.
    EXPECT_EQ(Starts(plain, ContextRequest(Request("cats"), "L", "")), Pick(plainCats, {1, 2}));

    const std::string text = "<h>n</h><t>cats L cats L cats</t> L cats <h>n</h><t>cats L cats</t>";
    const std::vector<int> cats = Occurrences(text, "cats");
    ASSERT_EQ(cats.size(), 6u);
    // Each section looks for its own "L". Occurrence 4 precedes the one in the second section and
    // is left out, although an "L" was found earlier, and 3 lies between the sections, where the
    // "L" before it does not count.
    EXPECT_EQ(Starts(text, ContextRequest(HeadingRequest("cats", simple, "n"), "L", "")), Pick(cats, {1, 2, 5}));
}

// Pairs are taken in turn: the first encloses occurrence 1, the second 3 and 4. The extra "R"
// after occurrence 5 opens nothing, and the last "L" has no "R" after it, so occurrence 7 is not
// searched.
TEST_F(HeadingsTest, ContextWithRightPatternSearchesBetweenEachPairOnly) {
    const std::string text = "cats L cats R cats L cats cats R cats R cats L cats";
    const std::vector<int> cats = Occurrences(text, "cats");
    ASSERT_EQ(cats.size(), 8u);
    auto hits = Run(text, ContextRequest(Request("cats"), "L", "R"));
    std::vector<int> starts;
    for (const THit& hit : hits) starts.push_back(hit.Start);
    EXPECT_EQ(starts, Pick(cats, {1, 3, 4}));
    // The context words themselves are never part of a hit.
    EXPECT_TRUE(Starts("L R", ContextRequest(Request("R"), "L", "R")).empty());
}

TEST_F(HeadingsTest, RegularExpressionSyntaxAppliesToHeadingAndContextPatterns) {
    const std::string text = "<h>news 12</h><t>cats A1 cats B2 cats</t><h>news</h><t>cats</t>";
    const std::vector<int> cats = Occurrences(text, "cats");
    TSearchRec request = ContextRequest(HeadingRequest("cats", simple, "[0-9]+"), "A[0-9]", "B[0-9]");
    // One syntax setting governs the main, heading and context patterns together. The second
    // heading has no digit and is passed over; in the first section only occurrence 1 lies between
    // "A1" and "B2".
    request.Syntax = sxRegExp;
    EXPECT_EQ(Starts(text, request), Pick(cats, {1}));
}

// The request combines a heading with both contexts, and the text satisfies each of them, because
// a stage that is not reached would not show its text. Only presence is checked, not order or
// number.
TEST_F(HeadingsTest, WalksShowTheirProgressTexts) {
    TSearchRec request = ContextRequest(HeadingRequest("cats", simple, "news"), "L", "R");
    Run("<h>news</h><t>L cats R</t>", request);
    const TProgressLog& log = *progress.Log;
    auto has = [](const std::vector<std::string>& texts, const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    for (const char* caption : {"Locating header and text", "Locating contexts", "Searching for [cats]..."})
        EXPECT_TRUE(has(log.Captions, caption)) << caption;
    for (const char* label : {"Locating header start...", "Locating header end...", "Searching header pattern...",
                              "Locating text range/next header...", "Searching left context...",
                              "Searching right context...", "Searching..."})
        EXPECT_TRUE(has(log.Labels, label)) << label;
}

TEST(HeadingsListTest, NamesAreFoundIgnoringCaseAndAnEditedHeadingMovesToTheEnd) {
    Program program({"/nonexistent/p/", "/nonexistent/c/", "/nonexistent/t/"});
    // The look-ups below dereference the character tables to compare names without regard to case,
    // so the tables are built first.
    RebuildCharTables(program);
    THeadingsList list;
    list.Add("News", {"a", "b", "c", "d"});
    list.Add("Sport", {"e", "f", "g", "h"});
    EXPECT_EQ(list.IndexOf(*program.CharTables, "NEWS"), 0);
    EXPECT_EQ(list.FindHeading(*program.CharTables, "sport")->HeadStop, "f");
    EXPECT_EQ(list.FindHeading(*program.CharTables, "weather"), nullptr);
    list.Replace(0, "Politics", {"i", "j", "k", "l"});
    EXPECT_EQ(list.Names(), (std::vector<std::string>{"Sport", "Politics"}));
    EXPECT_EQ(list.FindHeading(*program.CharTables, "news"), nullptr);
}

// The list of names and the heading texts are stored apart: "Headings" holds a count and numbered
// names, and each name leads to its own "Heading.<name>" section. A round trip then checks that
// writing and reading agree on this layout.
TEST(HeadingsSettingsTest, ReadAndWriteTheHeadingsAndTheirHistories) {
    TIniFile file((std::filesystem::temp_directory_path() / "kwixel-headings-never-written.ini").string());
    file.WriteString("Headings", "NamesCount", "3");
    file.WriteString("Headings", "Names0", "News");
    file.WriteString("Headings", "Names1", "Broken");
    file.WriteString("Headings", "Names2", "Sgml");
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"HeadStart", "<h#"}, {"HeadStop", "</h>"}, {"TextStart", "<t>"}, {"TextStop", "</t>"}})
        file.WriteString("Heading.News", key, value);
    // A heading with missing keys is skipped without ending the read, so "Sgml", the third name in
    // the file, becomes item 1 in the list.
    file.WriteString("Heading.Broken", "HeadStart", "<b>");   // three texts missing
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"HeadStart", "<TITLE>"}, {"HeadStop", "</TITLE>"}, {"TextStart", ""}, {"TextStop", "</TEXT>"}})
        file.WriteString("Heading.Sgml", key, value);
    file.WriteString("SearchHistory", "HeadingCount", "1");
    file.WriteString("SearchHistory", "Heading0", "news");
    file.WriteString("SearchHistory", "LeftCount", "2");
    file.WriteString("SearchHistory", "Left0", "once");
    file.WriteString("SearchHistory", "Left1", "upon");
    // The last heading is kept as plain text even when no listed heading bears that name.
    file.WriteString("SearchHistory", "LastHeading", "Gone");

    THeadingSettings settings;
    ReadHeadingsSettings(settings, file);
    ReadHeadingsContextsSettings(settings, file);
    ASSERT_EQ(settings.Headings.Names(), (std::vector<std::string>{"News", "Sgml"}));
    EXPECT_EQ(settings.Headings.Item(0).Record, (THeadRecord{"<h#", "</h>", "<t>", "</t>"}));
    EXPECT_EQ(settings.Headings.Item(1).Record.TextStart, "");   // present, though empty
    EXPECT_EQ(settings.HeadingHistory, (std::vector<std::string>{"news"}));
    EXPECT_EQ(settings.LeftHistory, (std::vector<std::string>{"once", "upon"}));
    // No keys for the right context were put in the file, and a missing count reads as an empty
    // history.
    EXPECT_TRUE(settings.RightHistory.empty());
    EXPECT_EQ(settings.LastHeading, "Gone");

    // Written back into a fresh file and read again, everything is the same; a removed heading's
    // section stays in a file that had it.
    settings.Headings.Remove(1);
    TIniFile fresh((std::filesystem::temp_directory_path() / "kwixel-headings-never-written-2.ini").string());
    WriteHeadingsSettings(settings, fresh);
    WriteHeadingsContextsSettings(settings, fresh);
    THeadingSettings again;
    ReadHeadingsSettings(again, fresh);
    ReadHeadingsContextsSettings(again, fresh);
    EXPECT_EQ(again.Headings.Names(), (std::vector<std::string>{"News"}));
    EXPECT_EQ(again.Headings.Item(0).Record, settings.Headings.Item(0).Record);
    EXPECT_EQ(again.LeftHistory, settings.LeftHistory);
    EXPECT_EQ(again.LastHeading, "Gone");
    // Writing into the old file lowers the count to 1, and that count is what takes "Sgml" out of
    // the list; its section remains but is no longer reached through a name.
    WriteHeadingsSettings(settings, file);
    EXPECT_TRUE(file.SectionExists("Heading.Sgml"));
    EXPECT_EQ(file.ReadString("Headings", "NamesCount", ""), "1");
}

}  // namespace
