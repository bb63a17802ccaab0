// "Info": the modal window that shows what the tag information knows about one hit: the matched
// text, the corpus file, its absolute line, its page, its line within the page and the value of
// every tracked tag. Made for each showing. User-interface thread only.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class Program;
class QLabel;
class QTableWidget;

class TTagInfoForm : public QDialog {
    Q_OBJECT
public:
    // Fills the window for the hit at position of file fileIndex; matchText is shown as the match.
    TTagInfoForm(Program& program, std::int32_t fileIndex, std::int64_t position, const std::string& matchText,
                 QWidget* parent);

    QLabel* MatchLabel;
    QLabel* FileLabel;
    QLabel* LineLabel;
    QLabel* PageLabel;
    QLabel* RelativeLineLabel;
    QTableWidget* TagsGrid;
};

// Shows the window modally for the hit.
void ShowHitInfo(Program& program, std::int32_t fileIndex, std::int64_t position, const std::string& matchText,
                 QWidget* parent);
