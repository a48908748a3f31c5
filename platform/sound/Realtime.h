#pragma once
// Real-time scheduling for the threads that keep the sound going (device clocks, mixing). Where the system
// refuses it they carry on at normal priority, quietly.
#include <atomic>

namespace snd {

// Priorities within the real-time class: the device clock above the mixing. The readers stay at
// normal priority: they decode far ahead, and a first walk through a long MP3 must not hold a core.
inline constexpr int kRtDevicePriority = 75;
inline constexpr int kRtMixPriority = 70;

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
