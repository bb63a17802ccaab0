// The pattern compiler: tokens, the compiled terms of text and tag patterns, the delimiter set,
// and the word matcher with its wildcards, skipping and equal characters.
#include <gtest/gtest.h>

#include "search/PatternCompiler.h"
#include "search/RegExp.h"
#include "SearchFixture.h"

namespace {

// The helpers compile a pattern through CompileContext with the fixture's current configuration,
// so a test changes program.Config first and calls them afterwards. Terms shows what the compiler
// made of a pattern, and Match asks the word matcher about a single word. Tests that need more
// than that, such as the delimiter set or the term of a meta tag, keep the compiled context and
// look into it.
class PatternCompilerTest : public TSearchFixture {
protected:
    std::unique_ptr<TSearchContext> Compile(const std::string& pattern, TSearchSyntax syntax = sxText,
                                            bool caseSensitive = false, const TCharSet& skipSet = {}) {
        return CompileContext(program, pattern, caseSensitive, "", skipSet, syntax);
    }

    // The terms as "kind:text" items.
    std::vector<std::string> Terms(const std::string& pattern, TSearchSyntax syntax = sxText, bool caseSensitive = false) {
        // The kind is written as its enumeration number: in the expectations below 0 is a word, 1
        // a tag, 2 a meta tag, 4 the range "@" and 5 the range "@@". Renumbering the enumeration
        // would break these strings.
        std::vector<std::string> terms;
        auto context = Compile(pattern, syntax, caseSensitive);
        for (const auto& term : context->Terms)
            terms.push_back(std::to_string(static_cast<int>(term->TermKind)) + ":" + term->TermText);
        return terms;
    }

    // The word comes first here, while the case tables list the pattern first.
    bool Match(const std::string& word, const std::string& pattern, const TCharSet& skipSet = {}) {
        // The context is compiled from "x" only for its settings; the pattern under test goes
        // straight to the matcher and does not pass through the compiler. Each call builds a new
        // context and so picks up configuration changes made since the last one.
        auto context = Compile("x", sxText, false, skipSet);
        return MatchWord(*context, word, pattern);
    }
};

std::vector<std::string> Tokens(const std::string& pattern) {
    std::vector<std::string> tokens;
    std::size_t pos = 0;
    // NextPatternToken advances pos past the token it returns, and an empty token is the only sign
    // of the end. That is why a leading blank yields no tokens at all.
    for (std::string token = NextPatternToken(pattern, pos, '@'); !token.empty();
         token = NextPatternToken(pattern, pos, '@'))
        tokens.push_back(token);
    return tokens;
}

TEST(PatternTokens, SplitAtBlanksAndWordRangeWildcards) {
    struct TCase {
        const char* Pattern;
        std::vector<std::string> Tokens;
    };
    const TCase cases[] = {
        {"a@b", {"a", "@", "b"}},
        {"made @ mind", {"made", "@", "mind"}},
        {"a @@@@ b", {"a", "@@", "b"}},
        {"x  y\tz", {"x", "y", "z"}},
        {"run&VB* dog", {"run&VB*", "dog"}},
        {"", {}},
        {" a", {}},  // an empty first token ends the pattern
    };
    for (const TCase& item : cases) EXPECT_EQ(Tokens(item.Pattern), item.Tokens) << item.Pattern;
}

TEST(PatternTokens, WithoutWordRangeWildcardTheAtSignIsAnOrdinaryCharacter) {
    // With nullopt in place of '@', only blanks separate tokens, so "a@b c" gives "a@b" first.
    std::size_t pos = 0;
    EXPECT_EQ(NextPatternToken("a@b c", pos, std::nullopt), "a@b");
}

TEST_F(PatternCompilerTest, TextPatternsCompileToWordAndRangeTerms) {
    // Range terms carry no text of their own. Word terms are stored in lower case unless the
    // search is case-sensitive.
    EXPECT_EQ(Terms("a@b"), (std::vector<std::string>{"0:a", "4:", "0:b"}));
    EXPECT_EQ(Terms("The @@ END"), (std::vector<std::string>{"0:the", "5:", "0:end"}));
    EXPECT_EQ(Terms("The END", sxText, true), (std::vector<std::string>{"0:The", "0:END"}));
}

TEST_F(PatternCompilerTest, TagTokensSplitIntoWordAndTagTerms) {
    struct TCase {
        const char* Pattern;
        std::vector<std::string> Terms;
    };
    // The token splits at its first '&', so "a&b&c" keeps "b&c" as the tag. A missing word or tag
    // part becomes "*", while "**" gets an empty tag text, which asks for a word without a tag. A
    // range stays a single term and gets no tag partner.
    const TCase cases[] = {
        {"run&VB*", {"0:run", "1:vb*"}},
        {"&NN", {"0:*", "1:nn"}},
        {"run&", {"0:run", "1:*"}},
        {"&", {"0:*", "1:*"}},
        {"run", {"0:run", "1:*"}},
        {"**", {"0:*", "1:"}},
        {"a&b&c", {"0:a", "1:b&c"}},
        {"the @ dog&NN", {"0:the", "1:*", "4:", "0:dog", "1:nn"}},
    };
    for (const TCase& item : cases) EXPECT_EQ(Terms(item.Pattern, sxTag), item.Terms) << item.Pattern;
}

TEST_F(PatternCompilerTest, TagPartNamingAMetaTagWithoutWildcardsIsAMetaTagTerm) {
    // The name is found without regard to case and stored in lower case. A wildcard in the tag
    // part rules out the lookup, so "noun*" remains an ordinary tag pattern.
    program.Config.MetaTags = {{"Noun", {"NN", "NNS"}}};
    EXPECT_EQ(Terms("dog&NOUN", sxTag), (std::vector<std::string>{"0:dog", "2:noun"}));
    EXPECT_EQ(Terms("dog&noun*", sxTag), (std::vector<std::string>{"0:dog", "1:noun*"}));
}

TEST_F(PatternCompilerTest, TagTermComesFirstOnlyForTagsBeforeWordsOutsideThem) {
    program.Config.wTagBefore = true;
    program.Config.WordTag = wtOutside;
    EXPECT_EQ(Terms("dog&NN", sxTag), (std::vector<std::string>{"1:nn", "0:dog"}));
    // wTagBefore is still true here, which shows that it has no effect on the order of terms for
    // embedded tags.
    program.Config.WordTag = wtEmbedded;
    EXPECT_EQ(Terms("dog&NN", sxTag), (std::vector<std::string>{"0:dog", "1:nn"}));
}

TEST_F(PatternCompilerTest, RegularExpressionIsOneTermAndABadOneFailsWithTheEnginesMessage) {
    auto context = Compile("colou?r", sxRegExp);
    // This must be fatal, because the next lines read Terms[0].
    ASSERT_EQ(context->TermCount, 1);
    EXPECT_EQ(context->Terms[0]->TermKind, tkRegExp);
    EXPECT_NE(context->Terms[0]->TermRegExp, nullptr);
    try {
        // The unclosed group has to make the compiler throw; FAIL is reached only if it returns
        // normally.
        Compile("a(b", sxRegExp);
        FAIL() << "no error";
    } catch (const ERegExp& error) {
        EXPECT_STRNE(error.what(), "");
    }
}

TEST_F(PatternCompilerTest, DelimiterSetHoldsControlsDelimitersAndCharacterWildcardsLessSkipping) {
    TCharSet skip;
    // The full stop would otherwise be a delimiter; being a skipping character takes it out of the
    // set, so it can stand inside a word.
    skip.set('.');
    auto context = Compile("x", sxText, false, skip);
    const TCharSet& set = context->DelimiterSet;
    for (int c : {0, 9, 13, 32, int(','), int('*'), int('%'), int('?'), int('"')}) EXPECT_TRUE(set.test(c)) << c;
    // '@' is absent although it is a wildcard in patterns: it stands for words, not for
    // characters.
    for (int c : {int('@'), int('-'), int('\''), int('_'), int('a'), int('0'), int('.')}) EXPECT_FALSE(set.test(c)) << char(c);
}

TEST_F(PatternCompilerTest, MatchWordWithWildcards) {
    struct TCase {
        const char* Pattern;
        const char* Word;
        bool Matches;
    };
    // The pattern has to cover the whole word: '%' takes zero or one character, '?' exactly one
    // and '*' any number. For "colo%r" over "colouur", '%' can take one "u" at most, and the
    // second "u" then meets "r" and fails. In "a%*" over "a" both wildcards take nothing.
    const TCase cases[] = {
        {"colo%r", "color", true},
        {"colo%r", "colour", true},
        {"colo%r", "colouur", false},
        {"col%r", "colr", true},
        {"col%r", "color", true},
        {"col%r", "colour", false},
        {"colo%", "colo", true},
        {"colo%", "color", true},
        {"colo%", "colour", false},
        {"a*", "a", true},
        {"a*", "and", true},
        {"a*", "ban", false},
        {"*ing", "ing", true},
        {"*ing", "running", true},
        {"*ing", "ingot", false},
        {"*", "anything", true},
        {"a*b*c", "axxbyyc", true},
        {"a*b*c", "axxbyy", false},
        {"thr?w", "throw", true},
        {"thr?w", "threw", true},
        {"thr?w", "thrw", false},
        {"dog", "dog", true},
        {"dog", "dogs", false},
        {"dogs", "dog", false},
        {"a%*", "a", true},
        {"", "", true},
        {"", "a", false},
    };
    for (const TCase& item : cases)
        EXPECT_EQ(Match(item.Word, item.Pattern), item.Matches) << item.Pattern << " / " << item.Word;
}

TEST_F(PatternCompilerTest, SkippingCharactersAreLeftOutInsideWordsButNotAtTheirEnd) {
    TCharSet skip;
    skip.set('-');
    EXPECT_TRUE(Match("e-mail", "email", skip));
    EXPECT_TRUE(Match("-email", "email", skip));
    EXPECT_TRUE(Match("e--ma-il", "e*l", skip));
    // Skipping happens only on the way to the next matching character. Once "email" is used up,
    // the final '-' is left over and the word fails.
    EXPECT_FALSE(Match("email-", "email", skip));
    EXPECT_FALSE(Match("e-mail", "email"));
}

TEST_F(PatternCompilerTest, EqualCharacterGroupsCountWhenTheOptionIsOn) {
    // The second character is the single byte E1. It ends the literal because a hexadecimal escape
    // would also swallow any hexadecimal digits after it.
    program.Config.EqualChars = "a=\xE1";  // a and a-acute
    ASSERT_TRUE(program.Config.ParseEqualChars());
    // The group is already parsed, but it has no effect until UseSkipEqualChars is set.
    EXPECT_FALSE(Match("caf\xE1", "cafa"));
    program.Config.UseSkipEqualChars = true;
    EXPECT_TRUE(Match("caf\xE1", "cafa"));
    EXPECT_TRUE(Match("cafa", "caf\xE1"));
    EXPECT_FALSE(Match("cafe", "cafa"));
}

TEST_F(PatternCompilerTest, UnknownMetaTagIsReportedByName) {
    program.Config.MetaTags = {{"noun", {"NN"}}};
    auto context = Compile("dog&noun", sxTag);
    // Term 0 is the word "dog" and term 1 its tag. The reference points into the context, which
    // must stay alive while it is used.
    const TTerm& tagTerm = *context->Terms[1];
    EXPECT_TRUE(MatchTagTerm(*context, "nn", tagTerm));
    EXPECT_FALSE(MatchTagTerm(*context, "vb", tagTerm));
    // The compiled term keeps only the name of the meta tag, and its patterns are looked up in the
    // configuration at matching time. Removing the tag after compilation therefore makes the next
    // match throw.
    program.Config.MetaTags.clear();
    try {
        MatchTagTerm(*context, "nn", tagTerm);
        FAIL() << "no error";
    } catch (const EKwixelError& error) {
        EXPECT_STREQ(error.what(), "Unknown meta tag: noun");
    }
}

}  // namespace
