// Sentence mode: a search in sentence mode drops every match that spans a sentence end. The test
// looks only between the match's first word and the end of its last word, so the delimiter that
// ended the previous sentence and the one right after the match do not count.
// User-interface thread (it reads with the search's second reader).
#pragma once

#include <cstdint>

class TSearchContext;
class TSentenceRule;

// Bytes from 64 before the match's start to its end that the test can look at; a longer match is
// taken as crossing a sentence end.
constexpr std::int32_t SentenceTestWindow = 8191;

// True when a sentence end under rule lies after the first word character at or after start and
// before end, read on context.CurrentReader (whose range and position it changes). end is the
// end of the match's last word. Tag classes are known from 64 bytes before start.
bool CrossesSentenceEnd(const TSentenceRule& rule, TSearchContext& context, std::int32_t start, std::int32_t end);
