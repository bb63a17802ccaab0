// The settings of the batch search output, section "BatchSearchConfiguration": the context, the
// three suppress flags and the sort (three keys with Reverse flags, or a customised sort) of the
// hits a batch search writes. Plain functions over ConcordConfig; user-interface thread.
#pragma once

class ConcordConfig;
class TCharTables;
class TIniFile;

// Reads the section into config's Batch* fields and AdvCollocationText. A customised sort that is
// marked in use is parsed quietly; when it does not parse, BatchSortLevels stays empty.
void ReadBatchSearchConfig(ConcordConfig& config, const TCharTables& tables, const TIniFile& file);
void WriteBatchSearchConfig(const ConcordConfig& config, TIniFile& file);
