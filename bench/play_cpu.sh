#!/usr/bin/env bash
# The window's and the sound's cost while two decks play with their waveforms built. Starts
# Deckmora under a virtual X server of 1024 x 768 on the capture backend (every device plays into a
# file, in real time), loads and plays a generated MP3 of TRACK_SECONDS on each deck, waits until
# both waveforms are built (BUILD_WAIT seconds; a build plays the track at 3.5 times its speed), and
# reads each thread's CPU time from /proc/<pid>/task/*/stat over DURATION seconds, at pitch 0 and
# then with both decks at +3 % (the pitch slider at 38 of the starting range of 8 %: +3.04 %).
#
#   bench/play_cpu.sh [build dir ...]     (default: build)
#   ROUNDS=3 DURATION=30 SETTLE=5 TRACK_SECONDS=600 BUILD_WAIT=(a third of it, plus 15)
#
# The machine may be shared with other work: each of ROUNDS rounds runs every build given in turn
# (so a before and an after build meet the same load), prints one line per measurement with the
# load average of that minute, and the end gives the medians over the rounds. Figures are % of one
# core: ui the user-interface thread, mix the mixing thread (the device clock, snd-clock), read the
# engines' reader threads together (snd-reader), cap the capture file's writer, x the toolkit's
# reader of the window system, all the whole program.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rounds=${ROUNDS:-3}
duration=${DURATION:-30}
settle=${SETTLE:-5}
track_seconds=${TRACK_SECONDS:-600}
build_wait=${BUILD_WAIT:-$((track_seconds / 3 + 15))}

if [ "${PLAY_CPU_INNER:-}" != "1" ]; then
  builds=()
  for b in "${@:-$here/../build}"; do builds+=("$(cd "$b" && pwd)"); done
  exec env PLAY_CPU_INNER=1 ROUNDS="$rounds" DURATION="$duration" SETTLE="$settle" \
    TRACK_SECONDS="$track_seconds" BUILD_WAIT="$build_wait" \
    xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "${builds[@]}"
fi

. "$here/proc_threads.sh"
hz=$(getconf CLK_TCK)
for b in "$@"; do
  [ -x "$b/app/Deckmora" ] || { echo "no $b/app/Deckmora: build first" >&2; exit 1; }
done
tracks=""
for b in "$@"; do [ -x "$b/bench/bench_tracks" ] && tracks=$b/bench/bench_tracks && break; done
[ -n "$tracks" ] || { echo "no bench/bench_tracks in the builds given: build that target" >&2; exit 1; }

work=$(mktemp -d)
pid=""
cleanup() {
  end_program
  rm -rf "$work"
  for b in "$@"; do rm -f "$b"/app/trackdata/benchdeck[12]_mp3__def__*; done
}
trap 'cleanup "$@"' EXIT

"$tracks" "$work/benchdeck1.mp3" "$work/benchdeck2.mp3" "$track_seconds"
now() { date +%s.%N; }
# wait_for <file> <seconds>: false when the file did not come (or the program ended) in time.
wait_for() {
  local i
  for i in $(seq 1 $(($2 * 10))); do
    [ -e "$1" ] && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# measure <label> <phase>: one line of figures over DURATION seconds, also kept for the medians.
measure() {
  local ta tb
  threads "$pid" >"$work/t0"; ta=$(now)
  sleep "$duration"
  tb=$(now); threads "$pid" >"$work/t1"
  awk -v pid="$pid" -v a="$ta" -v b="$tb" -v hz="$hz" -v l="$1" -v ph="$2" \
    -v load="$(cut -d' ' -f1 /proc/loadavg)" '
    NR == FNR { c[$1] = $3; next }
    { d = $3 - c[$1]; all += d
      if ($1 == pid) k = "ui"; else if ($2 == "snd-clock") k = "mix"; else if ($2 == "snd-reader") k = "read"
      else if ($2 == "snd-capture") k = "cap"; else if ($2 ~ /^QXcb/) k = "x"; else k = "other"
      s[k] += d }
    END { t = (b - a) * hz / 100
      printf "%-12s %-7s ui %5.2f  mix %5.2f  read %5.2f  cap %5.2f  x %5.2f  other %5.2f  all %5.2f  load %s\n",
        l, ph, s["ui"] / t, s["mix"] / t, s["read"] / t, s["cap"] / t, s["x"] / t, s["other"] / t, all / t, load }' \
    "$work/t0" "$work/t1" | tee -a "$work/figures"
}

# run <build dir>: one program's measurements at pitch 0 and +3 %.
run() {
  local label=${1##*/}
  rm -rf "$work/capture" "$work/home" "$work"/playing "$work"/pitched
  mkdir -p "$work/capture" "$work/home"
  cat >"$work/script" <<SCRIPT
load 1 $work/benchdeck1.mp3
load 2 $work/benchdeck2.mp3
play 1
play 2
touch $work/playing
wait $(((build_wait + settle + duration + 15) * 1000))
pitch 1 38
pitch 2 38
touch $work/pitched
SCRIPT
  HOME="$work/home" QT_QPA_PLATFORM=xcb DECKMORA_AUDIO_CAPTURE="$work/capture" DECKMORA_TEST_SCRIPT="$work/script" \
    "$1/app/Deckmora" >"$work/out.log" 2>&1 &
  pid=$!
  if ! wait_for "$work/playing" 60; then echo "$label: the decks did not start" >&2; cat "$work/out.log" >&2; exit 1; fi
  sleep "$((build_wait + settle))"
  measure "$label" pitch0
  [ -e "$work/pitched" ] && echo "$label: the pitch changed before the measurement at pitch 0 ended" >&2
  if ! wait_for "$work/pitched" 90; then echo "$label: the pitch did not change" >&2; exit 1; fi
  sleep "$settle"
  measure "$label" pitch3
  end_program
}

echo "$(nproc) cores; ${track_seconds} s tracks; measurements of ${duration} s after ${build_wait} s of waveform build"
[ $((build_wait + 2 * settle + 2 * duration + 20)) -lt "$track_seconds" ] ||
  { echo "the tracks end before the measurements: longer TRACK_SECONDS" >&2; exit 1; }
for r in $(seq 1 "$rounds"); do
  for b in "$@"; do run "$b"; done
done

echo "medians over $rounds rounds (% of one core; load: the 1-minute load average):"
awk '{ k = $1 " " $2; keys[k] = 1; n[k]++
       for (i = 3; i < NF; i += 2) { v[k, $i, n[k]] = $(i + 1); names[i] = $i } }
     END { for (k in keys) {
             line = sprintf("%-20s", k)
             for (i = 3; i in names; i += 2) {
               m = n[k]; delete a
               for (j = 1; j <= m; j++) a[j] = v[k, names[i], j]
               # insertion sort of the few rounds
               for (j = 2; j <= m; j++) { x = a[j]; for (q = j - 1; q >= 1 && a[q] > x; q--) a[q + 1] = a[q]; a[q + 1] = x }
               med = (m % 2) ? a[(m + 1) / 2] : (a[m / 2] + a[m / 2 + 1]) / 2
               line = line sprintf("  %s %5.2f", names[i], med)
             }
             print line } }' "$work/figures" | sort
