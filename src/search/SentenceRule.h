// TSentenceRule: where a sentence ends in corpus text. A character ends a sentence when it is one
// of the sentence delimiters, it is not inside a markup or part-of-speech tag, and it does not
// close an abbreviation. Abbreviations are told either by their shape (smart detection: a short
// capitalised word ending in '.') or, with smart detection off, by the exception words.
//
// A rule is a snapshot of the program's sentence settings (SentDelimiters, SmartAbbrDetect,
// SentenceExceptions) and of its character tables, taken when it is made: make one per search or
// per context built, so later changes apply to the next one. A const rule may be shared by threads;
// the reader it is given is used by the calling thread only.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "corpus/BufStream.h"

class TCharTables;

// The sentence settings a rule is made from, and the tables it reads; they must outlive the rule.
struct TSentenceSettings {
    const std::string& Delimiters;
    bool SmartAbbrDetect;
    const std::vector<std::string>& Exceptions;  // lower case
    const TCharTables& Tables;
};
class TCharTables;

constexpr const char* DefaultSentenceDelimiters = ".!?";

class TSentenceRule {
public:
    // The program's current settings and tables; the tables must outlive the rule.
    explicit TSentenceRule(const TSentenceSettings& settings);
    TSentenceRule(std::string sentenceDelimiters, bool smartAbbrDetect,
                  const std::vector<std::string>& sentenceExceptions, const TCharTables& tables);

    const std::string& SentenceDelimiters() const { return delimiters; }
    bool SmartAbbrDetect() const { return smartAbbrDetect; }

    // c is one of the sentence delimiters (NUL never is).
    bool IsSentenceDelimiter(unsigned char c) const;
    // With smart detection on: word has at most 4 characters, starts with an upper-case letter of
    // the language and ends with '.'.
    bool IsSmartAbbreviation(std::string_view word) const;
    // With smart detection off: word ends with '.' and, without it, is an exception word (case
    // ignored).
    bool IsSentenceException(std::string_view word) const;
    // Whether the word before delimiter d makes d close an abbreviation: d is appended to the
    // word unless it already ends with d, and the result is asked of both tests above.
    bool ClosesAbbreviation(std::string word, unsigned char d) const;

    // reader stands just after the delimiter d, read as a classified character within a classified
    // range (ClassifyRange). True unless the word before d closes an abbreviation. The reader's
    // position is the same afterwards.
    bool EndsSentence(TBufStream& reader, unsigned char d) const;
    // The whole rule for the character c just read from reader with class charClass.
    bool IsSentenceEnd(TBufStream& reader, unsigned char c, TCharClass charClass) const;

private:
    std::string delimiters;
    bool smartAbbrDetect = false;
    std::unordered_set<std::string> exceptions;  // lower case
    const TCharTables& tables;
};
