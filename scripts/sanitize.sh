#!/usr/bin/env bash
# Builds everything with AddressSanitizer + UBSan (build-asan/) and with ThreadSanitizer
# (build-tsan/) and runs the whole test suite under each. Not part of CI: each pass is a full
# build. Prints one result line per pass; exits non-zero when a pass fails.
#   scripts/sanitize.sh [asan|tsan ...]     (default: both)
set -uo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
jobs=${DECKMORA_JOBS:-$(nproc)}  # fewer when the machine is shared
passes=("$@")
[ ${#passes[@]} -eq 0 ] && passes=(asan tsan)
export QT_QPA_PLATFORM=offscreen
status=0
summary=()
for pass in "${passes[@]}"; do
    case $pass in
        asan) dir=build-asan san=address
              export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:suppressions=$PWD/scripts/asan.supp"
              export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp"
              export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" ;;
        tsan) dir=build-tsan san=thread
              export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 die_after_fork=0 suppressions=$PWD/scripts/tsan.supp" ;;
        *) echo "unknown pass $pass"; exit 2 ;;
    esac
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDECKMORA_SANITIZE=$san -DDECKMORA_WERROR=ON \
          -DDECKMORA_BENCH=OFF >/dev/null
    if ! nice cmake --build "$dir" -j "$jobs" >"$dir.log" 2>&1; then
        summary+=("$pass: build failed (see $dir.log)")
        status=1
        continue
    fi
    if ctest --test-dir "$dir" --output-on-failure --timeout 1800 -j "$jobs" >"$dir-tests.log" 2>&1; then
        summary+=("$pass: $(grep -E 'tests passed' "$dir-tests.log")")
    else
        summary+=("$pass: $(grep -E 'tests passed|tests failed' "$dir-tests.log") (see $dir-tests.log)")
        status=1
    fi
done
printf '%s\n' "${summary[@]}"
exit $status
