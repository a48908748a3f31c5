#!/usr/bin/env bash
# Builds the foundation fuzz target with libFuzzer and the sanitizers and runs it for a set time.
#   fuzz/run.sh <seconds> [extra libFuzzer options]
# Not part of CI. The corpus grows in fuzz/corpus/, crash inputs land in fuzz/crashes/.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh <seconds> [libFuzzer options]}
shift
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
out=$here/build
mkdir -p "$out" "$here/corpus" "$here/crashes"

clang++ -std=c++20 -g -O1 -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined \
  -fno-sanitize-recover=undefined -I "$root" \
  "$here/foundation_fuzz.cpp" "$root"/foundation/*.cpp -o "$out/foundation_fuzz"

# A few seeds made on the spot (nothing binary is kept in the repository): one per mode.
printf '\x00' >"$here/corpus/seed-empty"
printf '\x02%s' '0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|120.5|0|0|0|0|0|0|0|0|0|0|0|1|0' \
  >"$here/corpus/seed-record"

cd "$out"
exec ./foundation_fuzz -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$here/crashes/" "$@" "$here/corpus"
