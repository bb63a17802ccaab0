/*
 * Sets up the one printer object: Execute lets the user change it, and Prepare decides for each
 * print between a real printer and a PDF file named through AskPdfFile.
 */
#include "app/ui/PrinterSetup.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QPrinterInfo>

TPrinterSetup::TPrinterSetup() {
    AskPdfFile = [](QWidget* parent, const std::string& folder) {
        return QFileDialog::getSaveFileName(parent, "Print to File", QString::fromLocal8Bit(folder.c_str()), "PDF files (*.pdf)")
            .toLocal8Bit()
            .toStdString();
    };
}

bool TPrinterSetup::Execute(QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle("Print Setup");
    return dialog.exec() == QDialog::Accepted;
}

bool TPrinterSetup::Prepare(QWidget* parent, const std::string& folder) {
    // Once the output format is PDF, this test fails even with printers installed, so a file name
    // is asked for again.
    if (!QPrinterInfo::availablePrinters().isEmpty() && printer.outputFormat() == QPrinter::NativeFormat) return true;
    const std::string file = AskPdfFile ? AskPdfFile(parent, folder) : std::string();
    if (file.empty()) return false;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromLocal8Bit(file.c_str()));
    return true;
}
