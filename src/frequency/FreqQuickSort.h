// The in-place quicksort of the frequency lists, the same scheme the concordance sort runs: the
// pivot is the element in the middle of lo..hi, taken once; the scans move inwards and exchange
// out-of-place elements; then both parts are sorted the same way. Sorting the smaller part first
// keeps the stack shallow and leaves every element where the plain scheme would.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

template <typename T, typename Compare>
void FreqQuickSort(std::vector<T>& list, std::int64_t lo, std::int64_t hi, const Compare& compare) {
    while (lo < hi) {
        std::int64_t i = lo, j = hi;
        const T pivot = list[static_cast<std::size_t>((lo + hi) / 2)];
        do {
            while (compare(list[static_cast<std::size_t>(i)], pivot) < 0) ++i;
            while (compare(list[static_cast<std::size_t>(j)], pivot) > 0) --j;
            if (i <= j) {
                std::swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - lo < hi - i) {
            if (lo < j) FreqQuickSort(list, lo, j, compare);
            lo = i;
        } else {
            if (i < hi) FreqQuickSort(list, i, hi, compare);
            hi = j;
        }
    }
}

template <typename T, typename Compare>
void FreqQuickSort(std::vector<T>& list, const Compare& compare) {
    if (list.size() > 1) FreqQuickSort(list, 0, static_cast<std::int64_t>(list.size()) - 1, compare);
}
