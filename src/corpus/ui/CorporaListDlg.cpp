#include "corpus/ui/CorporaListDlg.h"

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

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(removeBtn);
    buttons->addWidget(showBtn);
    buttons->addWidget(reloadBtn);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(corporaList, 1);
    layout->addLayout(buttons);
    resize(420, 260);

    connect(removeBtn, &QPushButton::clicked, this, &TCorporaListDlg::RemoveClicked);
    connect(showBtn, &QPushButton::clicked, this, &TCorporaListDlg::ShowClicked);
    connect(reloadBtn, &QPushButton::clicked, this, &TCorporaListDlg::ReloadClicked);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(corporaList, &QListWidget::itemSelectionChanged, this, &TCorporaListDlg::UpdateButtons);
    connect(corporaList, &QListWidget::itemDoubleClicked, this, &TCorporaListDlg::LineDoubleClicked);
    Refresh();
}

void TCorporaListDlg::ShowCorporaList() {
    Refresh();
    show();
    BringToFront();
}

void TCorporaListDlg::Refresh() {
    const QSignalBlocker block(corporaList);
    corporaList->clear();
    for (int i = 0; i < program.Registry->Count(); ++i)
        corporaList->addItem(FileNameToQString(CorporaListText(program.Registry->Entry(i).Name)));
    UpdateButtons();
}

std::vector<int> TCorporaListDlg::Selection() const {
    std::vector<int> selection;
    for (int i = 0; i < corporaList->count(); ++i)
        if (corporaList->item(i)->isSelected()) selection.push_back(i);
    return selection;
}

void TCorporaListDlg::RemoveClicked() {
    const std::vector<int> selection = Selection();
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
    const std::vector<int> selection = Selection();
    for (int index : selection) {
        program.Notify(&IProgramObserver::ShowCorpusText, program.Registry->Entry(index).Name, false);
        corporaList->item(index)->setSelected(false);
    }
    BringToFront();
}

void TCorporaListDlg::ReloadClicked() {
    program.Registry->ReloadKeptUrls(Selection());
    reject();
}

void TCorporaListDlg::UpdateButtons() {
    const TCorporaListButtons buttons = CorporaListButtons(*program.Registry, Selection(), program.IsBusy());
    removeBtn->setEnabled(buttons.Remove);
    showBtn->setEnabled(buttons.Show);
    reloadBtn->setEnabled(buttons.Reload);
}

void TCorporaListDlg::LineDoubleClicked(QListWidgetItem* item) {
    if (!item) return;
    item->setSelected(true);
    ShowClicked();
    reject();
}

void TCorporaListDlg::BringToFront() {
    raise();
    activateWindow();
}
