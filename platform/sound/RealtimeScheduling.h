#pragma once
// Real-time scheduling for the threads that keep the sound going (the device threads, which mix).
// Where the system refuses it they carry on at normal priority, quietly.
//
// Asking is not for the mixing itself: it reads the environment and goes through the scheduler,
// which may wait. A device's clock thread asks before it first mixes; a sound card's callback
// thread, which belongs to the sound library, is asked for by the thread that starts the stream
// once the first callback has said which thread it runs on (currentThreadId). Asking while a
// thread mixes is a breach of the mixing thread's contract (foundation/Realtime.h).
#include <atomic>

namespace snd {

// Priority within the real-time class of the device threads, which mix the engines. The readers
// stay at normal priority: they decode far ahead, and a first walk through a long MP3 must not hold
// a core.
inline constexpr int kRtDevicePriority = 75;

// A thread as the scheduler names it (the system's thread id). Unlike a thread handle it may be
// named after its thread has ended: the ask then fails.
using ThreadId = long;

// The calling thread's id. One system call: no lock, no allocation, never blocks, so a device
// callback may take it.
ThreadId currentThreadId() noexcept;

// Asks real-time scheduling at `priority` for `thread`. True when granted. DECKMORA_NO_REALTIME=1
// in the environment never asks (to compare the two in a benchmark).
bool requestRealtime(ThreadId thread, int priority) noexcept;

// How many threads were asked for and how many were granted, since the program started.
struct RealtimeCounts {
    int asked;
    int granted;
};
RealtimeCounts realtimeCounts() noexcept;

}  // namespace snd
