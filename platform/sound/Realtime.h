#pragma once
// Real-time scheduling for the threads that keep the sound going (the device threads, which mix). Where the
// system refuses it they carry on at normal priority, quietly.
#include <atomic>

namespace snd {

// Priority within the real-time class of the device threads, which mix the engines. The readers
// stay at normal priority: they decode far ahead, and a first walk through a long MP3 must not hold
// a core.
inline constexpr int kRtDevicePriority = 75;

// Calling thread. True when granted. DECKMORA_NO_REALTIME=1 in the environment never asks (to
// compare the two in a benchmark).
bool requestRealtime(int priority) noexcept;

// How many threads asked and how many were granted, since the program started.
struct RealtimeCounts {
    int asked;
    int granted;
};
RealtimeCounts realtimeCounts() noexcept;

}  // namespace snd
