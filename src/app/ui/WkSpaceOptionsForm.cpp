/*
 * Builds the dialog from a TKeepFlags and reads the check boxes back into a new one.
 * WorkspaceOptions runs the whole exchange, and the program's flags are touched only after the
 * dialog was accepted.
 */
#include "app/ui/WkSpaceOptionsForm.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TWkSpaceOptionsForm::TWkSpaceOptionsForm(const TKeepFlags& flags, QWidget* parent) : QDialog(parent) {
    setObjectName("WkSpaceOptionsForm");
    setWindowTitle("Save Workspace Options");
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LinePagesBox = new QCheckBox("&Line and Page numbers info", this);
    LinePagesBox->setObjectName("LinePagesBox");
    WatchedTagsBox = new QCheckBox("&Tracked Tags info", this);
    WatchedTagsBox->setObjectName("WatchedTagsBox");
    UrlsBox = new QCheckBox("Downloaded &URLs", this);
    UrlsBox->setObjectName("UrlsBox");
    LinePagesBox->setChecked(flags.LinePages);
    WatchedTagsBox->setChecked(flags.WatchedTags);
    UrlsBox->setChecked(flags.Urls);

    OKButton = new QPushButton("OK", this);
    OKButton->setObjectName("OKButton");
    // The default button is the one Enter presses.
    OKButton->setDefault(true);
    CancelButton = new QPushButton("Cancel", this);
    CancelButton->setObjectName("CancelButton");
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 12);
    for (QCheckBox* box : {LinePagesBox, WatchedTagsBox, UrlsBox}) layout->addWidget(box);
    layout->addSpacing(8);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(OKButton);
    row->addWidget(CancelButton);
    layout->addLayout(row);
    // Must follow the filling of the layout, since the size hint comes from it. The width is at
    // least 260 and the height is left as hinted: 210 by 150 becomes 260 by 150.
    setFixedSize(sizeHint().expandedTo(QSize(260, 0)));
}

TKeepFlags TWkSpaceOptionsForm::Flags() const {
    // The values are matched by position, so their order must follow the fields of TKeepFlags; all
    // three are bools, and a swap would still compile.
    return {LinePagesBox->isChecked(), WatchedTagsBox->isChecked(), UrlsBox->isChecked()};
}

bool WorkspaceOptions(Program& program, bool presetForNew, QWidget* parent) {
    TWkSpaceOptionsForm dialog(InitialKeepFlags(program, presetForNew), parent);
    // Escape and the title bar's close button also end in a rejection, just like Cancel.
    if (dialog.exec() != QDialog::Accepted) return false;
    ApplyKeepFlags(program, dialog.Flags());
    return true;
}
