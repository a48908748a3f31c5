#!/usr/bin/env bash
# Runs under xvfb-run (see CMakeLists.txt): run_e2e_playlist.sh <Deckmora> <e2e_audio>
# The playlist survives a restart: a first run scans a folder of two tones and exits through the
# exit button, which must write playlist.dk with both paths (read back here with OpenSSL's own
# DES-CBC, not the program's); a second run from an empty folder must list both rows again. A third
# run, with a track on deck 1, is ended by SIGTERM (as a log-out ends it): the same exit must write
# the playlist and the track's data and end with status 0.
set -euo pipefail
. "$(dirname "$0")/e2e_lib.sh"
program=$1
audio=$2
appdir=$(dirname "$program")
work=$(mktemp -d)
# A developer's playlist is put back afterwards.
set_aside_playlist "$program" "$work"
cleanup() {
  rm -f "$appdir/trackdata/one_wav__def__"*.dkmdef
  put_back_playlist
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/music" "$work/empty"
"$audio" tone "$work/music/one.wav" 440 2
"$audio" tone "$work/music/two.wav" 660 2

# Starts the program in the folder $1 (the folder list starts there), runs the script $2, presses
# the exit button and waits for the end.
run() {
  cd "$1"
  QT_QPA_PLATFORM=xcb DECKMORA_AUDIO_CAPTURE="$work" DECKMORA_TEST_SCRIPT="$2" "$program" &
  local pid=$!
  cd - > /dev/null
  wait_for_windows $pid
  sleep 2.5
  exit_by_button $pid
}

echo "wait 1000" > "$work/script1"
run "$work/music" "$work/script1"
[ -f "$list" ] || fail "the exit wrote no playlist.dk"
text=$(stored)
echo "stored: $text"
for t in one two; do
  case "$text" in *"$work/music/$t.wav|"*) ;; *) fail "playlist.dk lacks $t.wav";; esac
done

printf 'wait 1500\nrows %s\n' "$work/rows" > "$work/script2"
run "$work/empty" "$work/script2"
[ -f "$work/rows" ] || fail "the second run wrote no rows"
echo "listed after the restart:"; cat "$work/rows"
for t in one two; do
  grep -qx "$work/music/$t.wav" "$work/rows" || fail "the restart did not list $t.wav"
done
rm -f "$list" "$appdir/trackdata/one_wav__def__"*.dkmdef
printf 'load 1 %s\n' "$work/music/one.wav" > "$work/script3"
cd "$work/music"
QT_QPA_PLATFORM=xcb DECKMORA_AUDIO_CAPTURE="$work" DECKMORA_TEST_SCRIPT="$work/script3" "$program" &
pid=$!
cd - > /dev/null
wait_for_windows $pid
sleep 2.5
kill -TERM "$pid"
for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fail "SIGTERM did not end the program"; fi
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "after SIGTERM the program ended with status $status"
[ -f "$list" ] || fail "SIGTERM wrote no playlist.dk"
text=$(stored)
for t in one two; do
  case "$text" in *"$work/music/$t.wav|"*) ;; *) fail "after SIGTERM playlist.dk lacks $t.wav";; esac
done
ls "$appdir/trackdata/one_wav__def__"*.dkmdef >/dev/null 2>&1 || fail "SIGTERM wrote no track data for deck 1"
echo "PASS"
