#!/usr/bin/env bash
# Installs the Debian packages that yule needs, only those that are missing.
# Usage: scripts/deps.sh play|test|tools|web|fuzz [--check]
#   play: build, play and make the Debian package; test: also the tests
#   (the data tools', the browser build's and the package checks included);
#   tools: the data tools of data/tools/ alone; web: the browser build
#   alone; fuzz: the build with clang's libFuzzer.
#   --check: install nothing, exit 1 when a package is missing.
set -euo pipefail

mode="${1:-play}"
check=false
[[ "${2:-}" == --check ]] && check=true
tools=(python3 python3-pil python3-numpy python3-freetype fonts-blankenburg
       unifont xplanet-images clang-format)

# dpkg-dev computes the Debian package's Depends: the README's install
# builds one.
packages=(g++ cmake make pkg-config libsdl2-dev libpng-dev libgif-dev
          libcli11-dev libstb-dev libimagequant-dev libfreetype-dev
          libutf8proc-dev libfribidi-dev libwebp-dev libheif-dev libtiff-dev
          librsvg2-dev zlib1g-dev libavcodec-dev
          libavformat-dev libavutil-dev dpkg-dev)
# The browser build: the compiler, and for its tests a browser and node.
web_packages=(emscripten binaryen)
if [[ "$mode" == test ]]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool x11-utils
             openbox imagemagick fonts-dejavu-core "${web_packages[@]}" chromium
             nodejs npm clang libclang-rt-14-dev man-db desktop-file-utils
             bash-completion lintian devscripts appstream valgrind
             console-setup-linux
             "${tools[@]}")
elif [[ "$mode" == tools ]]; then
  packages=("${tools[@]}")
elif [[ "$mode" == web ]]; then
  packages=(cmake make "${web_packages[@]}")
elif [[ "$mode" == fuzz ]]; then
  packages+=(clang libclang-rt-14-dev)
fi

# Node.js may come from outside Debian with npm bundled (and Debian's npm
# then cannot be installed beside it): the commands count as the packages.
provided_by_command() {
  case "$1" in
    nodejs) command -v node >/dev/null ;;
    npm) command -v npm >/dev/null ;;
    *) return 1 ;;
  esac
}

missing=()
for package in "${packages[@]}"; do
  provided_by_command "$package" && continue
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

# The browser tests' driver, from npm into web/test/ (never global).
if [[ "${1:-play}" == test ]]; then
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  if [[ ! -f "$root/web/test/node_modules/playwright-core/package.json" ||
        ! -f "$root/web/test/node_modules/axe-core/package.json" ]]; then
    npm ci --prefix "$root/web/test" --no-audit --no-fund --loglevel=error
  fi
fi
