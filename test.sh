#!/usr/bin/env bash
# Installs what is missing, builds everything with warnings as errors in its own tree (build-test/)
# and runs every test.
# Then builds the real-time tests with ThreadSanitizer and runs them too.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-format.sh   # every C++ file as .clang-format gives it
jobs=${DECKMORA_JOBS:-$(nproc)}  # fewer when the machine is shared
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDECKMORA_WERROR=ON >/dev/null
cmake --build build-test -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure --timeout 900 -j "$jobs"

if [ "${DECKMORA_SKIP_TSAN:-0}" != "1" ]; then
  cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDECKMORA_SANITIZE=thread -DDECKMORA_WERROR=ON \
        -DDECKMORA_BENCH=OFF >/dev/null
  cmake --build build-tsan -j "$jobs" --target realtime_tests
  TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    ctest --test-dir build-tsan -L realtime --output-on-failure --timeout 900 -j "$jobs"
fi
