// kwixel-cli keywords --reference FILE|DIR [--reference ...] [options] FILE|DIR...: the keywords
// of the texts (the target) against a reference corpus, given as texts or as a saved batch
// frequency file, as tab-separated rows under the header rank, word, a, b, G2, log_ratio, sorted
// by the signed G2 (descending, ties by the word). Options: --min N (least target count),
// --p-value 0.05|0.01|0.001 (least G2 3.84, 6.63, 10.83), --positive or --negative (only those),
// --case-sensitive, --keep-tags, --stop-list FILE, --output FILE.
#pragma once

#include "cli/SubCommand.h"

const TSubCommand& KeywordsSubCommand();
