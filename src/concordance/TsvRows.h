// Tab-separated rows, the form every list and concordance is written in for other programs (R,
// pandas, spreadsheets): one line per row, cells joined by tabs, lines ending in CR LF. A cell
// never holds a tab or a line break: each one is written as a space, so that a row stays one line
// of the right number of cells. Plain functions; any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class ITextOutput;

// Appends text to line as a cell: every tab, CR and LF as a space.
void AppendTsvCell(std::string& line, std::string_view text);

// The cells as one line: each appended as AppendTsvCell does, joined by tabs, then CR LF.
std::string TsvLine(const std::vector<std::string>& cells);

// True when fileName ends in ".tsv", in any case: a list window saves such a file as rows.
bool IsTsvFileName(const std::string& fileName);

// Writes TsvLine(cells) to output.
void WriteTsvRow(ITextOutput& output, const std::vector<std::string>& cells);
