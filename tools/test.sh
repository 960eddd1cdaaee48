#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test, in three steps:
#   1. the unit and end-to-end tests (./build);
#   2. the same once more built with AddressSanitizer and
#      UndefinedBehaviorSanitizer (tools/sanitize.sh, ./build-sanitize);
#   3. every fuzz target for a bounded time (tools/fuzz.sh).
# With --quick only the first step runs.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
quick=0
[ "${1-}" = "--quick" ] && quick=1

step_start=$SECONDS
Step() {
  printf '\n==== %s ====\n' "$*"
  step_start=$SECONDS
}
StepDone() { printf '==== %s: done in %d s ====\n' "$1" $((SECONDS - step_start)); }

bash "$top/tools/deps.sh"

# With --quick there is one step, and it is not counted.
first="step 1/3"
[ "$quick" -eq 1 ] && first="quick test"
Step "$first: build, unit and end-to-end tests"
bash "$top/tools/build.sh"
build="${QUILLBOX_BUILD:-$top/build}"
(cd "$build" && ctest --output-on-failure -j"${QUILLBOX_JOBS:-$(nproc)}" --timeout 300)
StepDone "$first"
[ "$quick" -eq 1 ] && exit 0

Step "step 2/3: the tests built with AddressSanitizer and UndefinedBehaviorSanitizer"
bash "$top/tools/sanitize.sh"
StepDone "step 2/3"

Step "step 3/3: fuzzing, ${QUILLBOX_FUZZ_SECONDS:-60} s for each target"
bash "$top/tools/fuzz.sh"
StepDone "step 3/3"
