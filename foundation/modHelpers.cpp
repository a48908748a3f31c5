/*
 * Holds the status label's two callbacks in one function-local object. setStatusLabel replaces
 * them and showStatus calls whichever are set. The file also formats a float of seconds as
 * minutes, seconds and hundredths, takes the text after a "/", and tests a file by reading its
 * size.
 */
#include "foundation/modHelpers.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {
StatusLabel& statusLabel() {
    // Created on first use, so it exists before any window hands a label over.
    static StatusLabel label;
    return label;
}
}  // namespace

void setStatusLabel(StatusLabel label) {
    statusLabel() = std::move(label);
}

void showStatus(const std::string& text, std::int16_t flag) {
    StatusLabel& label = statusLabel();
    if (label.setCaption) label.setCaption(text);
    if (!label.setForeColour) return;
    // Any flag other than -1 or 0 leaves the colour as it is.
    if (flag == -1) {
        label.setForeColour(kStatusErrorColour);
    } else if (flag == 0) {
        label.setForeColour(kStatusNormalColour);
    }
}

std::string formatTime(float seconds) {
    const double p = seconds;
    // NaN or infinity would make the floors meaningless, so they get the zero text.
    if (!std::isfinite(p)) return "00:00.00";
    const double h = std::floor(p / 3600.0);
    const double m = std::floor((p - h * 3600.0) / 60.0);
    const double s = std::floor(p - h * 3600.0 - m * 60.0);
    // 3725.5 gives h 1, m 2, s 5, c 50, and so "02:05.50".
    const double c = std::floor((p - h * 3600.0 - m * 60.0 - s) * 100.0);
    // Far outside track lengths the double steps lose precision; keep the pattern anyway.
    auto field = [](double v, int hi) { return v < 0 ? 0 : (v > hi ? hi : static_cast<int>(v)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d.%02d", field(m, 59), field(s, 59), field(c, 99));
    return buf;
}

std::string getFileName(std::string_view path) {
    // "/" is a single byte that never occurs inside a UTF-8 sequence, so bytes serve as characters.
    const std::size_t n = path.size();
    if (n < 2) return {};
    // Looks at the byte before i, so the last byte is never tested. "/a" finds "/" at 0 and gives
    // "a".
    for (std::size_t i = n - 1; i >= 1; --i) {
        if (path[i - 1] == '/') return std::string(path.substr(i));
    }
    return {};
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    (void)std::filesystem::file_size(path, ec);
    return !ec;
}
