/*
 * Builds each dialog on the stack, fills its fields from the request passed in, and runs it
 * modally. The request is written only after OK, so Cancel leaves it as it was. Combo box choices
 * travel as indices, so the order of their entries is part of the code's logic. NumberField and
 * OkCancel supply the parts the dialogs share.
 */
#include "stats/ui/StatisticsDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

#include "search/ui/DialogSupport.h"

namespace {

// The range is set before the value, because a new spin box stops at 99 and would cut 500 down to
// that. A value outside the range moves to the nearest bound, so 0 in a field starting at 1 shows
// 1. The value must fit in an int.
QSpinBox* NumberField(QWidget* parent, int least, int greatest, long long value) {
    auto* field = new QSpinBox(parent);
    field->setRange(least, greatest);
    field->setValue(static_cast<int>(value));
    return field;
}

// The dialog owns the button box. Its two signals end exec() with Accepted or Rejected, the result
// the callers test.
QDialogButtonBox* OkCancel(QDialog& dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    return buttons;
}

}  // namespace

bool AskAssociationQuery(QWidget* parent, TAssociationQuery& query) {
    QDialog dialog(parent);
    dialog.setWindowTitle("Collocate Statistics");
    auto* form = new QFormLayout;
    QSpinBox* left = NumberField(&dialog, 0, 10, query.Left);
    QSpinBox* right = NumberField(&dialog, 0, 10, query.Right);
    auto* measure = new QComboBox(&dialog);
    // The entries must stand in the order of TAssociationMeasure, as the index is cast from and to
    // it.
    measure->addItems({"MI", "t-score", "logDice", "Log-likelihood (G2)"});
    measure->setCurrentIndex(static_cast<int>(query.SortBy));
    QSpinBox* minimumO = NumberField(&dialog, 1, INT_MAX, query.MinimumO);
    QSpinBox* minimumFc = NumberField(&dialog, 1, INT_MAX, query.MinimumFc);
    form->addRow("Words to the &left:", left);
    form->addRow("Words to the &right:", right);
    form->addRow("&Sort by:", measure);
    form->addRow("Least co-occurrences (&O):", minimumO);
    form->addRow("Least corpus &frequency:", minimumFc);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(OkCancel(dialog));
    // Asks again until the span holds a word: 0 and 0 shows the dialog once more with its entries
    // kept, 0 and 1 passes. Cancel leaves the loop at any round.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted) return false;
        if (left->value() + right->value() > 0) break;
        left->setFocus();  // a span of no word
    }
    query.Left = left->value();
    query.Right = right->value();
    query.SortBy = static_cast<TAssociationMeasure>(measure->currentIndex());
    query.MinimumO = minimumO->value();
    query.MinimumFc = minimumFc->value();
    return true;
}

bool AskKeywordRequest(QWidget* parent, TKeywordRequest& request) {
    QDialog dialog(parent);
    dialog.setWindowTitle("Keyword List");
    auto* references = new QListWidget(&dialog);
    references->setObjectName("ReferenceList");
    // The list widget is the working copy of the references; the buttons change only it, and the
    // request is rebuilt from it after OK.
    for (const std::string& file : request.References) references->addItem(FileNameToQString(file));
    auto* addFiles = new QPushButton("Add &Files...", &dialog);
    auto* addFolder = new QPushButton("Add F&older...", &dialog);
    auto* remove = new QPushButton("&Remove", &dialog);
    // The handlers capture locals by reference, which holds because they run only while exec()
    // below is active. Files are appended without a check for duplicates, and a cancelled file
    // dialog adds nothing.
    QObject::connect(addFiles, &QPushButton::clicked, &dialog, [&]() {
        references->addItems(QFileDialog::getOpenFileNames(&dialog, "Reference texts or a saved word list"));
    });
    QObject::connect(addFolder, &QPushButton::clicked, &dialog, [&]() {
        const QString folder = QFileDialog::getExistingDirectory(&dialog, "Reference folder");
        if (folder.isEmpty()) return;
        QDir dir(folder);
        // Takes the files directly in the folder, by name, without going into subfolders.
        // entryList gives bare names, so filePath puts the folder back in front: "a.txt" in
        // "texts" becomes "texts/a.txt".
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) references->addItem(dir.filePath(name));
    });
    // Deleting a list item also takes it out of its widget, so no separate removal is needed.
    QObject::connect(remove, &QPushButton::clicked, &dialog, [&]() { qDeleteAll(references->selectedItems()); });
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addFiles);
    buttons->addWidget(addFolder);
    buttons->addWidget(remove);
    QSpinBox* minimumA = NumberField(&dialog, 0, INT_MAX, request.Query.MinimumA);
    auto* significance = new QComboBox(&dialog);
    significance->addItems({"any", "p < 0.05 (G2 at least 3.84)", "p < 0.01 (G2 at least 6.63)",
                            "p < 0.001 (G2 at least 10.83)"});
    auto* kinds = new QComboBox(&dialog);
    kinds->addItems({"positive and negative", "positive only", "negative only"});
    auto* form = new QFormLayout;
    form->addRow("Least count in the &corpus:", minimumA);
    form->addRow("&Significance:", significance);
    form->addRow("&Keywords:", kinds);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(references);
    layout->addLayout(buttons);
    layout->addLayout(form);
    layout->addWidget(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted) return false;
    // The result may be empty; ShowKeywordList reports that case, not this dialog.
    request.References.clear();
    for (int i = 0; i < references->count(); ++i) request.References.push_back(FileNameFromQString(references->item(i)->text()));
    request.Query.MinimumA = minimumA->value();
    // Runs parallel to the entries of significance: the third, "p < 0.01", has index 2 and gives
    // 6.63. "any" gives 0. A change to one list needs the same change in the other.
    const double thresholds[] = {0, 3.84, 6.63, 10.83};
    request.Query.MinimumG2 = thresholds[significance->currentIndex()];
    // Index 0 sets both flags, 1 only Positive and 2 only Negative, so at least one kind is always
    // asked for.
    request.Query.Positive = kinds->currentIndex() != 2;
    request.Query.Negative = kinds->currentIndex() != 1;
    return true;
}

bool AskNgramRequest(QWidget* parent, bool clustersPossible, TNgramRequest& request) {
    QDialog dialog(parent);
    dialog.setWindowTitle("N-grams and Clusters");
    QSpinBox* n = NumberField(&dialog, NgramLeast, NgramGreatest, request.N);
    QSpinBox* minimum = NumberField(&dialog, 1, INT_MAX, request.Query.MinimumFreq);
    QSpinBox* range = NumberField(&dialog, 1, INT_MAX, request.Query.MinimumRange);
    auto* sentences = new QCheckBox("Sentence ends are &boundaries", &dialog);
    sentences->setChecked(request.Sentences);
    auto* clusters = new QCheckBox("Only &clusters of the concordance's hits", &dialog);
    // Without a concordance the box is cleared and disabled, so the request comes back with
    // Clusters false even if it was true before.
    clusters->setChecked(clustersPossible && request.Clusters);
    clusters->setEnabled(clustersPossible);
    auto* position = new QComboBox(&dialog);
    // In the order of TClusterPosition, whose value is cast to and from the index. The position is
    // stored even when clusters are off.
    position->addItems({"left", "right", "any"});
    position->setCurrentIndex(static_cast<int>(request.Position));
    auto* form = new QFormLayout;
    form->addRow("&Words in an n-gram:", n);
    form->addRow("Least &frequency:", minimum);
    form->addRow("Least &range (texts):", range);
    form->addRow(sentences);
    form->addRow(clusters);
    form->addRow("Hit &position:", position);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(form);
    layout->addWidget(OkCancel(dialog));
    if (dialog.exec() != QDialog::Accepted) return false;
    request.N = n->value();
    request.Query.MinimumFreq = minimum->value();
    request.Query.MinimumRange = range->value();
    request.Sentences = sentences->isChecked();
    request.Clusters = clusters->isChecked();
    request.Position = static_cast<TClusterPosition>(position->currentIndex());
    return true;
}
