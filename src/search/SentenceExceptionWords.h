// The words that, with smart abbreviation detection off, make a following sentence delimiter close
// an abbreviation: how a typed word becomes an exception word, and the plain-text word-list file
// (one word per line, lines ended by CR LF) that keeps them. Plain functions; user-interface thread
// for the ones that take the character tables.
#pragma once

#include <string>
#include <vector>

class TCharTables;

// The exception word of a typed text: without surrounding spaces, lower-cased in the current
// language, without one final '.'. May be empty.
std::string ExceptionWordOf(const TCharTables& tables, const std::string& typed);

// Adds the exception word of typed to exceptions unless it is empty or already there; word
// receives it. True when it was added.
bool AddSentenceException(std::vector<std::string>& exceptions, const TCharTables& tables,
                          const std::string& typed, std::string& word);
// Removes the first entry equal to word; true when there was one.
bool RemoveSentenceException(std::vector<std::string>& exceptions, const std::string& word);

// The lines of a word-list file as they stand (line ends CR, LF or CR LF; empty lines are no
// words). Throws EFileError when the file cannot be read.
std::vector<std::string> ReadWordListFile(const std::string& fileName);
// Writes one word per line, each ended by CR LF. Throws EFileError when the file cannot be written
// completely.
void WriteWordListFile(const std::string& fileName, const std::vector<std::string>& words);
