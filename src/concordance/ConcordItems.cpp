/*
 * Adds, removes and swaps the owned hit records; a null record is not added, and a bad index
 * throws before the list has changed.
 */
#include "concordance/ConcordItems.h"

#include <stdexcept>
#include <utility>

void TConcordItems::Add(std::unique_ptr<TConcordItem> item) {
    if (item) items.push_back(std::move(item));
}

void TConcordItems::Delete(int index) {
    if (index < 0 || index >= Count()) throw std::out_of_range("TConcordItems::Delete: index out of range");
    items.erase(items.begin() + index);
}

void TConcordItems::Exchange(int a, int b) {
    std::swap(items.at(static_cast<std::size_t>(a)), items.at(static_cast<std::size_t>(b)));
}
