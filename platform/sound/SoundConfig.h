#pragma once
// Fixed numbers of the sound engine shared by its parts.
#include <cstdint>

namespace snd {

inline constexpr int kMixRate = 44100;
// Largest block the mixer processes at once; signal units and effects never see more frames.
inline constexpr int kMaxBlock = 1024;
// Read-ahead: a ring of decoded chunks per stream (64 x 1024 frames, about 1.5 s at 44.1 kHz).
inline constexpr int kChunkFrames = 1024;
inline constexpr int kChunks = 64;
// Places of the ring that only the first chunks after a seek may take (about 190 ms at the file's
// own rate): the new place is ready before the mixer has let go of the old one.
inline constexpr int kSeekChunks = 8;
// The resampler accepts rates between 1/256 and 256 times the mix rate; above 16 times its cost grows
// without anything audible to gain, so faster rates are played at 16 times.
inline constexpr double kMinRate = kMixRate / 256.0 + 0.5;
inline constexpr double kMaxRate = kMixRate * 16.0;

// Stream mode bits as Stream_Open takes them.
inline constexpr unsigned kModeMono = 0x20;
inline constexpr unsigned kModeEnableFx = 0x100000;

// Seek requests and published positions travel as one 64-bit word: generation above, frame below.
inline constexpr int kPosBits = 44;
inline constexpr uint64_t kPosMask = (uint64_t{1} << kPosBits) - 1;
inline constexpr uint32_t kGenMask = 0xFFFFF;
inline uint64_t packPos(uint32_t gen, int64_t frame) {
    return (uint64_t{gen & kGenMask} << kPosBits) | (static_cast<uint64_t>(frame) & kPosMask);
}
inline uint32_t genOf(uint64_t word) {
    return static_cast<uint32_t>(word >> kPosBits) & kGenMask;
}
inline int64_t frameOf(uint64_t word) {
    return static_cast<int64_t>(word & kPosMask);
}
// True when generation a was issued before b (generations wrap).
inline bool genBefore(uint32_t a, uint32_t b) {
    return a != b && ((b - a) & kGenMask) < (kGenMask / 2);
}

}  // namespace snd
