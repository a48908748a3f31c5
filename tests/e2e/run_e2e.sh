#!/usr/bin/env bash
# Runs under xvfb-run (see CMakeLists.txt): run_e2e.sh <Deckmora> <e2e_audio>
# Starts the program from its application folder, loads a 1000 Hz tone into deck 1 at pitch +4 %
# (slider 50 of range 8), presses play and then the main window's exit button at their places on
# the 1024 x 768 screen, and checks the captured sound and the track data the exit wrote.
set -euo pipefail
. "$(dirname "$0")/e2e_lib.sh"
program=$1
audio=$2
appdir=$(dirname "$program")
out=${DECKMORA_TEST_OUT:-$(mktemp -d)}
work=$(mktemp -d)
name="e2etone$$"
tone="$work/$name.wav"
cleanup() { rm -rf "$work"; rm -f "$appdir"/trackdata/"$name"_wav__def__*; }
trap cleanup EXIT
mkdir -p "$work/capture" "$out"

"$audio" tone "$tone" 1000 30
cat > "$work/script" <<SCRIPT
load 1 $tone
pitch 1 50
SCRIPT

# The test runner sets the offscreen platform for the window tests; this one needs the X server.
QT_QPA_PLATFORM=xcb DECKMORA_AUDIO_CAPTURE="$work/capture" DECKMORA_TEST_SCRIPT="$work/script" "$program" &
pid=$!

# The start-up takes four half-second splash steps.
wait_for_windows $pid
sleep 1.5

# Deck 1 stands at the screen's top left (0, 55 twips); its play button at 240, 3600 twips,
# 825 x 555: its middle is at pixel (43, 262).
xdotool mousemove 43 262 click 1
sleep 3
import -window root "$out/e2e_playing.png"
# The devices panel: its button in the main window's bottom row at 1080, 3600 twips, 825 x 300.
xdotool mousemove 99 711 click 1
sleep 0.5
import -window root "$out/e2e_devices.png"

# The search button beside it, at 1950, 3600 twips: the "Search for Files" window opens.
xdotool mousemove 157 711 click 1
for _ in $(seq 1 25); do
  if xdotool search --name "^Search for Files$" >/dev/null 2>&1; then break; fi
  sleep 0.2
done
xdotool search --name "^Search for Files$" >/dev/null || fail "SEARCH opened no search window"
sleep 0.5
import -window root "$out/e2e_search.png"

exit_by_button $pid

capture=$(ls "$work"/capture/device-*.wav 2>/dev/null | head -1)
[ -n "$capture" ] || fail "no captured output"
read -r freq rms < <("$audio" peak "$capture")
echo "captured: $freq Hz, rms $rms"
awk -v f="$freq" 'BEGIN { exit !(f > 1038 && f < 1042) }' || fail "expected the tone at 1040 Hz, heard $freq Hz"
awk -v r="$rms" 'BEGIN { exit !(r > 0.05) }' || fail "the tone is too quiet (rms $rms)"

ls "$appdir"/trackdata/"$name"_wav__def__*.dkmdef >/dev/null 2>&1 || fail "the exit wrote no track data"
echo "PASS"
