/*
 * Works out how evenly words are spread over the parts of a corpus. DispersionOfIds turns the
 * texts' id sequences into a short list of parts and counts for each id, then lays one list at a
 * time into a shared array with a slot per part. Dispersion takes that array and goes over it for
 * the totals, then the mean, then the deviations from it.
 */
#include "stats/Dispersion.h"

#include <cmath>
#include <limits>
#include <numeric>

TDispersion Dispersion(const std::vector<std::int64_t>& counts, const std::vector<std::int64_t>& partWords) {
    TDispersion result;
    std::int64_t corpusWords = 0, total = 0, parts = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (partWords[i] <= 0) continue;
        ++parts;
        corpusWords += partWords[i];
        total += counts[i];
        if (counts[i] > 0) ++result.Range;
    }
    // Without an occurrence the mean is 0 and both measures would divide by zero. Past this test
    // there is at least one part with words.
    if (total == 0) {
        result.D = result.DP = std::numeric_limits<double>::quiet_NaN();
        return result;
    }
    double mean = 0;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (partWords[i] > 0) mean += static_cast<double>(counts[i]) / static_cast<double>(partWords[i]);
    mean /= static_cast<double>(parts);
    double squares = 0, dp = 0;
    for (std::size_t i = 0; i < counts.size(); ++i) {
        if (partWords[i] <= 0) continue;
        const double relative = static_cast<double>(counts[i]) / static_cast<double>(partWords[i]);
        squares += (relative - mean) * (relative - mean);
        dp += std::fabs(static_cast<double>(counts[i]) / static_cast<double>(total) -
                        static_cast<double>(partWords[i]) / static_cast<double>(corpusWords));
    }
    result.DP = dp / 2;
    if (parts < 2) {
        result.D = std::numeric_limits<double>::quiet_NaN();
    } else {
        // Counts 3 and 1 in two parts of 100 words give shares 0.03 and 0.01, mean 0.02, variation
        // 0.01 / 0.02 = 0.5 and so D = 0.5; DP is (0.25 + 0.25) / 2 = 0.25.
        const double variation = std::sqrt(squares / static_cast<double>(parts)) / mean;
        result.D = 1 - variation / std::sqrt(static_cast<double>(parts - 1));
    }
    return result;
}

std::vector<TDispersion> DispersionOfIds(const std::vector<TTextWords>& texts, std::size_t idCount) {
    // Each id's parts and counts there, in part order, so that a word costs its own parts only.
    std::vector<std::vector<std::pair<std::uint32_t, std::int64_t>>> occurrences(idCount);
    std::vector<std::int64_t> partWords;
    for (std::size_t part = 0; part < texts.size(); ++part) {
        partWords.push_back(static_cast<std::int64_t>(texts[part].Ids.size()));
        for (std::uint32_t id : texts[part].Ids) {
            auto& list = occurrences[id];
            // Parts come in ascending order, so a pair for the current part can only be the last
            // one and no search is needed.
            if (list.empty() || list.back().first != part) list.emplace_back(static_cast<std::uint32_t>(part), 0);
            ++list.back().second;
        }
    }
    std::vector<TDispersion> result(idCount);
    std::vector<std::int64_t> counts(texts.size(), 0);
    for (std::size_t id = 0; id < idCount; ++id) {
        for (const auto& [part, count] : occurrences[id]) counts[part] = count;
        result[id] = Dispersion(counts, partWords);
        // Puts back to zero just the slots this id filled, so the next id starts from a clear
        // array.
        for (const auto& [part, count] : occurrences[id]) counts[part] = 0;
    }
    return result;
}
