/*
 * Checks how a search pattern is validated, split and packed into a request, pinning the exact
 * texts shown to the user. The fixture gives its tests a program with default settings and built
 * character tables, plus a message double that records errors and questions and replays prepared
 * yes/no answers. Pattern validation only returns a verdict; the Check... functions turn such
 * verdicts into messages and a result the dialog can act on. Splitting, example texts and request
 * filling need no program, so they run as plain tests without the fixture.
 */
#include <gtest/gtest.h>

#include "app/Program.h"
#include "search/PatternValidation.h"
#include "support/FakeMessages.h"
#include "text/CharTables.h"

namespace {

// Tests may change program.Config freely, because gtest builds a new fixture object, with fresh
// defaults, for each test.
class PatternValidationTest : public ::testing::Test {
protected:
    PatternValidationTest() : program({"/nonexistent/p/", "/nonexistent/c/", "/nonexistent/t/"}) {
        // Defaults come before the tables are built, and the tables must exist before any check,
        // since the tests dereference program.CharTables.
        program.Config.SetDefaults();
        RebuildCharTables(program);
    }

    // What one validation gives back: accepted with an empty message is a plain pass, accepted
    // with confirm set means the message is a question still to be asked, and not accepted means
    // the message is the refusal.
    struct TVerdict {
        bool accepted;
        std::string message;
        bool confirm;
    };
    TVerdict Check(TSearchSyntax syntax, const std::string& pattern, const std::string& word = "search term") {
        // The starting values are deliberately wrong for a plain pass. A validator that forgot to
        // write the message or the confirm flag would leave "?" or true behind and fail the
        // expectations.
        TVerdict verdict{false, "?", true};
        verdict.accepted = ValidatePattern(program.Config, *program.CharTables, syntax, pattern, word, verdict.message,
                                           verdict.confirm);
        return verdict;
    }

    Program program;
    TFakeMessages messages;
};

}  // namespace

// Lets gtest print a batch pattern readably when a comparison fails. It stands outside the unnamed
// namespace because gtest finds it by argument-dependent lookup, which searches the namespace of
// TBatchPattern.
void PrintTo(const TBatchPattern& pattern, std::ostream* out) { *out << "{\"" << pattern.Text << "\", " << pattern.Offset << "}"; }

TEST_F(PatternValidationTest, VerdictsAndTheirExactMessages) {
    struct Case {
        TSearchSyntax syntax;
        const char* pattern;
        bool accepted;
        const char* message;
    };
    // The syntax decides as much as the text does: "run&VB" passes as a tag pattern but is refused
    // as plain text, and "end." is refused as text but passes as a regular expression, where an
    // unclosed group is reported instead.
    const Case cases[] = {
        {sxText, "end.", false, "The following characters in the search term are invalid:\r\n."},
        // Listed in the order of the delimiter set, each once.
        {sxText, "(a)+b.c.", false, "The following characters in the search term are invalid:\r\n.()+"},
        {sxText, "@ of", false, "You cannot begin or end a search term with @"},
        {sxText, "made @", false, "You cannot begin or end a search term with @"},
        {sxText, "a @@ b", true, ""},  // refused only by the double word-range test
        {sxText, "colo%r", true, ""},
        {sxTag, "run&VB", true, ""},  // the separator is allowed although it is a delimiter
        {sxText, "run&VB", false, "The following characters in the search term are invalid:\r\n&"},
        {sxTag, "a.&VB", false, "The following characters in the search term are invalid:\r\n."},
        {sxRegExp, "end.", true, ""},
        {sxRegExp, "(ab", false, "Unmatched ( or \\("},
    };
    for (const Case& c : cases) {
        TVerdict verdict = Check(c.syntax, c.pattern);
        EXPECT_EQ(verdict.accepted, c.accepted) << c.pattern;
        EXPECT_EQ(verdict.message, c.message) << c.pattern;
        // Confirm must be false for refusals as well as passes, so a caller never asks whether to
        // continue with a refused pattern.
        EXPECT_FALSE(verdict.confirm) << c.pattern;
    }
}

// No word of a text holds a control character, so a pattern holding one could never match.
TEST_F(PatternValidationTest, ControlCharactersAreRefusedWhereNoTokenCanHoldThem) {
    struct Case {
        TSearchSyntax syntax;
        // A std::string rather than a char pointer, so that the pattern with a zero byte keeps its
        // full length of 3 instead of ending after "a".
        std::string pattern;
        const char* message;
    };
    const Case cases[] = {
        {sxText, "made\nup", "The search term holds an invalid control character (code 10)"},
        {sxText, "end\r", "The search term holds an invalid control character (code 13)"},
        {sxText, std::string("a\0b", 3), "The search term holds an invalid control character (code 0)"},
        {sxText, "a \x1f", "The search term holds an invalid control character (code 31)"},
        {sxTag, "run\x01&VB", "The search term holds an invalid control character (code 1)"},
        {sxTag, "run&V\nB", "The search term holds an invalid control character (code 10)"},
        {sxText, "made\t@\tmind", ""},  // a tab separates words as a space does
        {sxText, "caf\x7f", ""},        // DEL does not end a word
        {sxRegExp, "a\nb", ""},
    };
    for (const Case& c : cases) {
        TVerdict verdict = Check(c.syntax, c.pattern);
        // An empty expected message doubles as the mark of an accepted pattern.
        EXPECT_EQ(verdict.accepted, *c.message == 0) << c.pattern;
        EXPECT_EQ(verdict.message, c.message) << c.pattern;
    }
    // A tag outside its word runs to its stop character, over line ends too: only the word part is checked.
    program.Config.WordTag = wtOutside;
    // The same pattern was refused with code 10 in the table above, under the default word tag
    // setting.
    EXPECT_TRUE(Check(sxTag, "run&V\nB").accepted);
    EXPECT_EQ(Check(sxTag, "r\nun&VB").message, "The search term holds an invalid control character (code 10)");
    // The second token is the faulty one here, so the check has to go through each token and not
    // just the first. The last argument supplies the noun used in the message.
    EXPECT_EQ(Check(sxTag, "&VB r\nun", "left context pattern").message,
              "The left context pattern holds an invalid control character (code 10)");
}

// The matcher goes one level deeper for each word of a pattern; a pattern from a file could hold
// enough of them to exhaust the stack.
TEST_F(PatternValidationTest, PatternsOfMoreThanAThousandWordsAreRefused) {
    // Builds count copies of "a" with the gap between them, so count - 1 gaps. With " @ " each gap
    // adds a token of its own.
    auto words = [](int count, const std::string& gap) {
        std::string pattern = "a";
        for (int k = 1; k < count; ++k) pattern += gap + "a";
        return pattern;
    };
    EXPECT_TRUE(Check(sxText, words(1000, " ")).accepted);
    EXPECT_EQ(Check(sxText, words(1001, " ")).message, "The search term holds more than 1000 words");
    EXPECT_TRUE(Check(sxText, words(500, " @ ")).accepted);  // 999 tokens, the ranges counted
    // No spaces are needed to separate a range from its neighbours: 501 words and 500 ranges make
    // 1001 tokens, one over the limit.
    EXPECT_FALSE(Check(sxText, words(501, "@")).accepted);   // "a@a": three tokens
    // Tabs separate words here too, so the pattern counts as 1001 words and is not taken for a
    // single long one.
    EXPECT_EQ(Check(sxTag, words(1001, "\t"), "search pattern").message,
              "The search pattern holds more than 1000 words");
}

TEST_F(PatternValidationTest, SkippingCharactersAskFirstOnlyWhenInUse) {
    EXPECT_EQ(Check(sxText, "e-mail").message, "");
    // Changed after the tables were built and without rebuilding them: the setting is read from
    // the configuration at the time of the check.
    program.Config.UseSkipEqualChars = true;
    TVerdict verdict = Check(sxText, "e-mail", "heading pattern");
    // A skipping character does not refuse the pattern. It stays accepted, and confirm tells the
    // caller to put the message as a question first.
    EXPECT_TRUE(verdict.accepted);
    EXPECT_TRUE(verdict.confirm);
    EXPECT_EQ(verdict.message, "There are skipping characters in the heading pattern:\r\n-\r\nContinue anyway?");
}

TEST_F(PatternValidationTest, SearchPatternCheckShowsAsksAndRefusesTheDoubleWordRange) {
    const ConcordConfig& config = program.Config;
    // ValidatePattern lets "a @@ b" through, so this refusal comes from the additional double
    // word-range test that CheckSearchPattern makes.
    EXPECT_FALSE(CheckSearchPattern(config, *program.CharTables, sxText, "a @@ b", "search term", messages));
    EXPECT_EQ(messages.Errors(), std::vector<std::string>{"You cannot specify @@ in the search term"});
    EXPECT_EQ(DoubleWordRangeMessage(config, sxTag, "a @@ b", "search pattern"), "You cannot specify @@ in the search pattern");
    // Regular expressions are exempt from the double word-range test, and an empty string means
    // there is nothing to refuse.
    EXPECT_EQ(DoubleWordRangeMessage(config, sxRegExp, "a @@ b", "search term"), "");

    program.Config.UseSkipEqualChars = true;
    // Drops the error recorded above, which would otherwise break the check for no errors at the
    // end.
    messages.Clear();
    // Answers are used in order, one per question: the first call is told yes and passes, the
    // second is told no and fails.
    messages.YesNoAnswers = {true, false};
    EXPECT_TRUE(CheckSearchPattern(config, *program.CharTables, sxText, "e-mail", "search term", messages));
    EXPECT_FALSE(CheckSearchPattern(config, *program.CharTables, sxText, "e-mail", "search term", messages));
    EXPECT_EQ(messages.Questions().size(), 2u);
    // Answering no is the user's own choice, so it ends the check without an error message on top.
    EXPECT_TRUE(messages.Errors().empty());
}

TEST_F(PatternValidationTest, TagSearchNeedsPartOfSpeechTagsDefined) {
    struct Case {
        TSearchSyntax syntax;
        TWordTagForm wordTag;
        bool available;
    };
    // Only a tag search with no word tags defined is refused. The other syntaxes do not depend on
    // the word tag setting.
    const Case cases[] = {
        {sxTag, wtNone, false},
        {sxTag, wtEmbedded, true},
        {sxTag, wtOutside, true},
        {sxText, wtNone, true},
        {sxRegExp, wtNone, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "syntax " << int(c.syntax) << ", word tag " << int(c.wordTag));
        // One message double serves all the cases, so errors from the case before must be cleared
        // first.
        messages.Clear();
        program.Config.WordTag = c.wordTag;
        EXPECT_EQ(CheckTagSearchAvailable(program.Config, c.syntax, messages), c.available);
        const std::vector<std::string> expected =
            c.available ? std::vector<std::string>{}
                        : std::vector<std::string>{"You cannot use \"Tag Search\". Define \"Part of Speech Tags\" first."};
        EXPECT_EQ(messages.Errors(), expected);
        EXPECT_TRUE(messages.Questions().empty());
    }
}

TEST_F(PatternValidationTest, BatchCheckStopsAtTheFirstRefusedPattern) {
    // Both the second and the third pattern are invalid. The result is the index of the first bad
    // one, 1, and the single recorded error shows that "@ x" was never reported.
    std::vector<TBatchPattern> patterns = {{"colo%r", 0}, {"end.", 8}, {"@ x", 14}};
    EXPECT_EQ(CheckBatchPatterns(program.Config, *program.CharTables, sxText, patterns, messages), 1);
    EXPECT_EQ(messages.Errors(), std::vector<std::string>{"The following characters in the search pattern are invalid:\r\n."});
    // -1 means that no pattern was refused; 0 could not serve, being the index of the first
    // pattern.
    EXPECT_EQ(CheckBatchPatterns(program.Config, *program.CharTables, sxText, {{"thr?w", 0}}, messages), -1);
}

TEST(SplitBatchPatterns, LinesCommasAndOffsets) {
    struct Case {
        TSearchSyntax syntax;
        std::vector<std::string> lines;
        std::vector<TBatchPattern> patterns;
        std::vector<std::string> stripped;
    };
    // Worked offsets for the tag case: "run&VB" takes 6 characters plus 2 for its line end, the
    // two blank lines take 2 each, so the last line starts at 12. In it "b" follows "a,,  " at 12
    // + 5 = 17 and "c" stands at 20. Empty pieces are dropped, blanks before a piece are skipped
    // but those after it are kept, as in "b ". A regular expression is not split at commas, since
    // a comma can belong to it.
    const Case cases[] = {
        {sxText, {"colo%r, thr?w"}, {{"colo%r", 0}, {"thr?w", 8}}, {"colo%r, thr?w"}},
        {sxRegExp, {"colo%r, thr?w"}, {{"colo%r, thr?w", 0}}, {"colo%r, thr?w"}},
        // Lines are stripped first; offsets count in the stripped text with 2 per line end.
        {sxTag, {"  run&VB  ", "", "   ", "a,,  b ,c"}, {{"run&VB", 0}, {"a", 12}, {"b ", 17}, {"c", 20}}, {"run&VB", "", "", "a,,  b ,c"}},
        {sxText, {",", " , ,x"}, {{"x", 6}}, {",", ", ,x"}},
    };
    for (const Case& c : cases) {
        // The split strips the lines in place, so it works on a copy, which is then compared with
        // the expected stripped text.
        std::vector<std::string> lines = c.lines;
        EXPECT_EQ(SplitBatchPatterns(c.syntax, lines), c.patterns) << c.lines.front();
        EXPECT_EQ(lines, c.stripped);
    }
}

TEST(SearchDialogText, ExamplesFollowTheSpecialCharacters) {
    ConcordConfig config;
    config.SetDefaults();
    EXPECT_EQ(SyntaxExamplesText(config, sxText), "e.g. \"colo%r\", \"a * of\", \"thr?w\", or \"made @ mind\"");
    EXPECT_EQ(SyntaxExamplesText(config, sxTag), "e.g. \"computer& &NNS\", \"run&VBN &N\"");
    EXPECT_EQ(SyntaxExamplesText(config, sxRegExp), "e.g. \"colou?r\", \"\\ba\\W\\w+\\Wof\\b\", \"(\\b[A-Z]\\w*\\W){2}\"");
    // The tag examples are built from the configured separator, so changing it changes the text at
    // once.
    config.TagSearchSeparator = '/';
    EXPECT_EQ(SyntaxExamplesText(config, sxTag), "e.g. \"computer/ /NNS\", \"run/VBN /N\"");
}

TEST(SearchDialogRequest, FillsPatternsRestrictionsAndFlags) {
    TSearchRec request;
    // Leftovers from an earlier search: filling must replace the flags and the left context, not
    // add to them.
    request.SearchFlags = sfContextSearch;
    request.LeftContext = "stale";
    TSearchDialogInput input;
    input.Syntax = sxTag;
    input.Batch = true;
    input.BatchPatterns = {{"run&VB", 0}, {"dog&NN", 8}};
    input.HeadingsContexts = true;
    input.HeadingSearch = true;
    input.HeadStart = "<h>";
    input.HeadStop = "</h>";
    input.TextStart = "<t>";
    input.TextStop = "</t>";
    input.HeadPattern = "chapter";
    input.SentenceMode = true;
    input.IgnoreCase = false;
    input.UseSkipEqualChars = true;
    input.SkippingChars = "-=";
    FillSearchRequest(request, input);
    EXPECT_EQ(request.Patterns, (std::vector<std::string>{"run&VB", "dog&NN"}));
    EXPECT_EQ(request.PatternNames, request.Patterns);
    EXPECT_EQ(request.Syntax, sxTag);
    // The flag is the reverse of the input: IgnoreCase false sets sfCaseSensitive. The stale
    // sfContextSearch is gone.
    EXPECT_EQ(request.SearchFlags, sfHeadingSearch | sfSentenceMode | sfCaseSensitive | sfSkipEqual);
    EXPECT_EQ(request.HeadPattern, "chapter");
    EXPECT_EQ(request.TextStop, "</t>");
    EXPECT_EQ(request.LeftContext, "");
    EXPECT_EQ(request.SkipCharsText, "-=");

    TSearchDialogInput single;
    single.PatternText = "house";
    single.HeadingsContexts = true;
    single.ContextSearch = true;
    single.LeftContext = "<s>";
    // Fills the same request again, so the batch patterns, heading pattern, skipping characters
    // and flags of the first round must all give way to the new input.
    FillSearchRequest(request, single);
    EXPECT_EQ(request.Patterns, std::vector<std::string>{"house"});
    EXPECT_EQ(request.Syntax, sxText);
    // No sfCaseSensitive here, so an input left at its defaults ignores case.
    EXPECT_EQ(request.SearchFlags, sfContextSearch);
    EXPECT_EQ(request.LeftContext, "<s>");
    EXPECT_EQ(request.HeadPattern, "");
    EXPECT_EQ(request.SkipCharsText, "");
}
