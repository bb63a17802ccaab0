// Writing a concordance a stretch at a time, its lines built in text order (on one thread or
// several): the text is the one written hit by hit in list order, whatever the stretches, the
// threads, the block form and the context; Cancel and a failing line leave a prefix of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "base/Errors.h"
#include "concordance/ConcordItems.h"
#include "concordance/ConcordanceEnvironment.h"
#include "concordance/ConcordanceWriter.h"
#include "concordance/LineBuilder.h"
#include "concordance/StretchWriter.h"
#include "support/OutputTestCorpus.h"

namespace {

const std::string First = "The red house stood by the river. A man came up the hill and saw the house.\r\n"
                          "He knocked at the door; nobody was in. The river ran on past the house.";
const std::string Second = "A <b>second</b> text with the house in it, and the man, and the door again.";

class StretchWriterTest : public ::testing::Test {
protected:
    StretchWriterTest() {
        files = {corpus.AddFile("first.txt", First), corpus.AddFile("second.txt", Second)};
        sources = OutputSources(environment);
    }

    // A hit on every word of both files, in an order that jumps between files and back and forth
    // within them, as a sorted list does.
    TConcordItems Hits() {
        std::vector<std::unique_ptr<TConcordItem>> hits;
        const std::string texts[] = {First, Second};
        for (int f = 0; f < 2; ++f) {
            const std::string& text = texts[f];
            for (std::size_t at = 0; at < text.size();) {
                const std::size_t end = text.find_first_of(" .,;<>\r\n", at);
                const std::size_t stop = end == std::string::npos ? text.size() : end;
                if (stop > at)
                    hits.push_back(TOutputTestCorpus::Hit(files[static_cast<std::size_t>(f)], static_cast<int>(at),
                                                          static_cast<int>(stop)));
                at = stop + 1;
            }
        }
        auto scattered = [](const std::unique_ptr<TConcordItem>& hit) {
            return std::tuple((hit->HitStart * 37 + hit->FileIndex * 11) % 101, hit->FileIndex, hit->HitStart);
        };
        std::sort(hits.begin(), hits.end(), [&](const auto& a, const auto& b) { return scattered(a) < scattered(b); });
        TConcordItems list;
        for (auto& hit : hits) list.Add(std::move(hit));
        return list;
    }

    // The list written hit after hit in list order.
    std::string HitByHit(TConcordItems& list, const TOutputOptions& options, const TContextSpec& context) {
        TStringTextOutput out;
        for (int i = 0; i < list.Count(); ++i)
            WriteHitBlock(out, sources, list.Item(i), context, list.VisibleMask(), i, 0, options);
        return out.Text;
    }

    // Sources whose lines are also built on threads builders of their own.
    TOutputSources Threaded(unsigned threads) { return WithLineThreads(sources, environment, threads); }

    TOutputTestCorpus corpus;
    TConcordanceEnvironment environment = *corpus.program;
    std::vector<int> files;
    TOutputSources sources;
};

// Small stretches and parts, so that the short list is cut many times.
const TStretchLimits Small{3, 200, 2, 9, 1};

}  // namespace

TEST_F(StretchWriterTest, TheTextIsTheOneWrittenHitByHit) {
    corpus.program->Config.TagStart = '<';
    corpus.program->Config.TagStop = '>';
    TOutputOptions headers;
    headers.ShowFileNames = headers.LineNumbers = true;
    TOutputOptions rows;
    rows.Format = TConcordanceFormat::Tsv;
    TContextSpec words;
    words.Type = ctWords;
    words.Sizes[1] = 4;
    TContextSpec sentence;
    sentence.Type = ctSentence;
    struct Case {
        const char* Name;
        TStretchLimits Limits;
        unsigned Threads;
        TOutputOptions Options;
        TContextSpec Context;
    };
    const Case cases[] = {
        {"one stretch, one thread", {}, 1, {}, {}},
        {"many stretches, one thread", Small, 1, {}, {}},
        {"many stretches, three threads", Small, 3, {}, {}},
        {"more threads than lines in a stretch", Small, 16, {}, {}},
        {"headers", Small, 3, headers, {}},
        {"rows", Small, 3, rows, {}},
        {"word contexts", Small, 3, {}, words},
        {"sentence contexts", Small, 3, {}, sentence},
    };
    for (const Case& c : cases) {
        TConcordItems expectedList = Hits();
        const std::string expected = HitByHit(expectedList, c.Options, c.Context);
        TConcordItems list = Hits();
        TStringTextOutput out;
        TProgressRecord record;
        TRecordingProgressForm dialog(record);
        const TOutputSources threaded = Threaded(c.Threads);
        WriteInStretches(out, threaded, list, {c.Options, c.Context, list.VisibleMask(), 0}, list.Count(), dialog,
                         c.Limits);
        ASSERT_GT(list.Count(), 40);
        EXPECT_EQ(out.Text, expected) << c.Name;
        // Every hit's span is set as the hit-by-hit build sets it.
        for (int i = 0; i < list.Count(); ++i)
            ASSERT_EQ(list.Item(i).HitFormat, expectedList.Item(i).HitFormat) << c.Name << ", hit " << i;
    }
}

TEST_F(StretchWriterTest, CancelAndAFailingLineLeaveAPrefix) {
    TConcordItems reference = Hits();
    const std::string whole = HitByHit(reference, {}, {});
    for (unsigned threads : {1u, 3u}) {
        // Cancel, pressed on the calling thread while the second stretch is built.
        TConcordItems list = Hits();
        TProgressRecord record;
        record.CancelAfterEvents = 5;
        TRecordingProgressForm dialog(record);
        TStringTextOutput out;
        const TOutputSources threaded = Threaded(threads);
        WriteInStretches(out, threaded, list, {{}, {}, list.VisibleMask(), 0}, list.Count(), dialog, Small);
        EXPECT_FALSE(out.Text.empty()) << threads;
        EXPECT_LT(out.Text.size(), whole.size()) << threads;
        EXPECT_EQ(whole.compare(0, out.Text.size(), out.Text), 0) << threads << " threads:\n" << out.Text;

        // A line that cannot be read: its error goes on, after the blocks before it.
        TConcordItems failing = Hits();
        const TConcordItem* bad = &failing.Item(10);
        TOutputSources broken = sources;
        const TLineBuildFunction::TInto throwing = [bad, this](TConcordItem& hit, const TContextSpec& context,
                                                               TClassMask mask, std::string& line) {
            if (&hit == bad) throw EKwixelError("Internal error:\rValidateBuffer failed");
            BuildDisplayLine(environment, hit, context, mask, line);
        };
        broken.BuildLine.SetInto(throwing);
        broken.LineThreads = threads;
        // The other threads' builders read through readers of their own and fail on the same hit.
        broken.ThreadLines = [bad, this] {
            auto lines = std::make_shared<TOwnReaderLines>(environment);
            return [bad, lines](TConcordItem& hit, const TContextSpec& context, TClassMask mask, std::string& line) {
                if (&hit == bad) throw EKwixelError("Internal error:\rValidateBuffer failed");
                lines->Build(hit, context, mask, line);
            };
        };
        TProgressRecord quietRecord;
        TRecordingProgressForm quiet(quietRecord);
        TStringTextOutput cut;
        EXPECT_THROW(WriteInStretches(cut, broken, failing, {{}, {}, failing.VisibleMask(), 0}, failing.Count(), quiet, Small),
                     EKwixelError);
        EXPECT_EQ(whole.compare(0, cut.Text.size(), cut.Text), 0) << threads;
        EXPECT_EQ(cut.Text.find("  11. "), std::string::npos) << threads;
    }
}
