// The search options as the options dialog edits them: its fields as texts, the values it shows,
// "Revert to default", and what OK does with them. The dialog only moves texts between its
// controls and this record. User-interface thread only (OK reports through the program's messages
// and rebuilds the character tables).
#pragma once

#include <cstdint>
#include <string>

class ConcordConfig;
struct TSearchEnvironment;

// A numeric field: its text and the spinner's position and range it falls back to and keeps to.
struct TNumberField {
    std::string Text;
    std::int32_t Position = 0;
    std::int32_t Least = 0;
    std::int32_t Greatest = 0;
};

struct TSearchOptionsFields {
    std::string MaxSearchHits;  // range 1..2147483647, falls back to the current MaximumHits
    TNumberField FrequencyOfHits;
    int ContextType = 0;                                             // 0 Characters .. 3 Sentence
    TNumberField ContextSize;                                        // the size of that type
    std::string Char0orMore, Char0or1, CharExactly1, CharWordMatch;  // at most one byte each
    TNumberField WordMatchLo, WordMatchHi;
    std::string TagSearch;  // the tag-search separator, at most one byte
    std::string Delimiters, Skipping, Equal;
};

// The equal-character error that keeps the dialog open.
constexpr const char* WrongEqualCharsText = "Wrong \"equal characters\" syntax";

// The message shown when the embedded part-of-speech tag delimiter c is among the word delimiters.
std::string TagDelimiterMessage(unsigned char c);

// The fields as the dialog shows them: the record's values, the spinners at the record's values
// and ranges (context size: the range of the record's context type; word counts 0..9 with the
// word-range rule applied). skipping and equal are the texts the two boxes have.
TSearchOptionsFields SearchOptionsFieldsOf(const ConcordConfig& config, const std::string& skipping,
                                           const std::string& equal);

// "Revert to default": word-range wildcard, word counts, delimiters, skipping and equal
// characters and the tag separator; nothing else.
void RevertSearchOptionsFields(TSearchOptionsFields& fields);

// The word-range rule after either count changed: the upper count is raised to the lower one, the
// upper spinner starts at the lower count and the lower spinner ends at the upper count. Counts
// that are not numbers count as their spinner's position.
void ApplyWordRangeRule(TNumberField& lower, TNumberField& upper);

// OK: clamps every numeric field (writing the result back into its text), stores the values in
// the record, takes the tag delimiter out of the word delimiters where embedded tags need it,
// clears the word counts when delimiters or wildcards changed, parses the equal characters and
// rebuilds the character tables. False when the equal characters are wrong: the error has been
// shown and the dialog stays open (what was stored before stays stored).
bool ApplySearchOptions(const TSearchEnvironment& environment, TSearchOptionsFields& fields);
