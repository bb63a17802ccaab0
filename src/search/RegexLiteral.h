// FindRequiredLiteral: reads a regular expression's text (POSIX extended syntax, as TRegExp
// compiles it) and finds a run of plain characters that every match must contain, with the
// fewest and the most characters a match can have before that run. A scan can then look for the
// run with a fast byte search and ask the matcher only about the start positions that lie within
// those bounds before one of its occurrences.
//
// Only expressions whose every part is understood with certainty are analysed: a concatenation
// at the top level (no '|' outside parentheses) of ordinary characters, escaped operator
// characters ("\." "\*" ...), '.', bracket expressions (character classes by name allowed,
// collating elements and equivalence classes not), \w \W \s \S, the zero-width ^ $ \b \B \< \>
// \` \', and groups of the same (alternatives allowed inside them), each followed by at most one
// of * + ? {m} {m,} {m,n} {,n}. Anything else (back-references, other escapes, a stray ')',
// repeated or misplaced repetition operators, an expression that does not compile) gives no
// literal, and so does an expression whose runs all lie after a part of unbounded length.
//
// The run is given as the matcher compares it with a text passed through the expression's
// translation table: an ordinary character through that table, an escaped one as written (the
// engine does not translate characters written after a backslash). Plain functions, any thread.
#pragma once

#include <optional>
#include <string>

struct TRequiredLiteral {
    std::string Chars;  // at least one character, none of them zero
    int MinLead = 0;    // a match has at least MinLead and at most MaxLead characters before
    int MaxLead = 0;    // the run
};

// The index of the first occurrence of chars (not empty) in text[from, length), or -1. A
// vectorised byte search: it compares the first, a middle and the last character of chars at 16
// positions at a time and looks at the rest only where they agree.
int FindCharRun(const char* text, int length, int from, const std::string& chars);

// The longest run of the expression's top level that follows only parts of bounded length (among
// runs of the same length the one with the smallest MaxLead), or none. translation: the 256-entry
// table of the compilation, or null for none.
std::optional<TRequiredLiteral> FindRequiredLiteral(const std::string& pattern, const unsigned char* translation);
