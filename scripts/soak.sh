#!/usr/bin/env bash
# Soak: the built program plays two decks in automatic mixing, every effect on, for 10 minutes
# (or the seconds given) while one busy loop per core keeps the machine loaded. Its sound goes to a
# capture file (DECKMORA_AUDIO_CAPTURE), which is searched for silent gaps afterwards. Prints the
# device underruns, the silent gaps and the program's memory at the start and at the end.
#   scripts/soak.sh [seconds]        (needs build/app from ./run.sh or ./test.sh; not part of CI)
#   SOAK_BUSY_NICE=10                 the busy loops' niceness (default 0), on a machine shared
#                                     with other work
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

HOME="$work/music" DISPLAY="$display" QT_QPA_PLATFORM=xcb DECKMORA_AUDIO_CAPTURE="$work/capture" \
    DECKMORA_TEST_SCRIPT="$work/script" "$work/app/Deckmora" >"$work/program.log" 2>&1 &
program=$!
pids+=("$program")
rss() { awk '/VmRSS/ {print $2 " kB"}' "/proc/$program/status" 2>/dev/null || echo "?"; }
sleep 12
start_rss=$(rss)
sleep $((seconds - 14))
end_rss=$(rss)
for _ in $(seq 1 100); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$program" 2>/dev/null; then echo "the program did not end by its exit"; fi
wait "$program" || echo "the program ended with status $?"

echo "soak: $seconds s, $(nproc) busy loops at niceness ${SOAK_BUSY_NICE:-0}, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "memory: $start_rss at the start, $end_rss at the end"
if [ -f "$work/underruns" ]; then
    echo "underruns per device: $(sed -n 1p "$work/underruns") at the start, $(sed -n 2p "$work/underruns") at the end"
fi
python3 - "$work/capture/device-0.wav" <<'PY'
import sys, wave, array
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
PY
