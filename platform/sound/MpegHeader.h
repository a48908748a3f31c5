#pragma once
// An MPEG audio file's length as its headers give it, for a list that shows a length long before
// the walk over every frame has counted the true one. Taken only where the headers agree with the
// file: an info frame ("Xing", "Info" or "VBRI") whose byte count is the size of the audio that is
// there, or, without one, frames of one size (constant bit rate) that run from the first frame to
// the end of the audio, checked where the arithmetic puts them in the middle and at the end. A file
// cut short, grown, or of varying frames without an info frame gives nothing.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace snd {

// Up to n bytes of the file from offset (fewer at its end, none on a failure).
using ReadAt = std::function<std::vector<std::uint8_t>(std::int64_t offset, std::size_t n)>;

struct MpegHeaderLength {
    std::int64_t samples = 0;  // per channel, with the encoder's delay and padding taken off
    int rate = 0;
};

// The length the headers of a file of fileSize bytes give, or nothing where they do not agree
// with the file or cannot be read.
std::optional<MpegHeaderLength> mpegHeaderLength(std::int64_t fileSize, const ReadAt& read);

}  // namespace snd
