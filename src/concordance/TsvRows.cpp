/*
 * Joins cells into tab-separated lines on top of one cell-cleaning routine, so a row's tabs come
 * from the joining alone.
 */
#include "concordance/TsvRows.h"

#include "concordance/ConcordanceWriter.h"

void AppendTsvCell(std::string& line, std::string_view text) {
    // Only the part appended here is cleaned; the tabs that already join earlier cells in line
    // stay.
    const std::size_t from = line.size();
    line += text;
    for (std::size_t i = from; i < line.size(); ++i)
        if (line[i] == '\t' || line[i] == '\r' || line[i] == '\n') line[i] = ' ';
}

std::string TsvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i) line += '\t';
        AppendTsvCell(line, cells[i]);
    }
    return line + "\r\n";
}

bool IsTsvFileName(const std::string& fileName) {
    // Without this check the subtraction below would wrap around for a shorter name.
    if (fileName.size() < 4) return false;
    std::string end = fileName.substr(fileName.size() - 4);
    for (char& c : end) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return end == ".tsv";
}

void WriteTsvRow(ITextOutput& output, const std::vector<std::string>& cells) { output.Write(TsvLine(cells)); }
