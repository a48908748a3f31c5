#!/usr/bin/env bash
# Runs under xvfb-run (see CMakeLists.txt): run_e2e_automix.sh <Deckmora> <e2e_audio>
# Automatic mixing through a playlist of four 8 s tones (440, 550, 660 and 770 Hz). The first and
# the third hold a stored cue-out point at 2 s whose trigger the DJ has unticked: they hand over by
# the overlap time (5 s) like the two without one. The sound captured from deck 1's device must go
# on from the first tone's start to the last tone's end with no silence over 200 ms, and all four
# tones must be heard.
set -euo pipefail
. "$(dirname "$0")/e2e_lib.sh"
program=$1
audio=$2
appdir=$(dirname "$program")
work=$(mktemp -d)
# A developer's playlist would join the automatic mix: it is set aside and put back afterwards.
set_aside_playlist "$program" "$work"
names=""
cleanup() {
  put_back_playlist
  for n in $names; do rm -f "$appdir"/trackdata/"$n"_wav__def__*; done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/music" "$work/capture"

tones=(440 550 660 770)
tracks=()
for i in 0 1 2 3; do
  name="automix$$_$((i + 1))"
  names="$names $name"
  tracks+=("$work/music/$name.wav")
  "$audio" tone "${tracks[$i]}" "${tones[$i]}" 8
done

# The playlist is the music folder's, in the folder's order. Tracks 1 and 3 get their cue-out point
# as stored data, which arms the trigger at their load: the DJ unticks it each time.
cat > "$work/script" <<SCRIPT
trackdata 2000 ${tracks[0]}
trackdata 2000 ${tracks[2]}
untick ${tracks[0]}
untick ${tracks[2]}
wait 1500
rows $work/rows
automix
wait 100
play 1
SCRIPT

# The program starts in the music folder, which is also its home: the start-up lists its files.
(cd "$work/music" && HOME="$work/music" QT_QPA_PLATFORM=xcb DECKMORA_AUDIO_CAPTURE="$work/capture" \
  DECKMORA_TEST_SCRIPT="$work/script" exec "$program") &
pid=$!
wait_for_windows $pid
# Start-up, then 8 + 3 x 3 s of music and a margin.
sleep 26
exit_by_button $pid

echo "playlist:"; cat "$work/rows"
for t in "${tracks[@]}"; do grep -qx "$t" "$work/rows" || fail "the playlist lacks $t"; done
capture="$work/capture/device-0.wav"
[ -f "$capture" ] || fail "no captured output"
read -r first last silence l1 l2 l3 l4 < <("$audio" gaps "$capture" "${tones[@]}")
echo "sound from ${first} s to ${last} s, longest silence ${silence} ms, tone levels $l1 $l2 $l3 $l4"
for l in "$l1" "$l2" "$l3" "$l4"; do
  awk -v l="$l" 'BEGIN { exit !(l > 0.05) }' || fail "a tone of the playlist was not heard (levels $l1 $l2 $l3 $l4)"
done
awk -v s="$silence" 'BEGIN { exit !(s <= 200) }' || fail "the music stopped for ${silence} ms"
# Four tracks, three overlaps of 5 s: about 17 s of music.
awk -v a="$first" -v b="$last" 'BEGIN { exit !(b - a > 15) }' || fail "only $(awk -v a="$first" -v b="$last" 'BEGIN { print b - a }') s of music"
echo "PASS"
