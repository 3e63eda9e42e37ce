/*
 * Checks that ScopedClock makes a clock current for its scope and restores the previous one on
 * leaving, nested scopes included. It also checks that a VirtualClock's time moves only through
 * Sleep and Advance.
 */
#include "platform/runtime/Clock.h"

#include <gtest/gtest.h>

namespace orvex::runtime {
namespace {

TEST(Clock, VirtualTimeMovesOnlyWhenToldAndScopesRestore) {
    Clock* before = &CurrentClock();
    {
        auto virtualClock = std::make_shared<VirtualClock>(45366.0);
        ScopedClock scope(virtualClock);
        EXPECT_EQ(&CurrentClock(), virtualClock.get());
        EXPECT_EQ(CurrentClock().Milliseconds(), 0);
        CurrentClock().Sleep(2500);  // a pause advances virtual time at once
        virtualClock->Advance(-5);   // time never runs backwards
        virtualClock->Advance(500);
        // The 2500 from Sleep plus 500 gives 3000 ms; the -5 has no effect. Now counts in days, so
        // 3 seconds adds 3/86400 to the start.
        EXPECT_EQ(CurrentClock().Milliseconds(), 3000);
        EXPECT_DOUBLE_EQ(CurrentClock().Now(), 45366.0 + 3.0 / 86400);
        {
            ScopedClock inner(std::make_shared<VirtualClock>());
            EXPECT_DOUBLE_EQ(CurrentClock().Now(), 45366.375);
        }
        EXPECT_EQ(&CurrentClock(), virtualClock.get());
    }
    EXPECT_EQ(&CurrentClock(), before);
}

}  // namespace
}  // namespace orvex::runtime
