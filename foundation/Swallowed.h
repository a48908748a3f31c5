#pragma once
// A failure that a handler catches and lets go must not vanish without a trace: inside the catch
// block, noteSwallowed() writes one line to standard error naming the place and, for a standard
// exception, its text. The same failure at the same place is written once per run (a timer that
// fails at every tick writes one line); every call is counted. Never throws, takes no lock.
#include <source_location>

void noteSwallowed(std::source_location where = std::source_location::current()) noexcept;

// Failures noted since the program started, written or not.
long swallowedCount() noexcept;
