// TPrinterSetup: the one printer set-up every print command of the program shares. "&Print
// Setup..." changes it through the system's printer dialog; a print command takes the printer as
// set up. Without an installed printer the output goes to a PDF file the user names for each
// print. The question for that file is replaceable so that tests can print. User-interface thread.
#pragma once

#include <QPrinter>

#include <functional>
#include <string>

class QWidget;

class TPrinterSetup {
public:
    TPrinterSetup();

    QPrinter& Printer() { return printer; }
    // The printer dialog; true when the user confirmed it.
    bool Execute(QWidget* parent);
    // Makes the printer ready for one print: true to go on, false when the user cancelled the
    // choice of a PDF file. folder: where that question starts.
    bool Prepare(QWidget* parent, const std::string& folder);

    // Asks for the PDF file; empty for Cancel.
    std::function<std::string(QWidget* parent, const std::string& folder)> AskPdfFile;

private:
    QPrinter printer;
};
