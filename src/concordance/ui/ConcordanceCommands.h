// The main window's commands that work on concordance windows: running a search into a new window
// or appending it to the active one, saving and printing the active concordance. Each command owns
// what it creates until the window takes it over, and clears the busy flag it set on every path.
// User-interface thread only.
#pragma once

#include <string>

class Program;
class QMdiArea;
class QPrinter;
class TConcordanceForm;
class TSearchRec;
struct TOutputInfoValues;

// Asks whether to search while URL downloads are still running; true to go on.
bool ConfirmUnfinishedUrls(Program& program);

// Runs request into appendTo (appending) or into a new window in area; batch: the request came
// from the batch search, and the window's pattern text names no single pattern. Returns the window
// that received the hits. A failure of the search reaches the caller after the clean-up.
TConcordanceForm* RunSearchCommand(Program& program, QMdiArea* area, TConcordanceForm* appendTo,
                                   const TSearchRec& request, bool batch);

// The output options that saving and printing start with for form.
TOutputInfoValues DefaultOutputValues(Program& program, TConcordanceForm& form);

// "Sa&ve as File...": asks the options and a file name, then saves.
void SaveConcordance(Program& program, TConcordanceForm& form);
// Writes form's hits to fileName (created anew) as saved output.
void SaveConcordanceToFile(Program& program, TConcordanceForm& form, const std::string& fileName,
                           const TOutputInfoValues& values);

// "Save as &TSV...": asks a file name, then writes the hits as tab-separated rows.
void SaveConcordanceTsv(Program& program, TConcordanceForm& form);

// "&Print...": asks the options and the printer, then prints; on setUp when given (the printer
// as "&Print Setup..." left it).
void PrintConcordance(Program& program, TConcordanceForm& form, QPrinter* setUp = nullptr);
// Prints form's hits on printer as printed output.
void PrintConcordanceTo(Program& program, TConcordanceForm& form, QPrinter& printer, const TOutputInfoValues& values);
