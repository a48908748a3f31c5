#!/usr/bin/env bash
# Fails, naming each file, when a C++ file of the tree differs from what .clang-format gives.
# Run with --fix to rewrite the files in place.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = "--fix" ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 -n 50 -P 4 clang-format -i
  exit 0
fi
bad=$(git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run 2>&1 \
        | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning: .*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  echo "These files differ from .clang-format (scripts/check-format.sh --fix mends them):" >&2
  printf '  %s\n' $bad >&2
  exit 1
fi
