/*
 * Lets the user pick a language and a font, which take separate paths. The font is held in
 * labelFont while the dialog is open and is applied by OkClicked. The language is read from the
 * list by TakeSelectedLanguage after exec has returned, so it is taken after any accepted close.
 * ShowLanguageDialog reports the language alone: it returns false when only the font was changed.
 */
#include "search/ui/LangConfig.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Program.h"
#include "app/SettingsFile.h"
#include "search/ui/DialogSupport.h"
#include "text/CharTables.h"
#include "text/Language.h"

TLangConfig::TLangConfig(Program& program, QWidget* parent) : QDialog(parent), program(program) {
    setObjectName("LangConfig");
    setWindowTitle("Select language");
    // The caller's font is overwritten only when the choice was confirmed, so a cancelled font
    // dialog leaves it as it was.
    AskFont = [this](QFont& font) {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, font, this);
        if (ok) font = chosen;
        return ok;
    };

    langsList = new QListWidget(this);
    langsList->setObjectName("LangsList");
    // The list sorts itself, so a row number says nothing about the order of InstalledLanguages;
    // languages are found by their text.
    langsList->setSortingEnabled(true);
    fontLabel = new QLabel(this);
    fontLabel->setObjectName("FontLabel");
    fontLabel->setMinimumHeight(36);
    auto* fontBtn = NewButton("&Font ...", "FontBtn", this);
    auto* ok = NewDefaultButton("OK", "OKBtn", this);
    auto* cancel = NewButton("Cancel", "CancelBtn", this);

    auto* langsLabel = new QLabel("&Languages:", this);
    langsLabel->setBuddy(langsList);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(fontLabel, 1);
    fontRow->addWidget(fontBtn);
    auto* buttons = NewButtonRow({ok, cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(langsLabel);
    layout->addWidget(langsList);
    layout->addWidget(new QLabel("System Font:", this));
    layout->addLayout(fontRow);
    layout->addLayout(buttons);
    setFixedSize(300, 340);

    connect(ok, &QPushButton::clicked, this, &TLangConfig::OkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(fontBtn, &QPushButton::clicked, this, &TLangConfig::ChooseFont);
    connect(langsList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
}

bool TLangConfig::ShowLanguageDialog() {
    PrepareShow();
    if (exec() != QDialog::Accepted) return false;
    return TakeSelectedLanguage();
}

void TLangConfig::PrepareShow() {
    langsList->clear();
    for (const std::string& name : InstalledLanguages()) langsList->addItem(QString::fromStdString(name));
    const QList<QListWidgetItem*> current =
        langsList->findItems(QString::fromStdString(LanguageName(program.LanguageId)), Qt::MatchExactly);
    // Without a name for the current language, or with that language not installed, the first row
    // is selected, so that OK has something to take.
    if (!current.isEmpty() && !LanguageName(program.LanguageId).empty())
        langsList->setCurrentItem(current.first());
    else if (langsList->count() > 0)
        langsList->setCurrentRow(0);
    ShowFont(program.SystemFontValue);
}

bool TLangConfig::TakeSelectedLanguage() {
    QListWidgetItem* item = langsList->currentItem();
    if (!item) return false;
    const std::uint16_t id = LanguageIdByName(item->text().toStdString());
    // An id of 0 counts as no language. The current language is refused too, which spares a
    // needless rebuild of the tables.
    if (id == 0 || id == program.LanguageId) return false;
    program.LanguageId = id;
    program.LanguageChosen = true;
    // The rebuild gets nothing but the program, so the new LanguageId must be set before it.
    RebuildCharTables(program);
    return true;
}

void TLangConfig::OkClicked() {
    // This is the program-wide function, not a method of this dialog. It runs even if the language
    // stays the same.
    ApplySystemFont(program, labelFont);
    accept();
}

void TLangConfig::ShowFont(const TFontSpec& font) {
    labelFont = font;
    fontLabel->setFont(FontFromSpec(font));
    fontLabel->setText(QString::fromStdString(font.Name));
}

void TLangConfig::ChooseFont() {
    QFont font = FontFromSpec(labelFont);
    // labelFont is passed as the base because QFont carries neither colour nor character set; both
    // survive the trip through the font dialog this way.
    if (AskFont(font)) ShowFont(SpecFromFont(font, labelFont));
}
