#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the program's sources; needs a configured build/.
set -euo pipefail
cd "$(dirname "$0")/.."
run-clang-tidy -p build -quiet -j "$(nproc)" \
  "$PWD/(foundation|platform|controls|deck|mixer|mainwindow|beatgauge|app)/"
