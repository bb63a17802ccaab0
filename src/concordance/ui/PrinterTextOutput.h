// TPrinterTextOutput: the printer as a text device. Text written to it is laid out line by line
// (lines end with CR LF) in one font from the top of the page; a line that no longer fits starts a
// new page. Works with any QPrinter, including one that prints to a PDF file, so printing needs no
// installed printer. User-interface thread only.
#pragma once

#include <memory>
#include <string>

#include <QFont>

#include "concordance/ConcordanceWriter.h"

class Program;
class QPainter;
class QPrinter;

class TPrinterTextOutput : public ITextOutput {
public:
    TPrinterTextOutput(Program& program, QPrinter& printer, const QFont& font);
    ~TPrinterTextOutput() override;

    void Write(const std::string& text) override;
    // Prints what is left and ends the printer's document; raises an error when printing failed.
    void Close();

private:
    void PrintLine(const std::string& line);

    Program& program;
    QPrinter& printer;
    std::unique_ptr<QPainter> painter;
    std::string pending;
    int y = 0;
    int lineHeight = 0;
};
