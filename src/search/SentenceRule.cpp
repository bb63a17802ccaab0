/*
 * Decides whether a character just read from corpus text ends a sentence. IsSentenceEnd first
 * rules out non-delimiters and tag characters, then EndsSentence takes the word before the
 * delimiter from the reader and ClosesAbbreviation tests it. Smart detection and the exception
 * words exclude each other, so at most one of the two tests can succeed for a given rule.
 */
#include "search/SentenceRule.h"

#include "text/CharTables.h"

TSentenceRule::TSentenceRule(const TSentenceSettings& settings)
    : TSentenceRule(settings.Delimiters, settings.SmartAbbrDetect, settings.Exceptions, settings.Tables) {}

TSentenceRule::TSentenceRule(std::string sentenceDelimiters, bool smartAbbrDetect,
                             const std::vector<std::string>& sentenceExceptions, const TCharTables& tables)
    : delimiters(std::move(sentenceDelimiters)), smartAbbrDetect(smartAbbrDetect), tables(tables) {
    // Words loaded from a file keep the case they were written in; a look-up ignores case, so
    // every word is kept in lower case here.
    for (const std::string& word : sentenceExceptions) exceptions.insert(tables.LowerCaseText(word));
}

bool TSentenceRule::IsSentenceDelimiter(unsigned char c) const {
    return c != 0 && delimiters.find(static_cast<char>(c)) != std::string::npos;
}

bool TSentenceRule::IsSmartAbbreviation(std::string_view word) const {
    // The limit of four includes the dot: "Mrs." fits, "Prof." does not.
    if (!smartAbbrDetect || word.empty() || word.size() > 4) return false;
    const auto first = static_cast<unsigned char>(word.front());
    return tables.IsCharAlpha(first) && tables.IsCharUpper(first) && word.back() == '.';
}

bool TSentenceRule::IsSentenceException(std::string_view word) const {
    if (smartAbbrDetect || word.empty() || word.back() != '.') return false;
    return exceptions.count(tables.LowerCaseText(word.substr(0, word.size() - 1))) != 0;
}

bool TSentenceRule::ClosesAbbreviation(std::string word, unsigned char d) const {
    // With '.' as d, "Dr" and "Dr." both give "Dr."; with '!', "Dr" gives "Dr!", which both tests
    // reject because they need a final dot.
    if (word.empty() || static_cast<unsigned char>(word.back()) != d) word.push_back(static_cast<char>(d));
    return IsSmartAbbreviation(word) || IsSentenceException(word);
}

bool TSentenceRule::EndsSentence(TBufStream& reader, unsigned char d) const {
    // The look-back uses the reader the caller goes on reading with, so the place is kept and put
    // back before the verdict.
    const std::int32_t after = reader.Position();
    std::string word = reader.PreviousWord();
    reader.SetPosition(after);
    return !ClosesAbbreviation(std::move(word), d);
}

bool TSentenceRule::IsSentenceEnd(TBufStream& reader, unsigned char c, TCharClass charClass) const {
    if (!IsSentenceDelimiter(c) || charClass == ccTag || charClass == ccWordTag) return false;
    return EndsSentence(reader, c);
}
