#!/usr/bin/env bash
# Installs the Debian packages that yule needs, only those that are missing.
# Usage: scripts/deps.sh play|test|tools [--check]
#   play: build and play; test: also the tests (and the data tools, whose
#   rebuild is tested); tools: the data tools of data/tools/ alone.
#   --check: install nothing, exit 1 when a package is missing.
set -euo pipefail

mode="${1:-play}"
check=false
[[ "${2:-}" == --check ]] && check=true
tools=(python3 python3-pil python3-numpy python3-freetype fonts-blankenburg
       unifont xplanet-images clang-format)

packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libgif-dev
          libcli11-dev libstb-dev libimagequant-dev libfreetype-dev)
if [[ "$mode" == test ]]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils
             imagemagick ffmpeg fonts-dejavu-core man-db desktop-file-utils
             bash-completion dpkg-dev "${tools[@]}")
elif [[ "$mode" == tools ]]; then
  packages=("${tools[@]}")
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null |
      grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if $check; then
  ((${#missing[@]} == 0)) || { echo "Missing: ${missing[*]}" >&2; exit 1; }
  exit 0
fi

if ((${#missing[@]} > 0)); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq \
    --no-install-recommends "${missing[@]}"
fi
