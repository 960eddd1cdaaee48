#!/usr/bin/env bash
# Builds the tests once more with AddressSanitizer (and its leak checker)
# and UndefinedBehaviorSanitizer, in a build directory of their own
# (./build-sanitize, or QUILLBOX_SANITIZE_BUILD), and runs them: the unit
# tests and the end-to-end tests on the sanitized programs. A report ends
# the test that caused it. Known reports of other people's libraries are
# suppressed by name in tools/sanitizers/lsan.supp, each with its reason.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="${QUILLBOX_SANITIZE_BUILD:-$top/build-sanitize}"
[ -f "$build/build.ninja" ] ||
  cmake -S "$top" -B "$build" -G Ninja -DQUILLBOX_SANITIZE=ON -DQUILLBOX_BENCH=OFF
cmake --build "$build" -j"${QUILLBOX_JOBS:-$(nproc)}"
cd "$build"
# The sanitized programs are slower: the end-to-end tests wait longer.
E2E_TIMEOUT=${E2E_TIMEOUT:-20} ctest --output-on-failure -j"${QUILLBOX_JOBS:-$(nproc)}" --timeout 600
