#!/usr/bin/env bash
# Installs what is missing, builds, lays out build/app/ and starts Deckmora from it, in the folder
# it was run from (the playlist starts with that folder's files). Without a display it starts the
# program under Xvfb.
set -euo pipefail
here=$PWD
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target Deckmora
cd "$here"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$root/build/app/Deckmora" "$@"
fi
exec "$root/build/app/Deckmora" "$@"
