// kwixel-cli ngrams [--n N] [--min N] [--min-range N] [--sentences] [--pattern P [--position
// left|right|any] [search options]] FILE|DIR...: the n-grams of 2 to 6 words of the texts, or with
// a pattern the clusters (the n-grams that hold a hit at the position), as tab-separated rows
// under the header rank, ngram, freq, range, sorted by freq (descending, ties by the n-gram).
// --sentences makes sentence ends boundaries.
#pragma once

#include "cli/SubCommand.h"

const TSubCommand& NgramsSubCommand();
