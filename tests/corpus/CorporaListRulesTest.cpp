// The corpus list's buttons for a selection, and the text of its lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "corpus/CorporaListRules.h"
#include "corpus/CorpusRegistry.h"
#include "support/TestFolder.h"

namespace {

// A download stand-in: a file stream the registry is told to count as a running download.
class TDownloadStream : public TFileSynchroStream {
public:
    explicit TDownloadStream(const std::string& file) : TFileSynchroStream(file, OpenReadWrite) {}
};

class CorporaListRulesTest : public ::testing::Test {
protected:
    CorporaListRulesTest() : program({folder.Folder(), folder.Folder(), folder.Folder()}), registry(*program.Registry) {
        registry.Hooks.OpenUrlStream = [this](std::string& url) -> std::unique_ptr<TSynchroStream> {
            const std::string file = folder.Write("IST" + std::to_string(++downloads) + ".tmp", "text");
            // Entries whose URL ends in "kept" stand for texts read from a workspace's kept copy.
            if (url.ends_with("kept")) return std::make_unique<TFileSynchroStream>(file, OpenReadWrite);
            return std::make_unique<TDownloadStream>(file);
        };
        registry.Hooks.IsDownloadStream = [](const TSynchroStream& stream) {
            return dynamic_cast<const TDownloadStream*>(&stream) != nullptr;
        };
        // 0 local file, 1 download in this run, 2 kept copy
        registry.LoadCorpusFiles({folder.Write("a.txt", "words"), "http://h/fresh", "http://h/kept"});
    }

    TTestFolder folder;
    Program program;
    CorpusRegistry& registry;
    int downloads = 0;
};

TEST_F(CorporaListRulesTest, ButtonsFollowTheSelectionAndTheBusyState) {
    ASSERT_EQ(registry.Count(), 3);
    struct Case {
        std::vector<int> selection;
        bool busy;
        bool remove, show, reload;
    };
    const Case cases[] = {
        {{}, false, false, false, false},
        {{0}, false, true, true, false},
        {{1}, false, true, true, false},  // downloaded in this run: nothing to reload
        {{2}, false, true, true, true},   // read from a kept copy
        {{0, 2}, false, true, true, true},
        {{0, 2}, true, false, true, true},      // busy: no removal
        {{7, -1}, false, false, false, false},  // positions not in the list count as no selection
    };
    for (const Case& c : cases) {
        const TCorporaListButtons buttons = CorporaListButtons(registry, c.selection, c.busy);
        SCOPED_TRACE(testing::PrintToString(c.selection) + (c.busy ? " busy" : ""));
        EXPECT_EQ(buttons.Remove, c.remove);
        EXPECT_EQ(buttons.Show, c.show);
        EXPECT_EQ(buttons.Reload, c.reload);
    }
}

TEST(CorporaListTextTest, UrlsAreShownWithoutTheirPassword) {
    const std::pair<std::string, std::string> cases[] = {
        {"/data/corpus/a.txt", "/data/corpus/a.txt"},
        {"/data/user:pw@odd/a.txt", "/data/user:pw@odd/a.txt"},  // a local name is never changed
        {"http://example.org/a.txt", "http://example.org/a.txt"},
        {"ftp://anna:secret@ftp.example.org/pub/b.txt", "ftp://anna@ftp.example.org/pub/b.txt"},
        {"HTTP://anna:s3cr:et@host:8080/x", "HTTP://anna@host:8080/x"},
        {"http://host:8080/user@x", "http://host:8080/user@x"},  // '@' in the path, no user
        {"ftp://anna@host/c.txt", "ftp://anna@host/c.txt"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(CorporaListText(name), shown) << name;
}

}  // namespace
