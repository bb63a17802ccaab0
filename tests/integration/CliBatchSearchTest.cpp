// kwixel-cli search --patterns FILE, whose single-word patterns are searched in one pass over each
// file: with every Nth match and the hit limit, on one job and on several, it must give the hits
// (file and offset, in order) that the program's search of one pass per pattern gives in-process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Program.h"
#include "corpus/CorpusRegistry.h"
#include "search/Search.h"
#include "support/CliRun.h"
#include "text/CharTables.h"

using namespace clirun;

namespace {

// "file<TAB>offset" of each hit of the per-pattern search, in the order of delivery.
std::vector<std::string> PerPatternHits(const std::vector<std::string>& files, const std::vector<std::string>& patterns,
                                        int every, std::uint32_t limit, const std::string& folder) {
    // Two of the three folders do not exist, so no file in them can affect the reference run; its
    // configuration is set by the lines that follow.
    Program program({"/nonexistent/p/", "/nonexistent/c/", folder + "/"});
    program.Config.SetDefaults();
    program.Config.FrequencyOfHits = every;
    // The tables are rebuilt after the configuration is filled in and before files are loaded and
    // patterns prepared, so that both steps work with tables that fit the settings.
    RebuildCharTables(program);
    program.Registry->LoadCorpusFiles(files);
    TSearch search(program);
    // This makes the result a reference: with the one-pass search left on, the command would be
    // compared with its own method.
    search.OnePassBatch = false;
    search.KeyWordsWanted = TKeyWordSet::None();
    TSearchRec request;
    request.Patterns = request.PatternNames = patterns;
    std::string errorText;
    TErrorStage errorStage = TErrorStage::None;
    search.PrepareSearch(request, errorText, errorStage);
    EXPECT_EQ(errorStage, TErrorStage::None) << errorText;
    std::vector<std::string> hits;
    search.RunSearch(limit, [&](std::unique_ptr<TConcordItem> item) {
        // FileIndex is used as a position in the files argument, which relies on the registry
        // holding the files in the order they were given. The at() call throws if an index falls
        // outside the list.
        hits.push_back(files.at(static_cast<std::size_t>(item->FileIndex)) + "\t" + std::to_string(item->HitStart));
    });
    return hits;
}

// "file<TAB>offset" of each row of the command's tab-separated output.
std::vector<std::string> TsvHits(const std::string& output) {
    // The first three columns are file, hit number and offset. The number is left out because the
    // reference has none: a row starting with a.txt, 1, 120 becomes a.txt and 120.
    std::vector<std::string> hits;
    std::istringstream lines(output);
    std::string line;
    std::getline(lines, line);  // the header row
    while (std::getline(lines, line)) {
        // getline removes only the line feed, so the carriage return of a CR LF ending is taken
        // off here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::size_t fileEnd = line.find('\t');
        const std::size_t numberEnd = line.find('\t', fileEnd + 1);
        const std::size_t offsetEnd = line.find('\t', numberEnd + 1);
        if (offsetEnd == std::string::npos) continue;
        hits.push_back(line.substr(0, fileEnd) + "\t" + line.substr(numberEnd + 1, offsetEnd - numberEnd - 1));
    }
    return hits;
}

}  // namespace

TEST(CliBatchSearch, EveryNthAndTheHitLimitGiveTheHitsOfOnePassPerPattern) {
    TTestFolder folder;
    // Mixes plain words, wildcards and the two-word "in the", so that patterns of both kinds share
    // a run. Some can hit the same word, as a* and *ing do on "asking", which puts the order of
    // delivery to the test.
    const std::vector<std::string> patterns = {"the", "in the", "jury", "sa*", "colo%r", "of", "a*", "The", "*ing"};
    std::string list;
    for (const std::string& pattern : patterns) list += pattern + "\n";
    const std::string listFile = folder.Write("patterns.txt", list);
    const std::vector<std::string> files = BrownFiles("plain", 30);
    // A short file list would quietly weaken the comparison, so the test stops here instead.
    ASSERT_EQ(files.size(), 30u);

    struct TCase {
        int Every;
        std::uint32_t Limit;  // 0: none
    } cases[] = {{1, 0}, {3, 0}, {3, 1000}, {7, 1}, {1, 4321}};
    for (const TCase& item : cases) {
        // Computed once for each case and used for both job counts, since the number of jobs must
        // change neither the hits nor their order.
        const std::vector<std::string> expected = PerPatternHits(files, patterns, item.Every, item.Limit, folder.Path());
        // Two empty lists would compare as equal and prove nothing.
        ASSERT_FALSE(expected.empty());
        for (const char* jobs : {"1", "4"}) {
            std::vector<std::string> arguments = {"search", "--no-settings", "--format", "tsv", "--jobs", jobs,
                                                  "--every", std::to_string(item.Every), "--patterns", listFile};
            // No limit is passed to the in-process search as 0, but to the command by leaving the
            // option out.
            if (item.Limit != 0) arguments.insert(arguments.end(), {"--max-hits", std::to_string(item.Limit)});
            arguments.insert(arguments.end(), files.begin(), files.end());
            const TRunResult run = RunCli(arguments);
            ASSERT_EQ(run.ExitCode, 0) << run.Err;
            const std::vector<std::string> found = TsvHits(run.Out);
            const std::string label = "every " + std::to_string(item.Every) + ", limit " + std::to_string(item.Limit) +
                                      ", jobs " + jobs;
            // The sizes must agree before the loop, which indexes expected by positions in found.
            // Both checks are ASSERTs, so a mismatch ends the test at the first difference instead
            // of reporting every later hit.
            ASSERT_EQ(found.size(), expected.size()) << label;
            for (std::size_t i = 0; i < found.size(); ++i) ASSERT_EQ(found[i], expected[i]) << label << ", hit " << i;
        }
    }
}
