#!/usr/bin/env bash
# Runs every fuzz target (those listed in <build>/fuzz_targets.txt) for a
# bounded time: QUILLBOX_FUZZ_SECONDS each, 60 by default, starting from
# its corpus. Where clang++ offers libFuzzer the targets are built with it
# in ./build-fuzz (or QUILLBOX_FUZZ_BUILD): coverage-guided, with the
# address and undefined-behaviour sanitizers. Elsewhere the sanitizer build
# (tools/sanitize.sh) holds them with the plain driver, which feeds them
# random inputs. A target that fails fails the run, shows the end of its
# output and leaves the input that did it in <build>/fuzz-findings/NAME/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${QUILLBOX_FUZZ_SECONDS:-60}

HasLibFuzzer() {
  command -v clang++ >/dev/null 2>&1 || return 1
  local probe
  probe=$(mktemp -d)
  printf '%s\n' '#include <cstddef>' '#include <cstdint>' \
    'extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }' >"$probe/probe.cc"
  clang++ -fsanitize=fuzzer,address,undefined "$probe/probe.cc" -o "$probe/probe" >/dev/null 2>&1
  local found=$?
  rm -rf "$probe"
  return $found
}

if HasLibFuzzer; then
  build="${QUILLBOX_FUZZ_BUILD:-$top/build-fuzz}"
  echo "fuzz targets: libFuzzer (clang++) in $build"
  [ -f "$build/build.ninja" ] ||
    CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DQUILLBOX_SANITIZE=ON -DQUILLBOX_TESTS=OFF -DQUILLBOX_BENCH=OFF
else
  build="${QUILLBOX_SANITIZE_BUILD:-$top/build-sanitize}"
  echo "fuzz targets: no libFuzzer here; the plain driver in $build"
  [ -f "$build/build.ninja" ] ||
    cmake -S "$top" -B "$build" -G Ninja -DQUILLBOX_SANITIZE=ON -DQUILLBOX_BENCH=OFF
fi
cmake --build "$build" -j"${QUILLBOX_JOBS:-$(nproc)}" --target fuzz_targets

passed=0
failed=0
while IFS=$'\t' read -r -a fields; do
  [ ${#fields[@]} -gt 0 ] || continue
  name=${fields[0]}
  corpus="$build/fuzz-corpus/$name"
  findings="$build/fuzz-findings/$name"
  log="$build/fuzz-findings/$name.log"
  mkdir -p "$corpus" "$findings"
  for seed in "${fields[@]:1}"; do cp -f "$seed" "$corpus/"; done
  echo "-- $name: ${seconds} s from $(find "$corpus" -type f | wc -l) corpus input(s)"
  start=$SECONDS
  if "$build/bin/$name" -max_total_time="$seconds" -seed=1 -timeout=30 -rss_limit_mb=2048 \
      -artifact_prefix="$findings/" -print_final_stats=1 "$corpus" >"$log" 2>&1; then
    runs=$(grep -oE '^(stat::number_of_executed_units: *[0-9]+|Done [0-9]+ runs)' "$log" | grep -oE '[0-9]+' | tail -1)
    echo "   passed: ${runs:-?} inputs in $((SECONDS - start)) s"
    passed=$((passed + 1))
  else
    echo "   FAILED after $((SECONDS - start)) s; the end of its output ($log):"
    tail -n 60 "$log" | sed 's/^/   | /'
    failed=$((failed + 1))
  fi
done <"$build/fuzz_targets.txt"
echo "fuzzing: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
