/*
 * Adapts the loaded corpus and a concordance to the plain structures that ComputeDistribution
 * takes. EnsureLineIndexes has to succeed before DistributionFiles is called, because the latter
 * uses each entry's index without testing it. File positions follow the registry's order
 * throughout, so they match the FileIndex of the hits.
 */
#include "concordance/DistributionCorpus.h"

#include "concordance/ConcordItems.h"
#include "corpus/CorpusNames.h"
#include "corpus/CorpusRegistry.h"
#include "corpus/IndexedStream.h"

std::vector<std::string> DistributionScopeList(const CorpusRegistry& registry) {
    // The extra first text shifts the files by one: list position 0 stands for scopeFile -1 and
    // position 3 for file 2. Equal file names from different folders look alike here, so only the
    // position tells them apart.
    std::vector<std::string> list{"Entire corpus"};
    for (int i = 0; i < registry.Count(); ++i) {
        const std::string& name = registry.Entry(i).Name;
        if (IsUrl(name)) {
            list.push_back(name);
        } else {
            const std::size_t slash = name.find_last_of('/');
            list.push_back(slash == std::string::npos ? name : name.substr(slash + 1));
        }
    }
    return list;
}

bool EnsureLineIndexes(CorpusRegistry& registry) {
    // Both hooks are optional and are tested before use.
    if (registry.Hooks.ClearSkipRemaining) registry.Hooks.ClearSkipRemaining();
    for (int i = 0; i < registry.Count(); ++i) {
        CorpusEntry& entry = registry.Entry(i);
        if (entry.LineIndex.Present() || !registry.Hooks.CollectTagInfo) continue;
        // Only the line index is asked for: a word count not yet made stays for later (1 means
        // "counted" to the collection, which then leaves the words alone).
        registry.Hooks.CollectTagInfo(entry, true, false, false, entry.WordCount == 0 ? 1 : entry.WordCount, true);
    }
    // Checked in a second pass because collection may be impossible or may leave an entry without
    // an index. The pointer is tested too, since DistributionFiles dereferences it.
    for (int i = 0; i < registry.Count(); ++i)
        if (!registry.Entry(i).LineIndex.Present() || !registry.Entry(i).LineIndex.Index) return false;
    return true;
}

std::vector<TDistribFile> DistributionFiles(CorpusRegistry& registry) {
    std::vector<TDistribFile> files;
    for (int i = 0; i < registry.Count(); ++i) {
        CorpusEntry& entry = registry.Entry(i);
        // The pointer is not owned: the Entry functions read the index when called, so the result
        // must not outlive the registry's line indexes.
        TIndexedStream* index = entry.LineIndex.Index.get();
        files.push_back({index->RecordCount, entry.Stream->GetSize(),
                         [index](std::int32_t record) -> std::int64_t { return index->ReadValue(record); }});
    }
    return files;
}

std::vector<TDistribHit> DistributionHits(const TConcordItems& hits) {
    std::vector<TDistribHit> positions;
    positions.reserve(static_cast<std::size_t>(hits.Count()));
    // Only the start is taken, so a hit that runs across a slice boundary counts once, where it
    // begins.
    for (int i = 0; i < hits.Count(); ++i) positions.push_back({hits.Item(i).FileIndex, hits.Item(i).HitStart});
    return positions;
}
