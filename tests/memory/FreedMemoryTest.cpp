// The hosts' allocator keeps the pages of freed memory for a while, to serve the next allocations from
// them, unless they are asked back.
#include "platform/runtime/FreedMemory.h"

#include <gtest/gtest.h>

#include "platform/runtime/Sanitizers.h"
#include "tests/support/FreedMemory.h"

namespace orvex::runtime {
namespace {

TEST(FreedMemoryOnTheHostsAllocator, GoesBackToTheSystemAtOnce) {
#ifdef ORVEX_ADDRESS_SANITIZER
    GTEST_SKIP() << "the sanitizer builds keep AddressSanitizer's allocator";
#endif
    const testing::Residence residence = testing::ResidenceAfterFreeing(size_t{64} << 20, ReturnFreedMemory);
    EXPECT_GT(residence.Freed, residence.Returned + (size_t{48} << 20));
}

}  // namespace
}  // namespace orvex::runtime
