#include "search/WordPool.h"

#include <stdexcept>

namespace {

constexpr std::size_t FirstSlotCount = 256;  // a power of two

// FNV-1a, quick on the few bytes of a word, then mixed so that every bit of the result depends on
// every byte: the high half picks the slot, the low half is the tag.
std::uint64_t HashOf(std::string_view word) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : word) hash = (hash ^ c) * 1099511628211ull;
    hash ^= hash >> 33;
    hash *= 0xff51afd7ed558ccdull;
    hash ^= hash >> 33;
    hash *= 0xc4ceb9fe1a85ec53ull;
    return hash ^ (hash >> 33);
}

}  // namespace

TWordPool::TWordPool() : starts(1, 0), table(FirstSlotCount) {}

TWordId TWordPool::Intern(std::string_view word) {
    const std::uint64_t hash = HashOf(word);
    std::size_t slot = FindSlot(word, hash);
    if (table[slot].Id != NoWord) return table[slot].Id;
    if (Count() == NoWord - 1) throw std::length_error("Too many distinct words.");
    // At most half the slots are taken, so a search soon ends at a free one. Everything that may
    // fail comes before the new word is entered: a failure leaves the pool as it was.
    if ((std::size_t(Count()) + 1) * 2 > table.size()) {
        Grow();
        slot = FindSlot(word, hash);
    }
    if (starts.size() == starts.capacity()) starts.reserve(starts.size() * 2);
    bytes.append(word);
    const TWordId id = Count();
    starts.push_back(bytes.size());
    table[slot] = {id, static_cast<std::uint32_t>(hash)};
    return id;
}

std::size_t TWordPool::FindSlot(std::string_view word, std::uint64_t hash) const {
    const std::size_t mask = table.size() - 1;
    const auto tag = static_cast<std::uint32_t>(hash);
    std::size_t slot = static_cast<std::size_t>(hash >> 32) & mask;
    // The tag (the hash's low half) settles nearly every slot of another word without its bytes.
    while (table[slot].Id != NoWord && (table[slot].Tag != tag || Word(table[slot].Id) != word)) slot = (slot + 1) & mask;
    return slot;
}

void TWordPool::Grow() {
    std::vector<TSlot> larger(table.size() * 2);
    const std::size_t mask = larger.size() - 1;
    for (const TSlot& entry : table) {
        if (entry.Id == NoWord) continue;
        std::size_t slot = static_cast<std::size_t>(HashOf(Word(entry.Id)) >> 32) & mask;
        while (larger[slot].Id != NoWord) slot = (slot + 1) & mask;
        larger[slot] = entry;
    }
    table.swap(larger);
}
