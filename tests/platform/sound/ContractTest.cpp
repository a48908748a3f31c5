// The mixing thread's contract is checked, not only written: an allocation, a free or an rt::Mutex
// lock made while the engine mixes is reported, and the engine's own mixing path makes none.
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "foundation/Realtime.h"
#include "platform/sound/Decoder.h"
#include "platform/sound/ManualEngine.h"
#include "platform/sound/Semaphore.h"
#include "support/AllocationProbe.h"

using namespace soundtest;

namespace {

rt::Mutex gUiLock;

// Calls of the allocation functions themselves: the compiler may drop a new-expression whose
// result goes unused, never these.
void allocateAndFree() {
    void* volatile p = ::operator new(16);
    ::operator delete(p);
}

void* allocatingUnit(void*, void* processed, int, void*) {
    allocateAndFree();
    return processed;
}

void* lockingUnit(void*, void* processed, int, void*) {
    std::lock_guard<rt::Mutex> hold(gUiLock);
    return processed;
}

// Breaches by kind, for a test that looks past the allocations around a lock or a wait.
std::atomic<int> gLocks{0}, gWaits{0};
void countLocksAndWaits(const char* what) {
    if (std::strcmp(what, "a lock taken on the mixing thread") == 0) ++gLocks;
    if (std::strcmp(what, "a wait on the mixing thread") == 0) ++gWaits;
}

}  // namespace

TEST(MixingContract, BreachesCountOnlyWhileTheThreadMixes) {
    allocprobe::CountBreachesOnly counting;
    rt::Mutex m;
    const long start = rt::breachCount();
    {
        auto p = std::make_unique<int>(1);
        std::lock_guard<rt::Mutex> hold(m);
    }
    const long afterUi = rt::breachCount();
    long afterNew = 0, afterDelete = 0, afterTryLock = 0, afterLock = 0;
    bool marked = false;
    {
        const rt::MixingScope mixing;
        marked = rt::onMixingThread();
        void* volatile p = ::operator new(16);
        afterNew = rt::breachCount();
        ::operator delete(p);
        afterDelete = rt::breachCount();
        if (m.try_lock()) m.unlock();
        afterTryLock = rt::breachCount();
        m.lock();
        m.unlock();
        afterLock = rt::breachCount();
    }
    EXPECT_EQ(afterUi, start);
    EXPECT_TRUE(marked);
    EXPECT_FALSE(rt::onMixingThread());
    EXPECT_EQ(afterNew, start + 1);
    EXPECT_EQ(afterDelete, start + 2);
    EXPECT_EQ(afterTryLock, start + 2);  // a try never waits
    EXPECT_EQ(afterLock, start + 3);
}

namespace {
// The C heap's functions, called through pointers the compiler cannot see through: it drops or
// merges none of these calls, as it might calls it knows by name.
void* (*volatile gMalloc)(std::size_t) = &std::malloc;
void* (*volatile gCalloc)(std::size_t, std::size_t) = &std::calloc;
void* (*volatile gRealloc)(void*, std::size_t) = &std::realloc;
int (*volatile gPosixMemalign)(void**, std::size_t, std::size_t) = &posix_memalign;
void* (*volatile gAlignedAlloc)(std::size_t, std::size_t) = &std::aligned_alloc;
void (*volatile gFree)(void*) = &std::free;
}  // namespace

// What the libraries on the mixing thread (the rate converter, the decoders, the FFT) allocate
// with is held to the contract as operator new is: each allocation and each free is one breach.
TEST(MixingContract, TheCHeapIsCheckedToo) {
    allocprobe::CountBreachesOnly counting;
    const long aligned = allocprobe::seesAlignedAllocations() ? 2 : 1;
    const struct {
        const char* what;
        void (*call)();
        long breaches;
    } cases[] = {
        {"malloc, free", [] { gFree(gMalloc(16)); }, 2},
        {"calloc, free", [] { gFree(gCalloc(4, 4)); }, 2},
        {"realloc: new, larger (a new block, the old one freed), freed",
         [] { gFree(gRealloc(gRealloc(nullptr, 16), 4096)); }, 4},
        {"posix_memalign, free",
         [] {
             void* p = nullptr;
             if (gPosixMemalign(&p, 64, 256) == 0) gFree(p);
         },
         aligned},
        {"aligned_alloc, free", [] { gFree(gAlignedAlloc(64, 256)); }, aligned},
        {"free of nothing", [] { gFree(nullptr); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const long away = rt::breachCount();
        c.call();
        EXPECT_EQ(rt::breachCount(), away);
        long mixing = 0;
        {
            const rt::MixingScope scope;
            const long start = rt::breachCount();
            c.call();
            mixing = rt::breachCount() - start;
        }
        EXPECT_EQ(mixing, c.breaches);
    }
}

TEST_F(ManualEngineTest, TheMixKeepsTheContractAndASignalUnitThatBreaksItIsSeen) {
    auto& e = makeEngine();
    const int ch = play(e, writeTone(dir.file("tone.wav"), {.seconds = 2.0}), nullptr, true);
    ASSERT_NE(e.FX_Enable(ch, 7), 0);
    ASSERT_NE(e.FX_Enable(ch, 8), 0);
    e.SetFrequency(ch, 47000);
    e.SetPaused(ch, false);
    e.DSP_SetActive(e.DSP_GetFFTUnit(), true);
    const long start = rt::breachCount();
    render(ms(300));
    EXPECT_EQ(rt::breachCount(), start);

    allocprobe::CountBreachesOnly counting;
    const int allocating = e.DSP_Create(allocatingUnit, 500, nullptr);
    e.DSP_SetActive(allocating, true);
    render(ms(20));
    const long afterAllocating = rt::breachCount();
    EXPECT_GT(afterAllocating, start);
    e.DSP_Free(allocating);

    const int locking = e.DSP_Create(lockingUnit, 500, nullptr);
    e.DSP_SetActive(locking, true);
    render(ms(20));
    EXPECT_GT(rt::breachCount(), afterAllocating);
    e.DSP_Free(locking);
}

// The decoders' own locks (the MPEG walks kept, the Ogg streams counted) and the engine's semaphore
// are checked as rt::Mutex is: an open or a wait made while mixing is seen.
TEST(MixingContract, TheDecodersLocksAndTheSemaphoresWaitAreChecked) {
    TempDir dir;
    const std::string mp3 = writeTone(dir.file("a.mp3"), {.seconds = 1.0}, Format::Mp3);
    const std::string ogg = writeTone(dir.file("a.ogg"), {.seconds = 1.0}, Format::Ogg);
    const rt::BreachHandler previous = rt::setBreachHandler(&countLocksAndWaits);
    int mp3Locks = 0, oggLocks = 0, waits = 0;
    bool opened = false;
    snd::Semaphore sem;
    {
        const rt::MixingScope mixing;
        snd::OpenRefusal why{};
        gLocks = 0;
        opened = snd::openDecoder(mp3, &why) != nullptr;
        mp3Locks = gLocks.exchange(0);
        opened = snd::openDecoder(ogg, &why) != nullptr && opened;
        oggLocks = gLocks.exchange(0);
        gWaits = 0;
        sem.post();
        sem.waitFor(0);
        waits = gWaits.load();
    }
    rt::setBreachHandler(previous);
    EXPECT_TRUE(opened);
    EXPECT_GT(mp3Locks, 0);
    EXPECT_GT(oggLocks, 0);
    EXPECT_EQ(waits, 1);
}
