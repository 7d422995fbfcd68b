// Memory running out while the palette's indexes are first built: the error reaches
// the caller, and the next lookup builds them again rather than searching half of one.
// A program of its own, as it replaces the global allocation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "aci/AciFilter.h"

namespace {

// Off below zero; otherwise the allocations still granted before one fails.
long allocationsLeft = -1;

}  // namespace

void* operator new(std::size_t size) {
    if (allocationsLeft == 0) {
        allocationsLeft = -1;
        throw std::bad_alloc();
    }
    if (allocationsLeft > 0) --allocationsLeft;
    if (void* block = std::malloc(size ? size : 1)) return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace {

TEST(AciOutOfMemory, FailedFirstBuildIsBuiltAgainByTheNextLookup) {
    const PackedColor orange = PackColor(200, 100, 50);
    for (long allowed : {0L, 1L, 2L}) {
        SCOPED_TRACE(allowed);
        allocationsLeft = allowed;
        EXPECT_THROW(AciFilter::MatchAci(orange, false, false), std::bad_alloc);
        allocationsLeft = -1;
    }
    EXPECT_EQ(AciFilter::MatchAci(orange, false, false), 23);
    EXPECT_EQ(AciFilter::MatchAci(orange, false, true), 22);
}

}  // namespace
