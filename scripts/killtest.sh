#!/usr/bin/env bash
# Kills saves with SIGKILL at random moments and checks after every kill that nothing was lost and
# no file was left half-written. Two parts:
#  1. the save path alone (scripts/killtest/saver.cpp: the playlist file and a track's data record,
#     each replaced atomically, round after round), 1,000 kills by default: both files open whole
#     and hold one round's content, never a mix or a cut;
#  2. the real program, 100 kills by default, each during its exit: both decks hold a track (two
#     track records to save), playlist.dk is damaged (the exit moves it aside before writing the
#     new one), and both tracks have records from an earlier exit. After each kill the damaged
#     bytes are still whole beside or in playlist.dk, playlist.dk is those bytes or a whole
#     playlist, and each track record is there and whole (the old one or the new).
#     The kill comes at a random moment between the exit's start and its end as measured first
#     by exits left alone. A last start must remove every temporary file the kills left.
# Temporary files left by kills are counted by the saver's own name (.dksave-XXXXXX).
#   scripts/killtest.sh [save-path kills] [program kills]   (needs the build in build/; not part of CI)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kills=${1:-1000}
program_kills=${2:-100}
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
saver=$work/saver
c++ -std=c++20 -O1 -I "$root" "$root/scripts/killtest/saver.cpp" "$root/mainwindow/PlaylistText.cpp" \
    "$root/build/foundation/libfoundation.a" -o "$saver"
strays_in() { find "$@" -maxdepth 1 -name '.dksave-??????' | wc -l; }

# 1. The save path alone.
app=$work/saves
mkdir -p "$app/trackdata"
bad=0
for ((i = 1; i <= kills; i++)); do
    "$saver" "$app" >"$work/out" &
    pid=$!
    # Wait for the first whole save, then let it run 0 to 30 ms more before the kill.
    until grep -q ready "$work/out" 2>/dev/null; do sleep 0.001; done
    sleep "0.0$(printf '%02d' $((RANDOM % 30)))"
    kill -KILL "$pid"
    wait "$pid" 2>/dev/null || true
    if ! msg=$("$saver" --check "$app"); then
        bad=$((bad + 1))
        echo "kill $i: $msg"
    fi
done
strays=$(strays_in "$app" "$app/trackdata")
echo "killtest, save path: $kills kills, $bad files not whole, $strays temporary files left behind by kills"

# 2. The real program, during its exit.
[ "$program_kills" -gt 0 ] || { [ "$bad" -eq 0 ]; exit; }
app=$work/app
cp -a "$root/build/app" "$app"
rm -rf "$app/trackdata" && mkdir "$app/trackdata"
rm -f "$app"/playlist.dk*
mkdir -p "$work/music" "$work/capture"
sox -q -n -r 44100 -c 2 -b 16 "$work/music/one.wav" synth 20 sine 440 vol 0.3
sox -q -n -r 44100 -c 2 -b 16 "$work/music/two.wav" synth 20 sine 660 vol 0.3
# A playlist file that does not open: the exit keeps its bytes aside before it writes the new one.
head -c 96 /dev/urandom >"$work/damaged.dk"
cat >"$work/script" <<SCRIPT
wait 300
load 1 $work/music/one.wav
load 2 $work/music/two.wav
wait 200
touch $work/exiting
exit
SCRIPT

display=:$((200 + RANDOM % 500))
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1

# Each round starts from the damaged playlist and from the two tracks' records of the first exit
# (once there was one), so a record the kill lost shows as missing.
mkdir -p "$work/records"
fresh_round() {
    rm -f "$app"/playlist.dk* "$app"/trackdata/*.dkmdef "$work/exiting"
    cp "$work/damaged.dk" "$app/playlist.dk"
    cp "$work/records/"*.dkmdef "$app/trackdata/" 2>/dev/null || true
}
start_program() {
    HOME="$work/music" DISPLAY="$display" QT_QPA_PLATFORM=xcb DECKMORA_AUDIO_CAPTURE="$work/capture" \
        DECKMORA_TEST_SCRIPT="$work/script" "$app/Deckmora" >/dev/null 2>&1 &
    program=$!
}
# How long an exit takes when it is left alone (from the sign to the end), in microseconds.
longest=0
for _ in 1 2 3; do
    fresh_round
    start_program
    took=$("$saver" --time-exit "$work/exiting" "$program") || { echo "the program ended before its exit"; exit 1; }
    wait "$program" || { echo "an exit left alone ended with an error"; exit 1; }
    [ "$took" -gt "$longest" ] && longest=$took
    [ -n "$(ls "$work/records")" ] || cp "$app/trackdata/"*.dkmdef "$work/records/"
done
[ "$(ls "$work/records" | wc -l)" -eq 2 ] || { echo "the exit did not write both track records"; exit 1; }
"$saver" --check-exit "$app" "$work/damaged.dk" "$work/music/one.wav" "$work/music/two.wav" >/dev/null ||
    { echo "an exit left alone did not save"; exit 1; }

lost=0 inside=0 left=0
for ((i = 1; i <= program_kills; i++)); do
    fresh_round
    start_program
    if ! when=$("$saver" --kill-in-exit "$work/exiting" "$program" "$longest"); then
        echo "round $i: the program ended before its exit"
        lost=$((lost + 1))
        continue
    fi
    [ "$when" = inside ] && inside=$((inside + 1))
    wait "$program" 2>/dev/null || true
    left=$((left + $(strays_in "$app" "$app/trackdata")))
    if ! msg=$("$saver" --check-exit "$app" "$work/damaged.dk" "$work/music/one.wav" "$work/music/two.wav"); then
        lost=$((lost + 1))
        echo "kill $i: $msg"
    fi
    # The temporary files stay for the last start to find.
done
strays=$(strays_in "$app" "$app/trackdata")
fresh_round
start_program
wait "$program" || true
after=$(strays_in "$app" "$app/trackdata")
echo "killtest, program: $program_kills runs killed at 0 to $((longest / 1000)) ms into the exit ($inside still running at the kill)," \
     "$lost with data lost or half-written, $left temporary files seen after the kills ($strays at the end)," \
     "$after left after the next start"
[ "$bad" -eq 0 ] && [ "$lost" -eq 0 ] && [ "$after" -eq 0 ]
