#!/usr/bin/env bash
# Builds the site and runs the browser tests in headless Chromium against
# the headless render of a native build.
# Usage: scripts/test-web.sh NATIVE_BUILD_DIR [WEB_BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
native="$(cd "$1" && pwd)"
web="${2:-$root/build-web}"
web="$(mkdir -p "$web" && cd "$web" && pwd)"
"$root/scripts/build-web.sh" "$web"
cd "$root/web/test"
YULE_SITE="$web/site" YULE_RENDER="$native/yule-render" YULE_DATA="$root/data" \
  node --test --test-concurrency=1 page.test.mjs
