#!/usr/bin/env bash
# The program's own cost: starts Deckmora under a virtual X server of 1024 x 768 and reads its CPU
# time and context switches from /proc, first idle (windows up, nothing loaded), then in a second
# run with both decks playing generated 10-minute MP3s. Prints one line per figure.
#
#   bench/idle_cpu.sh [build dir]        (default: build; DURATION=60 seconds per measurement)
#
# The first minutes after a load also build each deck's waveform (the track played silently at 3.5
# times its speed, sampled every millisecond): about 171 s for a 10-minute track. With BUILT=1 a
# third figure is taken once both waveforms are built, to tell the build's cost from playing's.
#
# Aims: idle under 2 % of one core, two decks playing under 10 %. The machine's other load shows
# in the figures: repeat a run before trusting a single one.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
build=$(cd "$build" && pwd)
duration=${DURATION:-60}
settle=${SETTLE:-5}

if [ "${IDLE_CPU_INNER:-}" != "1" ]; then
  exec env IDLE_CPU_INNER=1 DURATION="$duration" SETTLE="$settle" \
    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$build"
fi

program=$build/app/Deckmora
tracks=$build/bench/bench_tracks
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
[ -x "$tracks" ] || { echo "no $tracks: build the bench_tracks target" >&2; exit 1; }
work=$(mktemp -d)
pid=""
cleanup() {
  end_program
  rm -rf "$work"
  rm -f "$build"/app/trackdata/benchdeck[12]_mp3__def__*
}
trap cleanup EXIT

. "$here/proc_threads.sh"
hz=$(getconf CLK_TCK)
# utime + stime of the whole process, in clock ticks.
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/stat"; }
# The same of the user-interface thread alone (the main thread, whose id is the process's).
ui_ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$1/task/$1/stat"; }
# Context switches of every thread alive now, voluntary and not, or of the user-interface thread.
# (A thread may end while it is read.)
switches() {
  awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }' \
    /proc/"$1"/task/*/status 2>/dev/null || true
}
ui_switches() {
  awk '/^(voluntary|nonvoluntary)_ctxt_switches/ { n += $2 } END { print n + 0 }' "/proc/$1/task/$1/status"
}
now() { date +%s.%N; }
# start <script or empty>: starts the program and waits for deck 1's window; sets `up` to the
# seconds from exec to that window.
start() {
  local t0
  t0=$(now)
  if [ -n "$1" ]; then
    DECKMORA_TEST_SCRIPT="$1" QT_QPA_PLATFORM=xcb "$program" >"$work/out.log" 2>&1 &
  else
    QT_QPA_PLATFORM=xcb "$program" >"$work/out.log" 2>&1 &
  fi
  pid=$!
  for _ in $(seq 1 300); do
    if xdotool search --name "^Player 1$" >/dev/null 2>&1; then break; fi
    kill -0 "$pid" 2>/dev/null || { echo "the program ended during start-up" >&2; cat "$work/out.log" >&2; exit 1; }
    sleep 0.02
  done
  up=$(awk -v a="$t0" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }')
}

# measure <label>: CPU and context switches over DURATION seconds after SETTLE seconds, of the
# whole program and, on a second line, of its user-interface thread alone (the rest is the sound
# engine's threads and the toolkit's own reader of the window system).
measure() {
  sleep "$settle"
  local c0 s0 u0 w0 t0 c1 s1 u1 w1 t1 ta tb
  c0=$(ticks "$pid"); s0=$(switches "$pid"); u0=$(ui_ticks "$pid"); w0=$(ui_switches "$pid"); t0=$(now)
  threads "$pid" >"$work/threads0"; ta=$(now)
  sleep "$duration"
  tb=$(now); threads "$pid" >"$work/threads1"
  c1=$(ticks "$pid"); s1=$(switches "$pid"); u1=$(ui_ticks "$pid"); w1=$(ui_switches "$pid"); t1=$(now)
  awk -v l="$1" -v c="$((c1 - c0))" -v s="$((s1 - s0))" -v u="$((u1 - u0))" -v w="$((w1 - w0))" \
    -v a="$t0" -v b="$t1" -v hz="$hz" \
    'BEGIN { t = b - a
      printf "%-34s %6.1f %% of one core, %7.0f context switches/s (%.0f s)\n", l, 100 * c / hz / t, s / t, t
      printf "%-34s %6.1f %% of one core, %7.0f context switches/s\n", "  of which the user-interface thread:", 100 * u / hz / t, w / t }'
  # The other threads, by kind: the toolkit's reader of the window system (Qt names it after its
  # class), and the rest, which are the sound engine's (mixing, reading, device clock) and the
  # toolkit's small helpers. A thread started during the measurement counts from 0.
  awk -v pid="$pid" -v a="$ta" -v b="$tb" -v hz="$hz" '
    NR == FNR { c[$1] = $3; s[$1] = $4; next }
    $1 != pid { k = ($2 ~ /^QXcb/) ? "x" : "e"; n[k]++; dc[k] += $3 - c[$1]; ds[k] += $4 - s[$1] }
    END { t = b - a
      printf "%-34s %6.1f %% of one core, %7.0f context switches/s\n", "  the window-system reader thread:", 100 * dc["x"] / hz / t, ds["x"] / t
      printf "%-34s %6.1f %% of one core, %7.0f context switches/s (%d threads)\n", "  the other threads (engine):", 100 * dc["e"] / hz / t, ds["e"] / t, n["e"] }' \
    "$work/threads0" "$work/threads1"
}

stop() {
  end_program
}

start ""
echo "exec to deck window shown:         ${up} s"
measure "idle, windows up, nothing loaded:"
stop

"$tracks" "$work/benchdeck1.mp3" "$work/benchdeck2.mp3"
cat >"$work/script" <<SCRIPT
load 1 $work/benchdeck1.mp3
load 2 $work/benchdeck2.mp3
play 1
play 2
SCRIPT
start "$work/script"
measure "two decks playing 10-minute MP3s:"
if [ "${BUILT:-0}" = "1" ]; then
  sleep "$((180 - 2 * settle - duration > 0 ? 180 - 2 * settle - duration : 0))"
  measure "two decks playing, waveforms built:"
fi
stop
