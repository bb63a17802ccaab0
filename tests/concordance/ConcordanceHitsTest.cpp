/*
 * Checks the list of hits behind a concordance view: which hits it holds and in what order, the
 * lines and copied texts it gives, and the letters and suppress flags it keeps. The tests add hits
 * at fixed character positions instead of searching. Two numbers of a hit are followed throughout:
 * the index of its file, which moves when a file is removed, and its order number, which stays
 * with it through deletes and sorts.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "search/ConcordItem.h"
#include "concordance/ConcordanceHits.h"
#include "concordance/LineBuilder.h"
#include "support/OutputTestCorpus.h"

namespace {

constexpr const char* Story = "of the house that he built";
// Character positions counted from 0, the end being one past the last letter: 12 - 7 gives the
// five letters of "house".
constexpr int HouseStart = 7, HouseEnd = 12;

// All three files hold the same text, so hits differ only in the file they belong to unless a test
// says otherwise.
class ConcordanceHitsTest : public ::testing::Test {
protected:
    ConcordanceHitsTest() : hits(*corpus.program, TContextSpec{}, false) {
        for (const char* name : {"a.txt", "b.txt", "c.txt"}) files.push_back(corpus.AddFile(name, Story));
    }

    // The argument is a place in the vector of files, and at() throws if it is out of range.
    void AddHouse(int file) { hits.Add(TOutputTestCorpus::Hit(files.at(static_cast<std::size_t>(file)), HouseStart, HouseEnd)); }

    std::vector<int> FileIndexes() const {
        std::vector<int> indexes;
        for (int i = 0; i < hits.Count(); ++i) indexes.push_back(hits.FileIndex(i));
        return indexes;
    }
    std::vector<int> OrderIndexes() const {
        std::vector<int> indexes;
        for (int i = 0; i < hits.Count(); ++i) indexes.push_back(hits.OrderIndex(i));
        return indexes;
    }
    std::array<bool, 3> Suppress() const { return {hits.SuppressTags(), hits.SuppressPartOfSpeech(), hits.SuppressWords()}; }

    // Must be declared before the hits, whose constructor takes the program from it.
    TOutputTestCorpus corpus;
    std::vector<int> files;
    TConcordanceHits hits;
};

}  // namespace

// Removing file 0 from hits in files 2, 0, 1, 0, 2 drops the second and fourth hit and lowers the
// other file indexes by one, which gives 1, 0, 1. The order numbers 0, 2, 4 keep their gaps.
// RemoveFile returns whether hits were deleted, so it is false when later files merely move down.
TEST_F(ConcordanceHitsTest, RemovingAFileDropsItsHitsAndMovesLaterFilesDown) {
    struct Case {
        const char* name;
        std::vector<int> files;  // of the hits, in list order
        int removed;
        bool deleted;
        std::vector<int> filesAfter;
        std::vector<int> ordersAfter;
    };
    const Case cases[] = {
        {"first file", {2, 0, 1, 0, 2}, 0, true, {1, 0, 1}, {0, 2, 4}},
        {"middle file", {2, 0, 1, 0, 2}, 1, true, {1, 0, 0, 1}, {0, 1, 3, 4}},
        {"last file", {2, 0, 1, 0, 2}, 2, true, {0, 1, 0}, {1, 2, 3}},
        {"file without hits moves later ones only", {0, 2, 0}, 1, false, {0, 1, 0}, {0, 1, 2}},
        {"file past the last changes nothing", {0, 1}, 3, false, {0, 1}, {0, 1}},
        {"every hit", {1, 1}, 1, true, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list for each case, so the order numbers start at 0 again.
        TConcordanceHits list(*corpus.program, TContextSpec{}, false);
        for (int file : c.files) list.Add(TOutputTestCorpus::Hit(file, HouseStart, HouseEnd));
        EXPECT_EQ(list.RemoveFile(c.removed), c.deleted);
        std::vector<int> filesAfter, ordersAfter;
        for (int i = 0; i < list.Count(); ++i) {
            filesAfter.push_back(list.FileIndex(i));
            ordersAfter.push_back(list.OrderIndex(i));
        }
        EXPECT_EQ(filesAfter, c.filesAfter);
        EXPECT_EQ(ordersAfter, c.ordersAfter);
    }
}

// After the delete two hits are left, numbered 0 and 2. A number taken from the count would be 2 a
// second time; the new hit must get 3.
TEST_F(ConcordanceHitsTest, OrderNumbersFollowArrivalAndAreNotReusedAfterADelete) {
    for (int file : {0, 1, 2}) AddHouse(file);
    hits.Delete(1);
    AddHouse(1);
    EXPECT_EQ(FileIndexes(), (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(OrderIndexes(), (std::vector<int>{0, 2, 3}));
}

TEST_F(ConcordanceHitsTest, LineCopyAndConcealedText) {
    AddHouse(0);
    corpus.program->Config.HiliteFont.Color = 0x0000C0;
    TSVFormatArray formats;
    const std::string line = hits.Line(0, formats);
    ASSERT_EQ(formats.size(), 1u);
    // Start counts from 1, while substr counts from 0.
    EXPECT_EQ(line.substr(static_cast<std::size_t>(formats[0].Start - 1), static_cast<std::size_t>(formats[0].Length)),
              "house");
    // The view centres the line on the span and draws it in the highlight font.
    EXPECT_TRUE(formats[0].Center);
    EXPECT_EQ(formats[0].Font, HighlightFontInfo(corpus.program->Config.ShownHiliteFont()));
    EXPECT_EQ(formats[0].Font.Color, 0x0000C0);
    EXPECT_NE(hits.CopyText(0).find("the [[house]] that"), std::string::npos) << hits.CopyText(0);
    // Copying a selection: its lines in the order given, each closed by CR LF; indexes past the
    // list (a selection left from before a delete) add nothing.
    hits.Add(TOutputTestCorpus::Hit(files[1], 0, 2));
    // The second hit covers characters 0 to 2, the word "of" at the very start of its text.
    const std::string first = hits.CopyText(0), second = hits.CopyText(1);
    EXPECT_NE(second.find("[[of]] the"), std::string::npos) << second;
    // The second line is asked for first and comes first; index 7 is past the two hits and is
    // skipped.
    EXPECT_EQ(hits.CopyText(std::vector<int>{1, 0, 7}), second + "\r\n" + first + "\r\n");
    EXPECT_EQ(hits.CopyText(std::vector<int>{}), "");

    hits.SetConcealed(true);
    EXPECT_EQ(hits.Line(0, formats).find("house"), std::string::npos);
    // The hit information window reads the hit itself; the list stays concealed.
    EXPECT_EQ(hits.HitText(0), "house");
    EXPECT_TRUE(hits.Concealed());
    EXPECT_EQ(hits.Line(0, formats).find("house"), std::string::npos);
}

TEST_F(ConcordanceHitsTest, LettersAreSetClearedAndNoticed) {
    for (int file : {0, 1, 2}) AddHouse(file);
    EXPECT_FALSE(hits.AnyLetter());
    hits.SetLetter(1, 'q');
    hits.SetLetter(2, 'a');
    EXPECT_TRUE(hits.AnyLetter());
    EXPECT_EQ(hits.Letter(1), 'q');
    hits.SetLetter(1, NoLetter);
    // Hit 2 still has its letter, so clearing one letter must not turn the answer to false.
    EXPECT_TRUE(hits.AnyLetter());
    hits.ClearLetters();
    EXPECT_FALSE(hits.AnyLetter());
    EXPECT_EQ(hits.Letter(2), NoLetter);
}

// Toggling flag 1 while 0 and 2 are on would suppress everything, so it is refused and the flags
// stay as they were. An index outside 0 to 2 is refused in the same way.
TEST_F(ConcordanceHitsTest, SuppressFlagsNeverAllThreeOn) {
    struct Case {
        std::array<bool, 3> before;
        int which;
        bool accepted;
        std::array<bool, 3> after;
    };
    const Case cases[] = {
        {{false, false, false}, 0, true, {true, false, false}},
        {{true, false, false}, 2, true, {true, false, true}},
        {{true, false, true}, 1, false, {true, false, true}},  // would be all three
        {{false, true, true}, 0, false, {false, true, true}},
        {{true, true, false}, 1, true, {true, false, false}},  // turning off is always allowed
        {{true, false, true}, 3, false, {true, false, true}},  // no such flag
        {{false, false, false}, -1, false, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before[0] << c.before[1] << c.before[2] << " toggle " << c.which);
        // SetSuppress puts the flags into the starting state of the case, so the cases do not
        // depend on one another.
        hits.SetSuppress(c.before[0], c.before[1], c.before[2]);
        EXPECT_EQ(hits.ToggleSuppress(c.which), c.accepted);
        EXPECT_EQ(Suppress(), c.after);
    }
}

TEST_F(ConcordanceHitsTest, SortsByKeyAndBackToOriginalOrder) {
    const std::vector<std::string> words = {"pear", "apple", "fig"};
    for (const std::string& word : words) {
        // The three hits share one position and differ only in the stored word, so the sort has to
        // read that word and not the text.
        auto hit = TOutputTestCorpus::Hit(files[0], HouseStart, HouseEnd);
        hit->KeyWords.Set(skSearchTerm, word);
        hits.Add(std::move(hit));
    }
    hits.Sort(TSortState{skSearchTerm, false, skNone, false, skNone, false}, nullptr);
    // "apple", "fig" and "pear" were added as numbers 1, 2 and 0.
    EXPECT_EQ(OrderIndexes(), (std::vector<int>{1, 2, 0}));
    EXPECT_EQ(hits.SortWord(0, skSearchTerm), "apple");
    // A word that was never set reads as an empty string.
    EXPECT_EQ(hits.SortWord(0, skLeft1), "");
    // A state without keys sorts by order number, which brings back the order of arrival.
    hits.Sort(TSortState{}, nullptr);
    EXPECT_EQ(OrderIndexes(), (std::vector<int>{0, 1, 2}));
}
