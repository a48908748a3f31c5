#!/usr/bin/env bash
# Builds every fuzz target (clang, libFuzzer, AddressSanitizer and UBSan), makes the seed corpora
# from valid files and runs the targets for a set time each, a few at a time and niced.
#   fuzz/run.sh <seconds> [target ...]        (default: every target)
#   FUZZ_PARALLEL=3                            targets running at once
#   FUZZ_JOBS=4                                build jobs
#   FUZZ_NICE=19                               niceness of each running target
# Not part of CI. Corpora grow in fuzz/corpus/<target>/, crash inputs land in
# fuzz/crashes/<target>/, each run's output in fuzz/logs/<target>.log; a summary is printed at the end.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh <seconds> [target ...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
out=$here/build
all=(envelope_fuzz trackdata_fuzz id3_fuzz playlist_fuzz stream_mp3_fuzz stream_ogg_fuzz stream_wav_fuzz)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
parallel=${FUZZ_PARALLEL:-3}

mkdir -p "$here/corpus" "$here/crashes" "$here/logs"
CC=clang CXX=clang++ cmake -S "$here" -B "$out" -G Ninja >/dev/null
if ! nice cmake --build "$out" -j "${FUZZ_JOBS:-4}" --target make_seeds "${targets[@]}" >"$here/logs/build.log" 2>&1; then
    tail -20 "$here/logs/build.log"
    echo "the fuzz targets did not build (fuzz/logs/build.log)"
    exit 1
fi
"$out/make_seeds" "$here/corpus"

run_one() {
    local t=$1 dir=${1%_fuzz}
    mkdir -p "$here/corpus/$dir" "$here/crashes/$dir"
    local max=4096
    case $t in stream_*) max=65536 ;; esac
    # A leak is a finding too; the stream targets render audio, so give each input time.
    (cd "$out" && nice -n "${FUZZ_NICE:-19}" "./$t" -max_total_time="$seconds" -print_final_stats=1 -max_len=$max \
        -timeout=20 -rss_limit_mb=2048 -artifact_prefix="$here/crashes/$dir/" \
        "$here/corpus/$dir" >"$here/logs/$t.log" 2>&1) || true
}

running=0
for t in "${targets[@]}"; do
    run_one "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$parallel" ]; then
        wait -n || true
        running=$((running - 1))
    fi
done
wait || true

printf '%-18s %12s %8s %8s %8s\n' target runs edges features crashes
for t in "${targets[@]}"; do
    log=$here/logs/$t.log dir=${t%_fuzz}
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo '?')
    crashes=$(find "$here/crashes/$dir" -type f | wc -l)
    printf '%-18s %12s %8s %8s %8s\n' "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$crashes"
done
