// The sort words of hits that a search collected without them, built afterwards on several
// threads: a batch that is sorted once the search has ended needs the words only then, and
// building them beside each other instead of one hit after the other during the search takes a
// fraction of the time. Each hit gets exactly the words BuildKeyWords would have given it during
// the search: the text is read through readers set up as the search sets up its own (the
// program's word delimiters and tag settings).
//
// Threading: called on the thread that owns the list; it builds on up to the given number of
// threads, the calling one among them, and returns once all are done. Each thread keeps a word
// pool of its own, which the hits it built share; nothing else may read or change the list, the
// corpus or the settings meanwhile.
#pragma once

#include <cstddef>

#include "concordance/ConcordItems.h"
#include "concordance/ConcordanceEnvironment.h"
#include "search/ConcordItem.h"
#include "search/SearchRec.h"

// Gives every hit of list the words of wanted as a search of syntax gives them, replacing any it
// has. A thread of its own takes at least smallestShare hits. Raises the first error (in list
// order) that reading a hit's text raised; hits after it may then lack their words.
void BuildSortWords(const TConcordanceEnvironment& environment, TConcordItems& list, TSearchSyntax syntax,
                    TKeyWordSet wanted, unsigned threads, std::size_t smallestShare = 4096);
