// kwixel-cli collocation [search options] --levels 1l,0,1r [--show N] PATTERN FILE|DIR...: runs the
// search as `search` does and writes what the advanced collocation window of that concordance
// saves with its counts: its caption ("Advanced Collocation - 1L, 0, 1R"), an empty line, then one
// line per collocation text, most frequent first: count, share of all hits and text, joined by
// tabs. --levels takes the word positions as the dialog's customised collocation does (3l to 3r
// from left to right, ranges with "-"); --show N keeps the first N lines (0, the default: all).
// The hits are taken in the order they are found.
#pragma once

#include "cli/SubCommand.h"

const TSubCommand& CollocationSubCommand();
