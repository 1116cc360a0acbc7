#!/usr/bin/env bash
# Configures (once) and builds the project into build/. Quiet and quick when nothing changed.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
if [[ ! -f "$build/build.ninja" ]]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithAsserts >/dev/null
fi
jobs=${ORLO_JOBS:-$(nproc 2>/dev/null || echo 2)}
# The build's own status is the script's (pipefail): a failed build never reads as a good one.
cmake --build "$build" --parallel "$jobs" -- "$@" | { grep -v '^ninja: no work to do' || true; }
