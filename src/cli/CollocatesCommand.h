// kwixel-cli collocates [search options] PATTERN FILE|DIR...: runs the search as `search` does and
// writes exactly what a collocate window of that concordance saves: "Word: " and the pattern, an
// empty line, then the tab-separated lines of the four columns (2-Left, 1-Left, 1-Right, 2-Right).
// --min N, --max N, --lines N (0: no limit) and --stop-list FILE set the listing for this run.
// The hits are taken in the order the search finds them.
#pragma once

#include "cli/SubCommand.h"

const TSubCommand& CollocatesSubCommand();
