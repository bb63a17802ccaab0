// Sort words built after the search, on several threads: every hit of the sample corpus gets the
// words the search itself gives it, in each syntax, whichever words are wanted; a text that cannot
// be read any more is reported.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/Errors.h"
#include "concordance/ConcordItems.h"
#include "concordance/ConcordanceEnvironment.h"
#include "concordance/SortWordsBuilder.h"
#include "search/Search.h"
#include "support/CliRun.h"
#include "support/OutputTestCorpus.h"
#include "corpus/SynchroStream.h"

namespace {

// Tests first run a real search to get hits with their words, then strip the words and have
// BuildSortWords supply them again from the places alone.
class SortWordsBuilderTest : public ::testing::Test {
protected:
    // Files are added under their bare names, the part after the last slash.
    void Load(const std::string& form, std::size_t count) {
        for (const std::string& name : clirun::BrownFiles(form, count)) corpus.AddFile(name.substr(name.rfind('/') + 1), ReadWholeFile(name));
    }

    // The hits of request, with the words the search gives them.
    TConcordItems Search(const TSearchRec& request) {
        TSearch search(*corpus.program);
        std::string errorText;
        TErrorStage stage = TErrorStage::None;
        search.PrepareSearch(request, errorText, stage);
        // This has to be EXPECT, as ASSERT returns without a value and cannot be used in a
        // function that returns a list.
        EXPECT_EQ(stage, TErrorStage::None) << errorText;
        TConcordItems list;
        search.RunSearch(0, [&list](std::unique_ptr<TConcordItem> hit) { list.Add(std::move(hit)); });
        return list;
    }

    // Copies of the hits' places, without words.
    static TConcordItems Places(const TConcordItems& hits) {
        // Starting from fresh items makes sure that words found later were put there by the
        // builder and not left over from the search.
        TConcordItems list;
        for (int i = 0; i < hits.Count(); ++i)
            list.Add(TOutputTestCorpus::Hit(hits.Item(i).FileIndex, hits.Item(i).HitStart, hits.Item(i).HitEnd));
        return list;
    }

    // The corpus must stay declared before the environment, because members are initialised in
    // order of declaration and the environment is made from corpus.program.
    TOutputTestCorpus corpus;
    TConcordanceEnvironment environment = *corpus.program;
};

TSearchRec Request(TSearchSyntax syntax, const std::string& pattern) {
    TSearchRec request;
    request.Syntax = syntax;
    request.Patterns = request.PatternNames = {pattern};
    return request;
}

}  // namespace

TEST_F(SortWordsBuilderTest, EveryHitGetsTheWordsOfTheSearch) {
    // The tag settings are in place before the texts are loaded and searched, since the patterns
    // below look for tagged words such as the/at.
    corpus.program->Config.WordTag = wtEmbedded;
    corpus.program->Config.wTagDelimiter = '/';
    Load("tagged", 30);
    // A set with gaps: the third word on the left is wanted without the two nearer ones, so the
    // builder has to pass over words it must not store.
    TKeyWordSet some = TKeyWordSet::None();
    some.Add(kwHit);
    some.Add(kwLeft3);
    some.Add(kwRight1);
    struct Case {
        const char* Name;
        TSearchSyntax Syntax;
        std::string Pattern;
        TKeyWordSet Wanted;
    };
    const Case cases[] = {
        {"text", sxText, "the", TKeyWordSet::All()},
        {"text, some words", sxText, "of", some},
        {"regular expression across words", sxRegExp, "th[a-z]+/[a-z]+ +[a-z]+", TKeyWordSet::All()},
        {"tags", sxTag, "&NN", TKeyWordSet::All()},
    };
    for (const Case& c : cases) {
        const TConcordItems searched = Search(Request(c.Syntax, c.Pattern));
        // Guards against a comparison that passes because there was little or nothing to compare.
        ASSERT_GT(searched.Count(), 1000) << c.Name;
        TConcordItems list = Places(searched);
        BuildSortWords(environment, list, c.Syntax, c.Wanted, 4, 100);
        int differing = 0;
        for (int i = 0; i < list.Count(); ++i) {
            auto expected = searched.Item(i).KeyWords.Words();
            // Words that were not asked for must stay unset, so they are removed from the search's
            // words before comparing.
            for (int index = 0; index < KeyWordCount; ++index)
                if (!c.Wanted.Has(index)) expected[static_cast<std::size_t>(index)].reset();
            // The counter goes up only for a hit that differs, and only the first three are
            // described; the total is checked after the loop.
            if (list.Item(i).KeyWords.Words() != expected && ++differing < 4)
                ADD_FAILURE() << c.Name << ", hit " << i << " at " << list.Item(i).HitStart;
        }
        EXPECT_EQ(differing, 0) << c.Name;
    }
}

TEST_F(SortWordsBuilderTest, ATextReplacedSinceItWasLoadedIsReported) {
    // The hits at 4 to 7 cover "two". All 300 are the same place, so whichever of them is worked
    // on first meets the replaced file.
    const int file = corpus.AddFile("story.txt", "one two three four five six seven");
    TConcordItems list;
    for (int i = 0; i < 300; ++i) list.Add(TOutputTestCorpus::Hit(file, 4, 7));
    const std::string path = corpus.folder.File("story.txt");
    WriteWholeFile(corpus.folder.File("new.tmp"), "another text altogether");
    // Renaming puts a different file under the old name instead of changing the contents of the
    // one that was loaded.
    ASSERT_EQ(std::rename(corpus.folder.File("new.tmp").c_str(), path.c_str()), 0);
    try {
        // Whichever thread meets the changed file, the error has to reach the caller as an
        // EFileError that names the path.
        BuildSortWords(environment, list, sxText, TKeyWordSet::All(), 3, 100);
        FAIL() << "read a replaced text";
    } catch (const EFileError& error) {
        EXPECT_EQ(std::string(error.what()), ChangedFileText(path));
    }
}
