#!/usr/bin/env bash
# Installs the Debian packages that yule needs, only those that are missing.
# Usage: scripts/deps.sh play|test
set -euo pipefail

packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libgif-dev
          libcli11-dev libstb-dev libimagequant-dev libfreetype-dev)
if [[ "${1:-play}" == test ]]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils
             imagemagick ffmpeg fonts-dejavu-core)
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
