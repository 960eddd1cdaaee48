#!/usr/bin/env bash
# Configures (once) and builds the project in ./build.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${QUILLBOX_BUILD:-$top/build}"
[ -f "$build/build.ninja" ] || cmake -S "$top" -B "$build" -G Ninja
cmake --build "$build" -j"${QUILLBOX_JOBS:-$(nproc)}"
