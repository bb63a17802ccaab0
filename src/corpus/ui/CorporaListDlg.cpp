/*
 * Shows the registry's corpora in a list and turns clicks into registry calls. Row i of the list
 * stands for registry entry i, and the commands depend on that: Selection turns the selected rows
 * into positions, which go to the registry as they are. Refresh rebuilds the rows after a change
 * and ends in UpdateButtons, which a change of selection also calls.
 */
#include "corpus/ui/CorporaListDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Program.h"
#include "corpus/CorporaListRules.h"
#include "corpus/CorpusRegistry.h"
#include "search/ui/DialogSupport.h"

TCorporaListDlg::TCorporaListDlg(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setObjectName("CorporaListDlg");
    setWindowTitle(DefaultCaption);
    setModal(false);

    corporaList = new QListWidget(this);
    corporaList->setObjectName("CorporaList");
    corporaList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto* label = new QLabel("Currently loaded &corpora:", this);
    label->setBuddy(corporaList);
    removeBtn = NewButton("&Remove", "RemoveBtn", this);
    showBtn = NewButton("&Show", "ShowBtn", this);
    reloadBtn = NewButton("Re&load", "ReloadBtn", this);
    auto* close = NewButton("Close", "CloseBtn", this);
    encodingBox = new QComboBox(this);
    encodingBox->setObjectName("EncodingBox");
    // The order of these items must match the encodings table in EncodingChosen, which is indexed
    // by the row.
    encodingBox->addItems({"Detect", "UTF-8", "Code page"});
    auto* encodingLabel = new QLabel("Read selected as:", this);
    encodingLabel->setBuddy(encodingBox);
    outputCodePageBox = new QCheckBox("Write output from UTF-8 texts in the code page", this);
    outputCodePageBox->setObjectName("OutputCodePageBox");
    noticeText = new QLabel(this);
    noticeText->setObjectName("NoticeText");
    noticeText->setWordWrap(true);
    noticeText->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(removeBtn);
    buttons->addWidget(showBtn);
    buttons->addWidget(reloadBtn);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(corporaList, 1);
    layout->addWidget(noticeText);
    auto* encodingRow = new QHBoxLayout;
    encodingRow->addWidget(encodingLabel);
    encodingRow->addWidget(encodingBox);
    encodingRow->addStretch();
    layout->addLayout(encodingRow);
    layout->addWidget(outputCodePageBox);
    layout->addLayout(buttons);
    resize(520, 320);

    connect(removeBtn, &QPushButton::clicked, this, &TCorporaListDlg::RemoveClicked);
    connect(showBtn, &QPushButton::clicked, this, &TCorporaListDlg::ShowClicked);
    connect(reloadBtn, &QPushButton::clicked, this, &TCorporaListDlg::ReloadClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(corporaList, &QListWidget::itemSelectionChanged, this, &TCorporaListDlg::UpdateButtons);
    connect(corporaList, &QListWidget::itemDoubleClicked, this, &TCorporaListDlg::LineDoubleClicked);
    // The activated signal comes only from a user's choice, and also when the same row is chosen
    // again, so a text can be read anew in the same encoding.
    connect(encodingBox, &QComboBox::activated, this, &TCorporaListDlg::EncodingChosen);
    connect(outputCodePageBox, &QCheckBox::toggled, this, [this](bool checked) {
        // Written with this-> because plain program would name the constructor's parameter, which
        // the lambda does not capture.
        this->program.OutputEncoding = checked ? TTextEncoding::CodePage : TTextEncoding::Auto;
    });
    // Has to come after all the widgets are created, since Refresh and UpdateButtons use them.
    Refresh();
}

void TCorporaListDlg::ShowCorporaList() {
    Refresh();
    show();
    BringToFront();
}

void TCorporaListDlg::Refresh() {
    // Holds back the list's signals during the refill, so UpdateButtons does not run on a
    // half-filled list; it is called once at the end. The refill loses the selection.
    const QSignalBlocker block(corporaList);
    corporaList->clear();
    QStringList notices;
    for (int i = 0; i < program.Registry->Count(); ++i) {
        const CorpusEntry& entry = program.Registry->Entry(i);
        corporaList->addItem(FileNameToQString(CorporaListText(entry.Name)) + "   [" +
                             QString::fromStdString(EncodingDisplayText(entry)) + "]");
        const std::string notice = EncodingNoticeText(entry);
        if (!notice.empty()) notices << FileNameToQString(notice);
    }
    noticeText->setText(notices.join("\n"));
    // Hidden when there is nothing to say, so that the empty label takes no room in the layout.
    noticeText->setVisible(!notices.isEmpty());
    outputCodePageBox->setChecked(program.OutputEncoding == TTextEncoding::CodePage);
    UpdateButtons();
}

// Goes through the rows from the top, so the positions are ascending whatever the order of the
// clicks.
std::vector<int> TCorporaListDlg::Selection() const {
    std::vector<int> selection;
    for (int i = 0; i < corporaList->count(); ++i)
        if (corporaList->item(i)->isSelected()) selection.push_back(i);
    return selection;
}

void TCorporaListDlg::RemoveClicked() {
    const std::vector<int> selection = Selection();
    // Tests again what the buttons already reflect: they are updated on a refresh or a change of
    // selection, so the program may have become busy since.
    if (selection.empty() || program.IsBusy()) return;
    if (program.Registry->RemoveEntries(selection)) {
        Refresh();
        BringToFront();
    } else {
        // Nothing is left: the registry has unloaded the corpus.
        Refresh();
        reject();
    }
}

void TCorporaListDlg::ShowClicked() {
    // A copy of the positions, needed because the loop deselects each line once it has been shown.
    const std::vector<int> selection = Selection();
    for (int index : selection) {
        program.Notify(&IProgramObserver::ShowCorpusText, program.Registry->Entry(index).Name, false);
        corporaList->item(index)->setSelected(false);
    }
    BringToFront();
}

void TCorporaListDlg::ReloadClicked() {
    program.Registry->ReloadKeptUrls(Selection());
    // Only hides the dialog; ShowCorporaList can bring it back.
    reject();
}

void TCorporaListDlg::EncodingChosen(int row) {
    static const TTextEncoding encodings[] = {TTextEncoding::Auto, TTextEncoding::Utf8, TTextEncoding::CodePage};
    // Keeps row inside the three-element table.
    if (row < 0 || row > 2 || program.IsBusy()) return;
    const std::vector<int> selection = Selection();
    for (int index : selection) program.Registry->SetEntryEncoding(index, encodings[row]);
    Refresh();
    // Refresh has cleared the selection, so it is restored from the saved positions; the same
    // texts can then be tried in another encoding.
    for (int index : selection) corporaList->item(index)->setSelected(true);
    BringToFront();
}

void TCorporaListDlg::UpdateButtons() {
    const TCorporaListButtons buttons = CorporaListButtons(*program.Registry, Selection(), program.IsBusy());
    removeBtn->setEnabled(buttons.Remove);
    showBtn->setEnabled(buttons.Show);
    reloadBtn->setEnabled(buttons.Reload);
    // The encoding box has no flag of its own and follows the one for Remove.
    encodingBox->setEnabled(buttons.Remove);
}

void TCorporaListDlg::LineDoubleClicked(QListWidgetItem* item) {
    if (!item) return;
    // Other lines may be selected as well; ShowClicked then shows them together with this one.
    item->setSelected(true);
    ShowClicked();
    reject();
}

void TCorporaListDlg::BringToFront() {
    // raise puts the window above the others and activateWindow gives it the keyboard; neither
    // does both.
    raise();
    activateWindow();
}
