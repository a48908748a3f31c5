#!/usr/bin/env bash
# Installs what is missing, builds, lays out build/app/ and starts Deckmora from it.
# Without a display it starts the program under Xvfb.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$(nproc)" --target Deckmora
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" build/app/Deckmora "$@"
fi
exec build/app/Deckmora "$@"
