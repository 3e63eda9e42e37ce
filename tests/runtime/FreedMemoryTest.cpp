#include "platform/runtime/FreedMemory.h"

#include <gtest/gtest.h>

#include "platform/runtime/Sanitizers.h"
#include "tests/support/FreedMemory.h"

namespace orvex::runtime {
namespace {

// On the C library's allocator, memory freed below a block still in use stays with the process until it
// is handed back.
TEST(FreedMemory, GoesBackToTheSystemAtOnce) {
#ifdef ORVEX_ADDRESS_SANITIZER
    GTEST_SKIP() << "AddressSanitizer's allocator keeps freed memory to catch uses after the free";
#endif
    const testing::Residence residence = testing::ResidenceAfterFreeing(size_t{64} << 20, ReturnFreedMemory);
    EXPECT_GT(residence.Freed, residence.Returned + (size_t{48} << 20));
}

}  // namespace
}  // namespace orvex::runtime
