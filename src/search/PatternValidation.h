// The rules of the search dialog that need no window: checking a pattern against the search
// options before a search may start, splitting a batch pattern list into its patterns, the
// examples line of each syntax, and filling the search request from what the dialog holds.
// Plain functions; user-interface thread (messages go through IMessages).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "search/SearchRec.h"

class ConcordConfig;
class IMessages;
class TCharTables;

// Checks pattern for syntax (a TSearchSyntax value) under config's options; word names the
// pattern in the messages ("search term", "heading pattern", ...). A regular expression must
// compile (the engine's message). A text or tag pattern may not hold word delimiters (in tag
// syntax the tag separator is allowed once), control characters other than the tab (no word can
// hold them) or more than MaxPatternTokens words, nor begin or end with the word-range wildcard;
// with skipping characters in use, a pattern holding some is accepted but asks for confirmation.
// Returns false with message when refused; true with confirm set and message the question when
// the user must agree first; true with an empty message otherwise.
bool ValidatePattern(const ConcordConfig& config, const TCharTables& tables, TSearchSyntax syntax,
                     const std::string& pattern, const std::string& word, std::string& message, bool& confirm);

// "You cannot specify " + the word-range wildcard twice + " in the " + word, when a text or tag
// pattern holds that wildcard twice in a row; empty otherwise. Search patterns are refused for
// it; context patterns are not asked.
std::string DoubleWordRangeMessage(const ConcordConfig& config, TSearchSyntax syntax, const std::string& pattern,
                                   const std::string& word);

// Tag syntax needs part-of-speech tags to be defined (a word tag set in config). When they are not,
// shows "You cannot use "Tag Search". Define "Part of Speech Tags" first." and gives false; true
// for any other syntax or when tags are defined. The search dialog's OK and the command line ask it
// before any pattern is looked at.
bool CheckTagSearchAvailable(const ConcordConfig& config, TSearchSyntax syntax, IMessages& messages);

// A search pattern as OK checks it: ValidatePattern (errors shown, questions asked; No refuses),
// then the double word-range test. True when the pattern may be searched.
bool CheckSearchPattern(const ConcordConfig& config, const TCharTables& tables, TSearchSyntax syntax,
                        const std::string& pattern, const std::string& word, IMessages& messages);

// One pattern of a batch list and where it stands in the list's text (lines joined with CR LF),
// so that the pattern editor can select it.
struct TBatchPattern {
    std::string Text;
    std::int32_t Offset = 0;
    bool operator==(const TBatchPattern&) const = default;
};

// Strips every line of surrounding spaces (lines is updated) and splits the list: a regular
// expression is a whole line; in text and tag syntax a line holds patterns separated by commas
// (the commas and spaces after a pattern are skipped). Empty lines and empty pieces give no pattern.
std::vector<TBatchPattern> SplitBatchPatterns(TSearchSyntax syntax, std::vector<std::string>& lines);

// Checks every pattern in order as OK does ("search pattern"); returns the index of the first one
// refused, or -1 when all may be searched.
int CheckBatchPatterns(const ConcordConfig& config, const TCharTables& tables, TSearchSyntax syntax,
                       const std::vector<TBatchPattern>& patterns, IMessages& messages);

// The examples line under the pattern box for a syntax, from the current special characters.
std::string SyntaxExamplesText(const ConcordConfig& config, TSearchSyntax syntax);

// What the search dialog holds when its checks have passed.
struct TSearchDialogInput {
    TSearchSyntax Syntax = sxText;
    bool Batch = false;
    std::vector<TBatchPattern> BatchPatterns;  // when Batch
    std::string PatternText;                   // the box, when not Batch
    bool HeadingsContexts = false;             // "&Headings/Contexts" ticked
    bool HeadingSearch = false;
    std::string HeadStart, HeadStop, TextStart, TextStop;  // the chosen heading's four texts
    std::string HeadPattern;
    bool ContextSearch = false;
    std::string LeftContext, RightContext;
    bool SentenceMode = false;
    bool IgnoreCase = true;
    bool UseSkipEqualChars = false;
    std::string SkippingChars;  // the search options' skipping characters
};

// Fills request from the dialog's input: patterns and their names, heading and context
// restrictions with their flags, the syntax and the option flags.
void FillSearchRequest(TSearchRec& request, const TSearchDialogInput& input);
// The option flags of a request: sentence mode, case and the skipping characters.
void FillSearchOptions(TSearchRec& request, bool sentenceMode, bool ignoreCase, bool useSkipEqualChars,
                       const std::string& skippingChars);
