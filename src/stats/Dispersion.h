// Dispersion: how evenly a word is spread over the parts of a corpus (here its texts), each part
// weighted by its share of the running words.
//   range: the number of parts holding the word;
//   Juilland's D = 1 − V / √(n − 1), V the coefficient of variation (population standard
//   deviation over mean) of the word's relative frequencies in the n parts; it needs two parts
//   at least (NaN otherwise);
//   Gries' DP = ½ Σ |v_i / f − s_i|, v_i the word's count in part i, f its total and s_i the
//   part's share of the corpus words.
// Parts without words are not parts. Plain functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stats/TextWords.h"

struct TDispersion {
    std::int64_t Range = 0;
    double D = 0;
    double DP = 0;
};

// counts[i] is the word's count in part i, partWords[i] the part's running words (same size).
TDispersion Dispersion(const std::vector<std::int64_t>& counts, const std::vector<std::int64_t>& partWords);

// The dispersion of every id over texts, one text a part (indexed by id, sized to idCount).
std::vector<TDispersion> DispersionOfIds(const std::vector<TTextWords>& texts, std::size_t idCount);
