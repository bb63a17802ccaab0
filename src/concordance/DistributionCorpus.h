// What a distribution needs of the loaded corpus: the scope list, the line indexes (collected
// first where an entry lacks one) and the hits of a concordance as file positions. User-interface
// thread only (the corpus registry's rule).
#pragma once

#include <string>
#include <vector>

#include "concordance/Distribution.h"

class CorpusRegistry;
class TConcordItems;

// "Entire corpus", then one entry per corpus file: its name without the folder for a local file,
// the whole URL for a downloaded one.
std::vector<std::string> DistributionScopeList(const CorpusRegistry& registry);

// Collects the line index of every entry that has none, through the registry's tag-information
// hook. False when some entry still has none afterwards.
bool EnsureLineIndexes(CorpusRegistry& registry);

// Every entry's line index and size, in corpus order. Each entry must have its line index.
std::vector<TDistribFile> DistributionFiles(CorpusRegistry& registry);

// Where each hit starts.
std::vector<TDistribHit> DistributionHits(const TConcordItems& hits);
