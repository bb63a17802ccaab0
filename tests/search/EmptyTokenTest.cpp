// A token with no text is no end of the text: empty tags ("._." with the delimiter '_', "<>"
// outside words) and NUL bytes stand between words, and the search goes on past them to the end
// of the file.
#include <gtest/gtest.h>

#include "SearchFixture.h"

namespace {

using Texts = std::vector<std::string>;

class EmptyTokenTest : public TSearchFixture {
protected:
    std::vector<std::string> Covered(const std::string& text, const TSearchRec& request) {
        std::vector<std::string> covered;
        for (const THit& hit : Run(text, request)) covered.push_back(text.substr(hit.Start, hit.End - hit.Start));
        return covered;
    }
};

TEST_F(EmptyTokenTest, EmptyEmbeddedTagsDoNotEndTheSearch) {
    program.Config.WordTag = wtEmbedded;
    program.Config.wTagDelimiter = '_';
    // "._." and "``_``" carry a tag with no text, as punctuation does in tagged corpora.
    const std::string text = "end_NN ._. a_AT dog_NN ``_`` ran_VBD away_RB ._. here";
    struct TCase {
        const char* Pattern;
        Texts Covered;
    };
    const TCase cases[] = {
        {"&NN", {"end_NN", "dog_NN"}},
        {"ran&VB*", {"ran_VBD"}},
        {"away", {"away_RB"}},
        // No tag: the last word, which has no token after it, still never matches.
        {"**", {}},
        {"here", {}},
    };
    for (const TCase& item : cases) EXPECT_EQ(Covered(text, Request(item.Pattern, sxTag)), item.Covered) << item.Pattern;
    // A word joined to an empty tag counts as a word with an empty tag.
    EXPECT_EQ(Covered("x_NN ._. y_ z_NN", Request("**", sxTag)), (Texts{"y_"}));
}

TEST_F(EmptyTokenTest, EmptyOutsideTagsDoNotEndTheSearch) {
    program.Config.WordTag = wtOutside;
    program.Config.wTagStarts = {"<"};
    program.Config.wTagStop = '>';
    program.Config.wTagBefore = false;
    EXPECT_EQ(Covered("cat<NN> .<> dog<NN> runs<VBZ>", Request("&NN", sxTag)), (Texts{"cat<NN>", "dog<NN>"}));
    program.Config.wTagBefore = true;
    EXPECT_EQ(Covered("<NN>cat <>. <NN>dog <VBZ>runs", Request("dog&NN", sxTag)), (Texts{"<NN>dog"}));
}

TEST_F(EmptyTokenTest, NulByteIsADelimiterNotTheEnd) {
    using namespace std::string_literals;
    EXPECT_EQ(Covered("the cat\0the dog"s, Request("cat the")), (Texts{"cat\0the"s}));
    // A NUL byte where a word should begin: the words after it are still searched.
    std::vector<THit> hits = Run("the cat \0the dog"s, Request("the"));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].End, 12);
    program.Config.WordTag = wtEmbedded;
    program.Config.wTagDelimiter = '_';
    hits = Run("a_NN \0b_NN c"s, Request("&NN", sxTag));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[1].End, 10);
}

}  // namespace
