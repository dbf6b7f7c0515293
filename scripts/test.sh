#!/usr/bin/env bash
# Sets up, builds from nothing and runs every test: a warnings-as-errors
# Release build, the browser build's tests in headless Chromium, then the
# same suite under the address and undefined-behaviour sanitizers.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$root/scripts/deps.sh" test
jobs="$(nproc)"

run_suite() {
  local dir="$1"
  shift
  rm -rf "$dir"
  cmake -S "$root" -B "$dir" -DYULE_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  "$root/scripts/with-display.sh" ctest --test-dir "$dir" --output-on-failure -j"$jobs"
}

# The programs as scripts/play.sh, the install and the package build them
# (Release: -O3 -DNDEBUG), with debug information, which leaves the code as
# it is.
run_suite "$root/build-test" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-g \
  -DYULE_BENCH=ON
# Every frame benchmark once, briefly: they build and run (bench/report.sh
# measures them).
"$root/build-test/yule_bench" --benchmark_min_time=0.01 \
  --benchmark_filter='^BM_(Flip|Clear|Copy|Zoom|Outline|Pen|Banner|Snow|RenderLetter|Box|DrawGlobe|Fade|DacTo|PageTo|ScaleTo)' \
  >/dev/null
# The browser build and its tests, once, against that build's render.
"$root/scripts/test-web.sh" "$root/build-test" "$root/build-web"
run_suite "$root/build-sanitize" -DCMAKE_BUILD_TYPE=Debug -DYULE_SANITIZE=ON
