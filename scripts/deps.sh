#!/usr/bin/env bash
# Installs the Debian packages that yule needs, only those that are missing.
# Usage: scripts/deps.sh play|test|web
set -euo pipefail

packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libgif-dev
          libcli11-dev libstb-dev libimagequant-dev libfreetype-dev
          libavcodec-dev libavformat-dev libavutil-dev libswscale-dev)
# The browser build: the compiler, and for its tests a browser and node.
web_packages=(emscripten binaryen)
if [[ "${1:-play}" == test ]]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils
             imagemagick fonts-dejavu-core "${web_packages[@]}" chromium
             nodejs npm clang libclang-rt-14-dev)
elif [[ "${1:-play}" == web ]]; then
  packages=(cmake make "${web_packages[@]}")
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
    --no-install-recommends "${missing[@]}"
fi

# The browser tests' driver, from npm into web/test/ (never global).
if [[ "${1:-play}" == test ]]; then
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  if [[ ! -f "$root/web/test/node_modules/playwright-core/package.json" ]]; then
    npm ci --prefix "$root/web/test" --no-audit --no-fund --loglevel=error
  fi
fi
