// The search command's restriction options: a heading search (--heading NAME from the settings,
// or the four delimiter texts given directly, with --heading-pattern P), a context search
// (--left P [--right P]) and the sentence settings that sentence mode tests with
// (--sentence-delimiters TEXT, --smart-abbreviations, --exceptions FILE). They fill the job's
// request and change the program's settings for this run only.
#pragma once

#include "cli/SearchCommand.h"

// The group of these options for SearchOptionGroups(). It must come after the group that picks
// the syntax: the heading and context patterns are checked under the chosen syntax, as the
// search dialog checks them (a refused pattern fails the job with its message).
TSearchOptionGroup RestrictionOptionGroup();
