// A sort that runs out of memory part-way must leave the concordance with all its hits. The
// allocation failure is made by this executable's operator new, which fails once when armed: at
// the allocation a countdown names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "concordance/ConcordItems.h"
#include "concordance/SortHits.h"
#include "concordance/SortKeys.h"

// The operators below pair malloc with free; where GCC inlines the replaced operator new into a
// standard allocator it takes that pair for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
int allocationsBeforeFailure = -1;  // -1: not armed
}  // namespace

void* operator new(std::size_t size) {
    if (allocationsBeforeFailure == 0) {
        allocationsBeforeFailure = -1;
        throw std::bad_alloc();
    }
    if (allocationsBeforeFailure > 0) --allocationsBeforeFailure;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

TEST(SortOutOfMemory, KeepsEveryHitInItsOrder) {
    // Hits whose words are in two pools, as after a further search appended to the list.
    TConcordItems list;
    auto first = std::make_shared<TWordPool>(), second = std::make_shared<TWordPool>();
    const char* words[][2] = {{"pear", "b"}, {"apple", "a"}, {"fig", "c"}, {"apple", "d"}};
    for (const auto& [term, right] : words) {
        auto item = std::make_unique<TConcordItem>();
        item->OrderIndex = list.Count();
        item->KeyWords = TKeyWords(list.Count() % 2 == 0 ? first : second);
        item->KeyWords.Set(skSearchTerm, term);
        item->KeyWords.Set(skRight1, right);
        list.Add(std::move(item));
    }

    TSortEnvironment environment;  // byte order: no tables needed
    environment.SkippingChars = "-";
    const TSortLevels levels = {{skSearchTerm, false}, {skRight1, true}, {skOriginalOrder, false}};
    // Every allocation of the sort in turn fails, until the sort gets through.
    bool sorted = false;
    for (int failing = 0; !sorted; ++failing) {
        ASSERT_LT(failing, 1000);
        allocationsBeforeFailure = failing;
        try {
            SortHits(environment, list, skNone, false, skNone, false, skNone, false, &levels);
            sorted = true;
        } catch (const std::bad_alloc&) {
            ASSERT_EQ(list.Count(), 4) << failing;
            for (int i = 0; i < list.Count(); ++i) ASSERT_EQ(list.Item(i).OrderIndex, i) << failing;
        }
        allocationsBeforeFailure = -1;
    }

    ASSERT_EQ(list.Count(), 4);
    // apple (right word a, then d), fig, pear.
    EXPECT_EQ(list.Item(0).KeyWords.Text(skSearchTerm), "apple");
    EXPECT_EQ(list.Item(1).KeyWords.Text(skSearchTerm), "apple");
    EXPECT_EQ(list.Item(0).OrderIndex, 1);
    EXPECT_EQ(list.Item(1).OrderIndex, 3);
    EXPECT_EQ(list.Item(2).KeyWords.Text(skSearchTerm), "fig");
    EXPECT_EQ(list.Item(3).KeyWords.Text(skSearchTerm), "pear");
}

}  // namespace
