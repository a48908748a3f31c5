#!/usr/bin/env bash
# Builds every fuzz target (clang, libFuzzer, AddressSanitizer and UBSan), makes the seed corpora
# from valid files and runs the targets for a set time each, a few at a time and niced.
#   fuzz/run.sh <seconds> [target ...]        (default: every target)
#   FUZZ_PARALLEL=3                            targets running at once
#   FUZZ_JOBS=4                                build jobs
#   FUZZ_NICE=19                               niceness of each running target
#   FUZZ_TIMEOUT=60                            seconds one input may take before it counts as a hang
# Not part of CI. Corpora grow in fuzz/corpus/<target>/, what a run finds lands in
# fuzz/crashes/<target>/ (crash-*, leak-*, oom-*: a crash; timeout-*: a hang), each run's output in
# fuzz/logs/<target>.log; a summary is printed at the end.
#
# Each target runs in libFuzzer's fork mode with one worker: a slow input (the machine is shared,
# the targets are niced) is set aside as a timeout and the run goes on, where a crash or a
# sanitizer report ends it. A run whose last job met a slow input ends with the timeout's exit
# status (70, set here), which counts as a hang, not a crash. Exit status: 1 when any target crashed
# or a sanitizer reported (or a target did not run), else 2 when an input hung, else 0.
set -euo pipefail
seconds=${1:?usage: fuzz/run.sh <seconds> [target ...]}
shift
here=$(cd "$(dirname "$0")" && pwd)
out=$here/build
all=(envelope_fuzz trackdata_fuzz id3_fuzz id3v2_fuzz playlist_fuzz deck_load_fuzz stream_mp3_fuzz stream_ogg_fuzz
     stream_wav_fuzz)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")
parallel=${FUZZ_PARALLEL:-3}
timeout=${FUZZ_TIMEOUT:-60}
hang_status=70

mkdir -p "$here/corpus" "$here/crashes" "$here/logs"
CC=clang CXX=clang++ cmake -S "$here" -B "$out" -G Ninja >/dev/null
if ! nice cmake --build "$out" -j "${FUZZ_JOBS:-4}" --target make_seeds "${targets[@]}" >"$here/logs/build.log" 2>&1; then
    tail -20 "$here/logs/build.log"
    echo "the fuzz targets did not build (fuzz/logs/build.log)"
    exit 1
fi
"$out/make_seeds" "$here/corpus"

# What a target's folder of findings holds now, one name a line.
findings() { (cd "$here/crashes/$1" && ls -1) 2>/dev/null | sort; }

run_one() {
    local t=$1 dir=${1%_fuzz}
    mkdir -p "$here/corpus/$dir" "$here/crashes/$dir"
    findings "$dir" >"$here/logs/$t.before"
    local max=4096
    case $t in stream_* | deck_load_*) max=65536 ;; esac
    # A leak is a finding too; the stream targets render audio, so give each input time.
    local status=0
    (cd "$out" && nice -n "${FUZZ_NICE:-19}" "./$t" -fork=1 -ignore_timeouts=1 -ignore_crashes=0 -ignore_ooms=0 \
        -max_total_time="$seconds" -print_final_stats=1 -max_len=$max -timeout="$timeout" -timeout_exitcode=$hang_status -rss_limit_mb=2048 \
        -artifact_prefix="$here/crashes/$dir/" "$here/corpus/$dir" >"$here/logs/$t.log" 2>&1) || status=$?
    echo "$status" >"$here/logs/$t.status"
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

crashed=0 hung=0
printf '%-18s %12s %8s %8s %8s %8s  %s\n' target runs edges features crashes timeouts status
for t in "${targets[@]}"; do
    log=$here/logs/$t.log dir=${t%_fuzz}
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' | tail -1 || true)
    [ -n "$runs" ] || runs=$(grep -oE '^#[0-9]+' "$log" | tail -1 | tr -d '#' || true)
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
    new=$(comm -13 "$here/logs/$t.before" <(findings "$dir"))
    crashes=$(grep -cE '^(crash|leak|oom)-' <<<"$new" || true)
    timeouts=$(grep -cE '^timeout-' <<<"$new" || true)
    status=$(cat "$here/logs/$t.status" 2>/dev/null || echo '?')
    # A sanitizer's report or a crash the log shows counts even when no input was saved.
    if grep -qE '^==[0-9]+==ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:|deadly signal' "$log"; then
        [ "$crashes" -gt 0 ] || crashes=1
    fi
    verdict=ok
    if [ "$crashes" -gt 0 ]; then
        verdict=CRASH
        crashed=1
    elif [ "$status" = "$hang_status" ] || { [ "$status" = 0 ] && [ "$timeouts" -gt 0 ]; }; then
        verdict=TIMEOUT
        hung=1
    elif [ "$status" != 0 ]; then
        verdict="ended with status $status"
        crashed=1
    fi
    printf '%-18s %12s %8s %8s %8s %8s  %s\n' "$t" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$crashes" "$timeouts" "$verdict"
    rm -f "$here/logs/$t.before" "$here/logs/$t.status"
done
if [ "$crashed" -ne 0 ]; then
    echo "fuzz: a target crashed or a sanitizer reported (fuzz/crashes/, fuzz/logs/)"
    exit 1
fi
if [ "$hung" -ne 0 ]; then
    echo "fuzz: an input took longer than ${timeout} s (the timeout-* files in fuzz/crashes/)"
    exit 2
fi
echo "fuzz: nothing found"
