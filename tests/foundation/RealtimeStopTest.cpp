// The mixing thread's contract in a debug build: a breach stops the program at once.
#define DECKMORA_RT_BREACH_STOPS 1
#include <gtest/gtest.h>

#include <new>

#include "foundation/Realtime.h"

TEST(BreachInADebugBuild, ALockOrAnAllocationWhileMixingStopsTheProgramNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    rt::Mutex m;
    EXPECT_DEATH(
        {
            rt::setBreachHandler(rt::kBuildBreachHandler);
            const rt::MixingScope mixing;
            m.lock();
        },
        "contract broken: a lock taken on the mixing thread");
    EXPECT_DEATH(
        {
            rt::setBreachHandler(rt::kBuildBreachHandler);
            const rt::MixingScope mixing;
            void* volatile p = ::operator new(16);
            ::operator delete(p);
        },
        "contract broken: an allocation while mixing");
    // Away from the mix the same lock is no breach.
    const long before = rt::breachCount();
    m.lock();
    m.unlock();
    EXPECT_EQ(rt::breachCount(), before);
}
