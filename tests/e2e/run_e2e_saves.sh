#!/usr/bin/env bash
# Runs under xvfb-run (see CMakeLists.txt): run_e2e_saves.sh <Deckmora> <e2e_audio>
# What the exit saves when things go against it, with the real program:
#   1. two copies on one application folder, started in folders of their own and ended by SIGTERM
#      one after the other: the second keeps what the first saved as playlist.dk.previous and
#      says so in a box;
#   2. a SIGTERM early in the start-up, before the program has connected to the X server: the
#      exit runs once the start-up is over and ends with status 0;
#   3. a full file system (a small tmpfs holding a copy of the application folder, where the
#      machine lets this test mount one) with a damaged playlist: the exit fails and says so,
#      the damaged file stays where the next start reads it, and once there is room the next
#      save puts the new file in place and keeps the damaged one beside it.
set -euo pipefail
. "$(dirname "$0")/e2e_lib.sh"
program=$1
audio=$2
appdir=$(dirname "$program")
out=${DECKMORA_TEST_OUT:-$(mktemp -d)}
work=$(mktemp -d)
mnt=""
pids=()
set_aside_playlist "$program" "$work"
cleanup() {
  for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  if [ -n "$mnt" ]; then umount "$mnt" 2>/dev/null || true; fi
  rm -f "$appdir/playlist.dk.previous"
  put_back_playlist
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/s" "$work/a" "$work/b" "$work/empty" "$work/capture" "$out"
"$audio" tone "$work/s/s.wav" 440 1
"$audio" tone "$work/a/a.wav" 550 1
"$audio" tone "$work/b/b.wav" 660 1
[ -e "$appdir/playlist.dk.previous" ] && mv "$appdir/playlist.dk.previous" "$work/saved.previous"

# Starts the program $1 in the folder $2 with the script $3; the process id goes to `pid`.
start() {
  cd "$2"
  QT_QPA_PLATFORM=xcb DECKMORA_AUDIO_CAPTURE="$work/capture" DECKMORA_TEST_SCRIPT="$3" "$1" &
  pid=$!
  pids+=("$pid")
  cd - > /dev/null
}
# Waits for the file $1 (a script's sign that the program got there), while process $2 runs.
wait_for_file() {
  for _ in $(seq 1 150); do
    [ -e "$1" ] && return 0
    kill -0 "$2" 2>/dev/null || fail "the program ended before $(basename "$1")"
    sleep 0.2
  done
  fail "no $(basename "$1")"
}
# Waits for process $1 to end; its status goes to `status`.
wait_for_end() {
  for _ in $(seq 1 75); do kill -0 "$1" 2>/dev/null || break; sleep 0.2; done
  if kill -0 "$1" 2>/dev/null; then kill -KILL "$1"; fail "the program did not end"; fi
  status=0
  wait "$1" || status=$?
}
# Waits for the message box titled $1, keeps a picture of the screen as $2, and presses its
# default button.
answer_box() {
  local box=""
  for _ in $(seq 1 75); do
    box=$(xdotool search --name "^$1\$" 2>/dev/null | head -1) && [ -n "$box" ] && break
    sleep 0.2
  done
  [ -n "$box" ] || fail "no box \"$1\""
  sleep 0.5
  import -window root "$out/$2" || true
  xdotool windowfocus --sync "$box" key Return
}
contains() { case "$1" in *"$2"*) return 0;; esac; return 1; }

echo "== two copies on one application folder"
printf 'wait 1500\nexit\n' > "$work/stored.script"
start "$program" "$work/s" "$work/stored.script"
wait_for_end "$pid"
[ "$status" -eq 0 ] || fail "the first run ended with status $status"
for c in a b; do printf 'wait 1500\ntouch %s\n' "$work/$c.ready" > "$work/$c.script"; done
start "$program" "$work/a" "$work/a.script"
pid_a=$pid
start "$program" "$work/b" "$work/b.script"
pid_b=$pid
wait_for_file "$work/a.ready" "$pid_a"
wait_for_file "$work/b.ready" "$pid_b"
kill -TERM "$pid_a"
wait_for_end "$pid_a"
[ "$status" -eq 0 ] || fail "copy A ended with status $status"
kill -TERM "$pid_b"
answer_box "Playlist Kept" two-copies-box.png
wait_for_end "$pid_b"
[ "$status" -eq 0 ] || fail "copy B ended with status $status"
now=$(stored "$list")
before=$(stored "$appdir/playlist.dk.previous")
echo "playlist.dk: $now"
echo "playlist.dk.previous: $before"
contains "$now" "$work/b/b.wav|" && contains "$now" "$work/s/s.wav|" || fail "B's playlist is not saved"
contains "$before" "$work/a/a.wav|" && contains "$before" "$work/s/s.wav|" ||
  fail "what copy A saved is not kept as playlist.dk.previous"
rm -f "$list" "$appdir/playlist.dk.previous"

echo "== SIGTERM early in the start-up"
start "$program" "$work/s" /dev/null
# The first socket is the program's connection to the X server, made when its application is
# made: long before the windows, and before the exit could run.
t0=$(date +%s%N)
for _ in $(seq 1 20000); do
  [ -n "$(find "/proc/$pid/fd" -lname 'socket:*' 2>/dev/null | head -1)" ] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before it connected to the X server"
done
kill -TERM "$pid"
echo "SIGTERM $(( ($(date +%s%N) - t0) / 1000000 )) ms after the start"
wait_for_end "$pid"
[ "$status" -eq 0 ] || fail "after an early SIGTERM the program ended with status $status"
[ -f "$list" ] || fail "an early SIGTERM wrote no playlist.dk"
contains "$(stored "$list")" "$work/s/s.wav|" || fail "after an early SIGTERM playlist.dk lacks s.wav"
rm -f "$list"

echo "== a full file system with a damaged playlist"
mnt="$work/full"
mkdir -p "$mnt"
need=$(( $(du -sk "$appdir" | cut -f1) + 2048 ))
if ! mount -t tmpfs -o size=${need}k tmpfs "$mnt" 2>/dev/null; then
  mnt=""
  echo "not run: this machine does not let the test mount a tmpfs"
  echo "PASS"
  exit 0
fi
cp -a "$appdir" "$mnt/app"
rm -f "$mnt/app/playlist.dk"*
full="$mnt/app/Deckmora"
# Two rows with long paths, so that the cut leaves the first whole.
long="$work/$(printf 'x%.0s' $(seq 1 40))"
mkdir -p "$long"
"$audio" tone "$long/one.wav" 440 1
"$audio" tone "$long/two.wav" 660 1
start "$full" "$long" "$work/stored.script"
wait_for_end "$pid"
[ "$status" -eq 0 ] || fail "the run that stores the playlist ended with status $status"
# The folder's rows come in the file system's order: the first stored is the one the cut keeps.
first=$(stored "$mnt/app/playlist.dk" | cut -d'|' -f1)
truncate -s -10 "$mnt/app/playlist.dk"
cp "$mnt/app/playlist.dk" "$work/damaged.dk"
dd if=/dev/zero of="$mnt/filler" bs=4k 2>/dev/null || true
echo "free on the tmpfs: $(df -k --output=avail "$mnt" | tail -1) kB"
printf 'wait 1500\nrows %s\ntouch %s\n' "$work/rows1" "$work/full.ready" > "$work/full.script"
start "$full" "$work/empty" "$work/full.script"
wait_for_file "$work/full.ready" "$pid"
grep -qx "$first" "$work/rows1" || fail "the damaged playlist gave no row for $first"
exit_pid=$pid
kill -TERM "$exit_pid"
answer_box "Not Saved" full-disk-box.png
wait_for_end "$exit_pid"
[ "$status" -eq 1 ] || fail "with the disk full the program ended with status $status, not 1"
cmp -s "$work/damaged.dk" "$mnt/app/playlist.dk" || fail "the damaged playlist.dk is gone or changed"
[ ! -e "$mnt/app/playlist.dk.damaged" ] || fail "the damaged playlist was moved aside with nothing in its place"

rm -f "$mnt/filler"
printf 'wait 1500\nrows %s\nexit\n' "$work/rows2" > "$work/again.script"
start "$full" "$work/empty" "$work/again.script"
wait_for_end "$pid"
[ "$status" -eq 0 ] || fail "with room again the program ended with status $status"
grep -qx "$first" "$work/rows2" || fail "the next start did not read $first from the damaged playlist"
cmp -s "$work/damaged.dk" "$mnt/app/playlist.dk.damaged" || fail "the damaged playlist is not kept beside the new one"
contains "$(stored "$mnt/app/playlist.dk")" "$first|" || fail "the new playlist lacks $first"
echo "PASS"
