#!/usr/bin/env bash
# Soak: the built program plays two decks in automatic mixing, every effect on, for 10 minutes
# (or the seconds given) while one busy loop per core keeps the machine loaded. Its sound goes to a
# capture file (DECKMORA_AUDIO_CAPTURE), which is searched for silent gaps afterwards. Prints the
# device underruns and the silent gaps. The program starts in the folder of its music, so that
# its playlist is that music.
#
# Every few seconds through the run it samples the program's resident memory, its open
# descriptors and its threads, and fails (exit status 1) when, after the first minute (the decks
# load, the engines and caches fill):
#   - memory grows by more than 10 MB an hour (the slope of a straight line through the samples,
#     and more than 2 MB in all, so that a short run does not fail on one step);
#   - the descriptors or the threads grow: the fewest of the last quarter of the samples are more
#     than the most of the first quarter (a load's files open for a moment do not count);
#   - the capture is silent, its sound lasts 20 s less than the run or more, or it falls silent
#     for a second or more (shorter gaps are printed, not judged);
#   - or the program does not end through its exit with status 0.
#   scripts/soak.sh [seconds]        (needs build/app from ./run.sh; not part of CI)
#   SOAK_BUSY_NICE=10                 the busy loops' niceness (default 0), on a machine shared
#                                     with other work
#   SOAK_SAMPLE_SECONDS=5             the time between samples
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-600}
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# A copy of the application folder, so the developer's playlist and track data stay untouched.
cp -a "$root/build/app" "$work/app"
rm -f "$work/app/playlist.dk"
rm -rf "$work/app/trackdata" && mkdir "$work/app/trackdata"
mkdir -p "$work/music" "$work/capture"
# Enough music for the run: tracks of 150 s, a tone over pink noise each, never silent.
tracks=$(( seconds / 120 + 2 ))
for ((i = 1; i <= tracks; i++)); do
    sox -q -n -r 44100 -c 2 -b 16 "$work/music/track $i.wav" synth 150 pinknoise synth 150 sine mix \
        $((200 + 70 * i)) vol 0.4
done

cat >"$work/script" <<SCRIPT
wait 3000
automix
effects 1
effects 2
play 1
wait 7000
underruns $work/underruns
wait $(( (seconds - 10) * 1000 ))
underruns $work/underruns
exit
SCRIPT

display=:$((200 + RANDOM % 500))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1

for ((c = 0; c < $(nproc); c++)); do
    nice -n "${SOAK_BUSY_NICE:-0}" bash -c 'while :; do :; done' &
    pids+=($!)
done

cd "$work/music"
HOME="$work/music" DISPLAY="$display" QT_QPA_PLATFORM=xcb DECKMORA_AUDIO_CAPTURE="$work/capture" \
    DECKMORA_TEST_SCRIPT="$work/script" "$work/app/Deckmora" >"$work/program.log" 2>&1 &
program=$!
cd - >/dev/null
pids+=("$program")
# One sample: seconds since the start, resident kB, open descriptors, threads.
sample() {
    local rss threads fds
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$program/status" 2>/dev/null) || return 1
    threads=$(awk '/^Threads/ {print $2}' "/proc/$program/status" 2>/dev/null) || return 1
    fds=$(ls "/proc/$program/fd" 2>/dev/null | wc -l)
    [ -n "$rss" ] && [ -n "$threads" ] || return 1
    echo "$SECONDS $rss $fds $threads" >>"$work/samples"
}
SECONDS=0
step=${SOAK_SAMPLE_SECONDS:-5}
while [ "$SECONDS" -lt $((seconds - 3)) ] && kill -0 "$program" 2>/dev/null; do
    sample || true
    sleep "$step"
done
failed=0
for _ in $(seq 1 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$program" 2>/dev/null; then echo "the program did not end by its exit"; failed=1; fi
status=0
wait "$program" || status=$?
if [ "$status" -ne 0 ]; then echo "the program ended with status $status"; failed=1; fi

echo "soak: $seconds s, $(nproc) busy loops at niceness ${SOAK_BUSY_NICE:-0}, load average $(cut -d' ' -f1-3 /proc/loadavg)"
python3 - "$work/samples" <<'PY' || failed=1
import sys
rows = [tuple(int(v) for v in line.split()) for line in open(sys.argv[1]) if len(line.split()) == 4]
kept = [r for r in rows if r[0] >= 60]
if len(kept) < 8:
    print(f"samples: {len(rows)}, too few after the first minute to judge (a run of 2 minutes or more)")
    sys.exit(0)
t = [r[0] for r in kept]
mb = [r[1] / 1024 for r in kept]
n = len(kept)
mt, mm = sum(t) / n, sum(mb) / n
slope = sum((a - mt) * (b - mm) for a, b in zip(t, mb)) / sum((a - mt) ** 2 for a in t) * 3600
q = max(2, n // 4)
print(f"memory: {mb[0]:.1f} MB at {t[0]} s, {mb[-1]:.1f} MB at {t[-1]} s, {min(mb):.1f} to {max(mb):.1f} MB; "
      f"trend {slope:+.1f} MB an hour ({n} samples)")
bad = []
if slope > 10 and mb[-1] - mb[0] > 2:
    bad.append(f"memory grows {slope:.1f} MB an hour")
for name, col in (("descriptors", 2), ("threads", 3)):
    first, last = [r[col] for r in kept[:q]], [r[col] for r in kept[-q:]]
    print(f"{name}: {min(first)} to {max(first)} in the first quarter, {min(last)} to {max(last)} in the last")
    if min(last) > max(first):
        bad.append(f"{name} grow from {max(first)} to {min(last)}")
for b in bad:
    print("FAIL:", b)
sys.exit(1 if bad else 0)
PY
if [ -f "$work/underruns" ]; then
    echo "underruns per device: $(sed -n 1p "$work/underruns") at the start, $(sed -n 2p "$work/underruns") at the end"
fi
python3 - "$work/capture/device-0.wav" "$seconds" <<'PY' || failed=1
import sys, wave, array
run = int(sys.argv[2])
w = wave.open(sys.argv[1])
rate = w.getframerate()
data = array.array('h', w.readframes(w.getnframes()))
frames = len(data) // 2
# From the first sound to the last: every run of at least 10 ms without a sample above 1/32768.
first = next((i for i in range(frames) if abs(data[2*i]) > 1 or abs(data[2*i+1]) > 1), frames)
last = next((i for i in range(frames - 1, -1, -1) if abs(data[2*i]) > 1 or abs(data[2*i+1]) > 1), 0)
gaps, run, longest = 0, 0, 0
for i in range(first, last + 1):
    if abs(data[2*i]) <= 1 and abs(data[2*i+1]) <= 1:
        run += 1
    else:
        if run >= rate // 100:
            gaps += 1
            longest = max(longest, run)
        run = 0
print(f"capture: {frames / rate:.1f} s, sound from {first / rate:.1f} s to {last / rate:.1f} s; "
      f"silent gaps of 10 ms or more: {gaps} (longest {1000 * longest / rate:.0f} ms)")
bad = []
if first >= frames:
    bad.append("the capture is silent")
elif (last - first) / rate < run - 20:
    bad.append(f"sound for {(last - first) / rate:.1f} s of a {run} s run")
if longest >= rate:
    bad.append(f"the sound stops for {longest / rate:.1f} s")
for b in bad:
    print("FAIL:", b)
sys.exit(1 if bad else 0)
PY
[ "$failed" -eq 0 ] || { echo "soak: FAILED"; exit 1; }
echo "soak: passed"
