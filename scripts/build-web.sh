#!/usr/bin/env bash
# Builds the browser version into one folder that any static web server can
# host: build-web/site/ (index.html, yule.js, yule.wasm, data/).
# Usage: scripts/build-web.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build-web}"
"$root/scripts/deps.sh" web
# Debian's emscripten finds its node modules only here.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DYULE_WERROR=ON >/dev/null
cmake --build "$build" -j"$(($(nproc) < 6 ? $(nproc) : 6))"
site="$build/site"
size="$(find "$site" -type f -exec gzip -9c {} \; | wc -c)"
echo "Site: $site ($((size / 1024)) KB gzip'd)"
