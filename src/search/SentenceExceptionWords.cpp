/*
 * Turns typed text into exception words, keeps them in the caller's list without duplicates, and
 * reads and writes word lists as text files. Adding normalises the text first, while removal
 * compares the word exactly as given, so it needs the form that adding handed back. Lines read
 * from a file are neither normalised nor checked for duplicates.
 */
#include "search/SentenceExceptionWords.h"

#include <algorithm>
#include <fstream>

#include "base/Errors.h"
#include "platform/InputFile.h"
#include "text/CharTables.h"
#include "text/TextFunctions.h"

std::string ExceptionWordOf(const TCharTables& tables, const std::string& typed) {
    std::string word = tables.LowerCaseText(TrimSpaces(typed));
    // Trimming comes first so that the dot is last: " Dr. " becomes "dr", while "e.g." keeps its
    // inner dot as "e.g".
    if (!word.empty() && word.back() == '.') word.pop_back();
    return word;
}

bool AddSentenceException(std::vector<std::string>& exceptions, const TCharTables& tables,
                          const std::string& typed, std::string& word) {
    word = ExceptionWordOf(tables, typed);
    if (word.empty() || std::find(exceptions.begin(), exceptions.end(), word) != exceptions.end()) return false;
    exceptions.push_back(word);
    return true;
}

bool RemoveSentenceException(std::vector<std::string>& exceptions, const std::string& word) {
    auto found = std::find(exceptions.begin(), exceptions.end(), word);
    if (found == exceptions.end()) return false;
    exceptions.erase(found);
    return true;
}

std::vector<std::string> ReadWordListFile(const std::string& fileName) {
    const std::string text = ReadInputFile(fileName);

    std::vector<std::string> words;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) words.push_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return words;
}

void WriteWordListFile(const std::string& fileName, const std::vector<std::string>& words) {
    std::ofstream file(fileName, std::ios::binary | std::ios::trunc);
    if (!file) throw EFileError("Unable to create file: " + fileName + ".");
    for (const std::string& word : words) file << word << "\r\n";
    // Flushing forces buffered bytes out now, so a failed write shows in the check below instead
    // of going unnoticed in the destructor.
    file.flush();
    if (!file) throw EFileError("Unable to write file: " + fileName + ".");
}
