#!/usr/bin/env bash
# Kills the program's save path (the playlist file and a track's data record, each replaced
# atomically) with SIGKILL at random moments, 1,000 times by default, and after every kill checks
# that both files open whole and hold one round's content, never a mix or a cut.
#   scripts/killtest.sh [kills]     (needs the build in build/; not part of CI)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kills=${1:-1000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
saver=$work/saver
c++ -std=c++20 -O1 -I "$root" "$root/scripts/killtest/saver.cpp" "$root/mainwindow/PlaylistText.cpp" \
    "$root/build/foundation/libfoundation.a" -o "$saver"
app=$work/app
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
strays=$(find "$app" -name '.*.??????' | wc -l)
echo "killtest: $kills kills, $bad files not whole, $strays temporary files left behind by kills"
[ "$bad" -eq 0 ]
