// TOpenURLForm: the modal "Open URL" dialog that asks for a corpus URL, with the recently opened
// URLs (UrlHistory) as its list. The history keeps no passwords: when the dialog goes, its list
// becomes UrlHistory with each entry shown without its password. User-interface thread only.
#pragma once

#include <optional>
#include <string>

#include <QDialog>

class Program;
class QComboBox;

class TOpenURLForm : public QDialog {
    Q_OBJECT
public:
    TOpenURLForm(Program& program, QWidget* parent = nullptr);
    ~TOpenURLForm() override;

    QComboBox* UrlBox() const { return urlBox; }
    // The text after OK, trimmed, password included.
    const std::string& ChosenUrl() const { return chosen; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OkClicked();
    // The history rule for the box: its text becomes the top item of its list.
    void PushBoxHistory();

    Program& program;
    QComboBox* urlBox = nullptr;
    std::string chosen;
};

// Shows the dialog; the URL after OK, nothing after Cancel.
std::optional<std::string> ShowOpenUrlDialog(Program& program, QWidget* parent);
