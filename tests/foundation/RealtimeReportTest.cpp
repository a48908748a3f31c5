// The mixing thread's contract in a release build: breaches are counted, the first is written to
// standard error once, and the program keeps going.
#define DECKMORA_RT_BREACH_STOPS 0
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "foundation/Realtime.h"

TEST(BreachInAReleaseBuild, BreachesAreCountedAndTheFirstIsWrittenOnce) {
    const rt::BreachHandler previous = rt::setBreachHandler(rt::kBuildBreachHandler);
    rt::Mutex m;
    const long start = rt::breachCount();
    testing::internal::CaptureStderr();
    {
        const rt::MixingScope mixing;
        m.lock();
        m.unlock();
        void* volatile p = ::operator new(16);
        ::operator delete(p);
        m.lock();
        m.unlock();
    }
    const std::string said = testing::internal::GetCapturedStderr();
    rt::setBreachHandler(previous);
    EXPECT_EQ(rt::breachCount(), start + 4);
    // One line, naming the first breach.
    EXPECT_EQ(said.find("mixing thread's contract broken: a lock taken on the mixing thread"), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
}
