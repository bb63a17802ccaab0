// The About box: the product name, the version text and the date of the program file, with an OK
// button. Modal, made for each showing. User-interface thread only.
#pragma once

#include <QDialog>

class Program;
class QLabel;

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    TAboutBox(const Program& program, QWidget* parent = nullptr);

    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* FileDate = nullptr;
};
