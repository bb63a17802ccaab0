// kwixel-cli distribution [search options] [--step 2|5|10|20|25|33|50] [--file N] PATTERN FILE|DIR...:
// runs the search as `search` does and writes the table the distribution window of that
// concordance saves: the hits counted in slices of --step percent of the lines (5, the default)
// of the whole corpus, or of the N-th corpus file alone with --file N (1 is the first; 0, the
// default, the whole corpus). The line indexes are collected quietly first.
#pragma once

#include "cli/SubCommand.h"

const TSubCommand& DistributionSubCommand();
