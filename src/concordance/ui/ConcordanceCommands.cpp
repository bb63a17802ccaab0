/*
 * Carries out the search, save and print commands by joining the dialogs, the output objects and
 * the hits of a concordance window. A search is prepared before a window is opened or renamed,
 * then handed to the window's hits, which run it and report back through a callback. Saving and
 * printing write the hits through an output object that is closed once the writing is done. The
 * busy flags are held by scope objects, so an exception clears them as well.
 */
#include "concordance/ui/ConcordanceCommands.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrinter>
#include <QPrinterInfo>

#include "app/Program.h"
#include "base/BusyFlag.h"
#include "concordance/ConcordanceWriter.h"
#include "concordance/ui/ConcordanceForm.h"
#include "concordance/ui/OutputInfoDlg.h"
#include "concordance/ui/PrinterTextOutput.h"
#include "corpus/CorpusRegistry.h"
#include "search/Search.h"
#include "search/SearchRec.h"
#include "search/ui/DialogSupport.h"

bool ConfirmUnfinishedUrls(Program& program) {
    if (program.UnfinishedUrlCount <= 0) return true;
    return program.Ui.Messages->AskYesNo(
        "There are unfinished URL(s). Search results may be incomplete. Continue anyway?");
}

TConcordanceForm* RunSearchCommand(Program& program, QMdiArea* area, TConcordanceForm* appendTo,
                                   const TSearchRec& request, bool batch) {
    // One name stands for the request: the first pattern's, or the general text for a batch or
    // when there are no names.
    const std::string name = batch || request.PatternNames.empty() ? std::string("(multiple patterns)")
                                                                   : request.PatternNames.front();
    TConcordanceForm* form = appendTo;
    // The destructor clears the flag and the status text whether the function returns or throws,
    // including a failure while the search is prepared.
    struct TSearchScope {
        Program& program;
        explicit TSearchScope(Program& p) : program(p) { program.Busy.SearchRunning = true; }
        ~TSearchScope() {
            program.Busy.SearchRunning = false;
            program.Notify(&IProgramObserver::ShowStatusText, std::string());
        }
    } scope(program);
    program.Notify(&IProgramObserver::UpdateChildCommands);

    auto search = std::make_unique<TSearch>(program);
    std::string errorText;
    TErrorStage errorStage = TErrorStage::None;
    // Prepared while the search still belongs to this function: if this throws, no new window has
    // been opened and the window to append to keeps its pattern text.
    search->PrepareSearch(request, errorText, errorStage);

    if (form) {
        // Appending joins the names with a slash: "the" followed by a search for "of" gives
        // "the/of".
        form->SetPatternText(form->PatternText() + "/" + name);
    } else {
        form = ShowConcordanceForm(program, area);
        form->SetPatternText(name);
    }
    // From here on the window's hits own the search; the local pointer is empty, so later code
    // asks the form for it.
    form->Hits().SetSearch(std::move(search));
    try {
        TBusyCaption searching(program, " - [Searching]");
        // The callback lets the window's list and count follow while the search is running.
        form->Hits().RunSearch(program.Config.MaximumHits, [form] { form->HitAdded(); });
    } catch (...) {
        // The failed search is dropped, but the window stays open, a new one too. An appended
        // window still gets its AppendDone, so that its sort order text is brought up to date
        // before the error goes on to the caller.
        form->Hits().SetSearch(nullptr);
        if (appendTo) form->AppendDone();
        program.Notify(&IProgramObserver::UpdateChildCommands);
        throw;
    }
    if (appendTo) form->AppendDone();
    // The end of the search is read back from the hits, and skipped when they hold no search any
    // more.
    if (const TSearch* finished = form->Hits().Search())
        form->SearchEnded(finished->Cancelled, finished->HitLimitReached, program.Config.MaximumHits);
    form->UpdateCountTexts();
    program.Notify(&IProgramObserver::UpdateChildCommands);
    return form;
}

TOutputInfoValues DefaultOutputValues(Program& program, TConcordanceForm& form) {
    TOutputInfoValues values;
    values.MaximumLines = 0;
    // File names start switched on only when the corpus has more than one file; with a single
    // file, or no registry, they start off.
    values.ShowFileNames = program.Registry && program.Registry->Count() > 1;
    values.ConcealHits = form.Hits().Concealed();
    return values;
}

void SaveConcordanceToFile(Program& program, TConcordanceForm& form, const std::string& fileName,
                           const TOutputInfoValues& values) {
    // Set until the function is left, so the flag still stands while the output is being closed.
    TBusy busy(program.Busy.SavingOutput);
    TTextFileOutput out(fileName, false);
    out.WriteUtf8From(OutputUtf8FromCodePage(program));
    form.Hits().Write(out, values, false);
    out.Close();
}

void SaveConcordance(Program& program, TConcordanceForm& form) {
    TOutputInfoValues values = DefaultOutputValues(program, form);
    // The dialog changes values in place; they are then used for the writing. Cancelling ends the
    // command before a file name is asked for.
    if (!ShowOutputOptions(TOutputInfoMode::Full, "save", values, &form)) return;
    QFileDialog dialog(&form, "Select filename to save to", FileNameToQString(program.ConcordancePath));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({"Text files (*.TXT *.txt)", "All files (*)"});
    dialog.setDefaultSuffix("TXT");
    dialog.selectFile(QString());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString chosen = dialog.selectedFiles().front();
    // The folder is remembered with a slash at its end: "/texts/out.txt" gives "/texts/". It is
    // set before the writing starts, so the next dialog opens there even if the writing fails.
    program.ConcordancePath = FileNameFromQString(QFileInfo(chosen).absolutePath()) + "/";
    SaveConcordanceToFile(program, form, FileNameFromQString(chosen), values);
}

// Goes straight to the file name: rows take none of the output options that the text form asks
// for.
void SaveConcordanceTsv(Program& program, TConcordanceForm& form) {
    QFileDialog dialog(&form, "Save as TSV", FileNameToQString(program.ConcordancePath));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({"Tab-separated files (*.tsv)", "All files (*)"});
    dialog.setDefaultSuffix("tsv");
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString chosen = dialog.selectedFiles().front();
    program.ConcordancePath = FileNameFromQString(QFileInfo(chosen).absolutePath()) + "/";
    TBusy busy(program.Busy.SavingOutput);
    TTextFileOutput out(FileNameFromQString(chosen), false);
    out.WriteUtf8From(OutputUtf8FromCodePage(program));
    form.Hits().WriteTsv(out);
    out.Close();
}

void PrintConcordanceTo(Program& program, TConcordanceForm& form, QPrinter& printer, const TOutputInfoValues& values) {
    TBusy busy(program.Busy.PrintingOutput);
    // Qt keeps override cursors on a stack, so this call needs exactly one restore on either way
    // out: in the handler, or at the end.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        TPrinterTextOutput out(program, printer, FontFromSpec(program.Config.NormalFont));
        form.Hits().Write(out, values, true);
        out.Close();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
}

void PrintConcordance(Program& program, TConcordanceForm& form, QPrinter* setUp) {
    TOutputInfoValues values = DefaultOutputValues(program, form);
    if (!ShowOutputOptions(TOutputInfoMode::Full, "print", values, &form)) return;
    QPrinter own;
    // The local printer is used only when the caller hands over none that was set up before.
    QPrinter& printer = setUp ? *setUp : own;
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // Without an installed printer the output goes to a PDF file of the user's choice.
        const QString file = QFileDialog::getSaveFileName(&form, "Print to File", FileNameToQString(program.ConcordancePath),
                                                          "PDF files (*.pdf)");
        if (file.isEmpty()) return;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
    }
    PrintConcordanceTo(program, form, printer, values);
}
