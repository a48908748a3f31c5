// The program's own allocation functions hold it to the mixing thread's contract: an allocation or
// a free while a thread mixes is a breach, elsewhere none.
#include <gtest/gtest.h>

#include <new>

#include "foundation/Realtime.h"

TEST(ProgramAllocations, AnAllocationOrAFreeWhileMixingIsABreach) {
    const rt::BreachHandler previous = rt::setBreachHandler(nullptr);  // count only
    const long start = rt::breachCount();
    void* volatile away = ::operator new(16);
    ::operator delete(away);
    const long afterAway = rt::breachCount();
    long afterNew = 0, afterDelete = 0;
    {
        const rt::MixingScope mixing;
        void* volatile p = ::operator new[](16);
        afterNew = rt::breachCount();
        ::operator delete[](p);
        afterDelete = rt::breachCount();
    }
    void* volatile none = ::operator new(16, std::nothrow);
    ::operator delete(none);
    rt::setBreachHandler(previous);
    EXPECT_EQ(afterAway, start);
    EXPECT_EQ(afterNew, start + 1);
    EXPECT_EQ(afterDelete, start + 2);
    EXPECT_EQ(rt::breachCount(), start + 2);
}
