#pragma once
// The DirectX check: the installed version, read from the registry, decides whether the decks use
// the sound engine's channel effects.
#include <cstdint>
#include <string>

// True when the registry's DirectX version is 9 or later (its second number above 8). Any failure
// (no key, no value, a text of fewer than four parts) gives false; never raises.
bool hasDirectX9();

// Splits "4.09.00.0904" at "." into four numbers. Fewer than four parts, or a part that is not a
// whole number, leaves all four at 0.
void splitVersion(const std::string& text, std::int32_t& a, std::int32_t& b, std::int32_t& c,
                  std::int32_t& d);

// Reverses the four bytes of a 32-bit value.
std::int32_t swapLongBytes(std::int32_t value);
