// kwixel-cli associations [search options] --span 5l,5r --measure mi|t|logdice|ll [--min-o N]
// [--min-fc N] PATTERN FILE|DIR...: the collocates of the hits within the span with their
// association measures, as tab-separated rows under the header rank, word, O, fc, O_left,
// O_right, MI, t, logDice, G2, sorted by the chosen measure (descending, ties by the word).
#pragma once

#include <string>

#include "cli/SubCommand.h"

const TSubCommand& AssociationsSubCommand();

// "5l,5r" (either order, each side 0 to 10, at least one word in all); EUsageError otherwise.
void ParseSpan(const std::string& text, int& left, int& right);
