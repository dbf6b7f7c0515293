#!/usr/bin/env bash
# Makes docs/screenshot.png, the README's picture: six moments of the show
# played headless from data/, each as the window shows it
# (src/hosts/render/show_poster.h chooses them). The test suite fails when the
# committed picture is no longer what the show draws; run this then.
# Usage: scripts/make-screenshot.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build}"
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
fi
cmake --build "$build" --target yule-poster -j
"$build/yule-poster" "$root/data" "$root/docs/screenshot.png"
echo "wrote docs/screenshot.png"
