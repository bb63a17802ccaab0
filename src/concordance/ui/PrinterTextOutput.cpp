/*
 * Collects text until a line is complete and draws each line at y, moving down by lineHeight.
 * Construction already starts the print job; Close must come last, as it prints an unterminated
 * final line and reports failure, while the destructor only ends the painter.
 */
#include "concordance/ui/PrinterTextOutput.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>

#include "app/Program.h"
#include "base/Errors.h"
#include "search/ui/DialogSupport.h"

TPrinterTextOutput::TPrinterTextOutput(Program& program, QPrinter& printer, const QFont& font)
    : program(program), printer(printer), painter(std::make_unique<QPainter>()) {
    if (!painter->begin(&printer)) throw EKwixelError("Printing failed");
    // Ties the font to the printer's resolution, so that lineHeight is in the same units as the
    // page height.
    painter->setFont(QFont(font, painter->device()));
    lineHeight = QFontMetrics(painter->font(), painter->device()).lineSpacing();
}

TPrinterTextOutput::~TPrinterTextOutput() {
    if (painter && painter->isActive()) painter->end();
}

void TPrinterTextOutput::Write(const std::string& text) {
    pending += text;
    std::size_t at;
    while ((at = pending.find('\n')) != std::string::npos) {
        std::string line = pending.substr(0, at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        pending.erase(0, at + 1);
        PrintLine(line);
    }
}

void TPrinterTextOutput::PrintLine(const std::string& line) {
    const QRect page = painter->viewport();
    // With height 1000 and lineHeight 300, the fourth line (900 + 300) starts a new page; y > 0
    // avoids a blank page before an overtall line.
    if (y > 0 && y + lineHeight > page.height()) {
        if (!printer.newPage()) throw EKwixelError("Printing failed");
        y = 0;
    }
    painter->drawText(QPoint(0, y + QFontMetrics(painter->font(), painter->device()).ascent()),
                      ToQString(program, line));
    y += lineHeight;
}

void TPrinterTextOutput::Close() {
    if (!pending.empty()) {
        PrintLine(pending);
        pending.clear();
    }
    if (painter->isActive() && !painter->end()) throw EKwixelError("Printing failed");
}
