// A program with the default options over small corpus files written to a temporary folder and
// loaded into its registry, for tests that build and write concordance lines; and a progress
// dialog that records its range, positions and caption and can request Cancel after a number of
// event pumps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Program.h"
#include "base/ProgressForms.h"
#include "base/SilentProgress.h"
#include "search/ConcordItem.h"
#include "corpus/CorpusRegistry.h"
#include "text/CharTables.h"
#include "support/FakeMessages.h"
#include "support/FileSizeLimit.h"
#include "support/TestFolder.h"

struct TProgressRecord {
    std::string Caption;
    int Minimum = 0, Maximum = 0;
    std::vector<int> Positions;
    bool Shown = false, Hidden = false;
    int CancelAfterEvents = 0;  // > 0: Cancel is pressed at that event pump
    int Events = 0;
};

class TRecordingProgressForm : public TProgressForm {
public:
    explicit TRecordingProgressForm(TProgressRecord& record) : record(record) {}
    void SetCaption(const std::string& text) override { record.Caption = text; }
    void SetProgressLabel(const std::string&) override {}
    void SetSpecialText(const std::string&) override {}
    void SetRange(int minimum, int maximum) override {
        record.Minimum = minimum;
        record.Maximum = maximum;
    }
    void SetPosition(int position) override { record.Positions.push_back(position); }
    void Show() override { record.Shown = true; }
    void Hide() override { record.Hidden = true; }
    void ProcessEvents() override {
        ++record.Events;
        if (record.CancelAfterEvents > 0 && record.Events >= record.CancelAfterEvents) cancel = 1;
    }
    int CancelRequest() const override { return cancel; }
    void SetCancelRequest(int value) override { cancel = value; }

private:
    TProgressRecord& record;
    int cancel = 0;
};

class TRecordingProgressFactory : public IProgressFactory {
public:
    std::unique_ptr<TProgressForm> CreateProgressDialog(bool) override {
        return std::make_unique<TRecordingProgressForm>(Record);
    }
    std::unique_ptr<TDoubleProgressForm> CreateDoubleProgressDialog() override {
        return std::make_unique<TSilentDoubleProgressForm>();
    }
    TProgressRecord Record;
};

class TOutputTestCorpus {
public:
    TOutputTestCorpus() : program(std::make_unique<Program>(TProgramFolders{folder.Folder(), folder.Folder(), folder.Folder()})) {
        program->Config.SetDefaults();
        RebuildCharTables(*program);
        program->SetUserInterface(&messages, nullptr);
        program->AddObserver(&mainWindow);
    }

    // Writes a corpus file and loads it; returns its file index.
    int AddFile(const std::string& name, const std::string& text) {
        std::string path = folder.File(name);
        WriteWholeFile(path, text);
        program->Registry->AddCorpusEntry(path, "");
        return program->Registry->IndexOf(path);
    }

    // A hit of file fileIndex over [start, end).
    static std::unique_ptr<TConcordItem> Hit(int fileIndex, int start, int end) {
        auto hit = std::make_unique<TConcordItem>();
        hit->FileIndex = fileIndex;
        hit->HitStart = start;
        hit->HitEnd = end;
        return hit;
    }

    TTestFolder folder;
    TFakeMessages messages;
    TFakeMainWindow mainWindow;
    std::unique_ptr<Program> program;
};
