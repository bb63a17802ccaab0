/*
 * Fills a fixed-size dialog once, in its constructor, with centred labels above an OK button that
 * accepts it.
 */
#include "app/ui/AboutBox.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/Program.h"

TAboutBox::TAboutBox(const Program& program, QWidget* parent) : QDialog(parent) {
    setObjectName("AboutBox");
    setWindowTitle(QString("About %1").arg(Program::ProductTitle));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    ProductName = new QLabel(Program::ProductTitle, this);
    ProductName->setObjectName("ProductName");
    QFont title = ProductName->font();
    title.setPointSize(title.pointSize() + 6);
    title.setBold(true);
    ProductName->setFont(title);
    Version = new QLabel(QString::fromStdString(program.VersionText), this);
    Version->setObjectName("Version");
    // The date is the modification time of the running executable on disk, read when the box is
    // made, so it follows the installed file and not a value stored in the program.
    const QDateTime built = QFileInfo(QCoreApplication::applicationFilePath()).lastModified();
    FileDate = new QLabel(QLocale::system().toString(built, QLocale::ShortFormat), this);
    FileDate->setObjectName("FileDate");
    auto* text = new QLabel("A concordancer for corpus linguistics", this);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("OKButton");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 14);
    // This list sets the order from top to bottom; the order in which the labels were created does
    // not matter.
    for (QLabel* label : {ProductName, Version, text, FileDate}) {
        label->setAlignment(Qt::AlignHCenter);
        layout->addWidget(label);
    }
    layout->addSpacing(10);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(ok);
    row->addStretch(1);
    layout->addLayout(row);
    // Measured after the layout is filled, so that the hint covers its contents. A hint 220 wide
    // becomes 300; the 0 leaves the height to the hint.
    setFixedSize(sizeHint().expandedTo(QSize(300, 0)));
}
