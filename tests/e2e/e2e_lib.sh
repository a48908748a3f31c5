# Sourced by the end-to-end scripts: how they fail, and the program's start-up and exit on the
# 1024 x 768 X server.

fail() { echo "FAIL: $*"; exit 1; }

# Waits until the program (process $1) shows deck 1's window, the last of its windows to come up.
wait_for_windows() {
  local pid=$1
  for _ in $(seq 1 100); do
    if xdotool search --name "^Player 1$" >/dev/null 2>&1; then return 0; fi
    kill -0 "$pid" 2>/dev/null || fail "the program ended during start-up"
    sleep 0.2
  done
  fail "no deck window"
}

# Presses the main window's exit button (the window at (0, 6910 twips), the button at 14100,
# 3620 twips, 825 x 305: its middle is at pixel (967, 712)) and waits for the program (process
# $1) to end without an error.
exit_by_button() {
  local pid=$1
  xdotool mousemove 967 712 click 1
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    fail "the exit button did not end the program"
  fi
  wait "$pid" || fail "the program ended with an error"
}

# The application folder (of the program $1) may hold a developer's playlist: set_aside_playlist
# moves it into the folder $2 and sets `list` to the playlist's path; put_back_playlist removes
# the playlist the test made and puts the developer's back.
set_aside_playlist() {
  list="$(dirname "$1")/playlist.dk"
  saved_playlist=""
  if [ -e "$list" ]; then saved_playlist="$2/saved.dk"; mv "$list" "$saved_playlist"; fi
}
put_back_playlist() {
  rm -f "$list"
  if [ -n "$saved_playlist" ]; then mv "$saved_playlist" "$list"; fi
}

# The paths a playlist file ($1, default the application folder's playlist.dk) stores: the envelope
# opened by OpenSSL's own DES-CBC, not the program's, its 12-byte header read here.
stored() {
  local file=${1:-$list} size n plain
  plain=$(mktemp)
  size=$(stat -c %s "$file")
  head -c $(( (size - 2) / 8 * 8 )) "$file" |
    openssl enc -d -des-cbc -K 0000000000000000 -iv 0000000000000000 -nopad -provider legacy \
      -provider default > "$plain"
  n=$(od -An -t d4 -j 8 -N 4 "$plain" | tr -d ' ')
  tail -c +13 "$plain" | head -c "$n"
  rm -f "$plain"
}
