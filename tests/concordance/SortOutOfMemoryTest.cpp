// A sort that runs out of memory part-way must leave the concordance with all its hits. The
// allocation failure is made by this executable's operator new, which fails once when armed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "concordance/ConcordItems.h"
#include "concordance/SortHits.h"
#include "concordance/SortKeys.h"

namespace {
bool failNextAllocation = false;
}  // namespace

void* operator new(std::size_t size) {
    if (failNextAllocation) {
        failNextAllocation = false;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

TEST(SortOutOfMemory, KeepsEveryHitInItsOrder) {
    TConcordItems list;
    for (const char* word : {"pear", "apple", "fig"}) {
        auto item = std::make_unique<TConcordItem>();
        item->OrderIndex = list.Count();
        item->KeyWords.Set(skSearchTerm, word);
        list.Add(std::move(item));
    }

    TSortEnvironment environment;   // byte order: no tables needed
    failNextAllocation = true;
    EXPECT_THROW(SortHits(environment, list, skSearchTerm, false, skNone, false, skNone, false, nullptr),
                 std::bad_alloc);
    failNextAllocation = false;

    ASSERT_EQ(list.Count(), 3);
    for (int i = 0; i < list.Count(); ++i) EXPECT_EQ(list.Item(i).OrderIndex, i);

    SortHits(environment, list, skSearchTerm, false, skNone, false, skNone, false, nullptr);
    EXPECT_EQ(list.Item(0).KeyWords.Text(skSearchTerm), "apple");
    EXPECT_EQ(list.Item(2).KeyWords.Text(skSearchTerm), "pear");
}

}  // namespace
