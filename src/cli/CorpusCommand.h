// kwixel-cli corpus FILE|DIR...: loads the names into the corpus exactly as the desktop program's
// load command does, then lists every entry with its size and the two status-bar texts (file
// count, corpus size or word count) the main window would show.
#pragma once

#include "cli/SubCommand.h"

const TSubCommand& CorpusSubCommand();
