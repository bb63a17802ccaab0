// TFreqForm: the "Frequency Statistics" child window of one concordance: the collocate columns
// 2-Left, 1-Left, 1-Right and 2-Right side by side, computed once when the window is made. It
// closes with its concordance. User-interface thread only.
#pragma once

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class ITextOutput;
class Program;
class TConcordanceForm;
class TTListBox;

class TFreqForm : public QWidget {
    Q_OBJECT
public:
    TFreqForm(Program& program, TConcordanceForm& concordance, QWidget* parent = nullptr);

    TConcordanceForm* Concordance() const { return concordance; }
    // Counts the collocates of the concordance's hits and fills the window.
    void ComputeCollocates();
    // "Word: " and the pattern, an empty line, the lines (at most lineLimit when above 0).
    void WriteCollocateText(ITextOutput& output, std::int32_t lineLimit) const;
    // The same lines as tab-separated rows under their header.
    void WriteCollocateTsv(ITextOutput& output, std::int32_t lineLimit) const;
    const std::vector<std::string>& Lines() const { return lines; }
    // The Display menu's font command: the collocate font changed, the layout is redone.
    void ApplyFont(const QFont& font);

    TTListBox* HeaderBox = nullptr;
    TTListBox* FreqBox = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Layout();

    Program& program;
    QPointer<TConcordanceForm> concordance;
    std::string pattern;
    std::vector<std::string> lines;
};
