#!/usr/bin/env bash
# scripts/check-includes.py passes the tree as it is, and refuses a scratch
# copy of it with one wrong include, or one wrong link, naming the fault.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
check="$root/scripts/check-includes.py"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

"$check" "$root"

expect_refused() {  # what the check must print for the altered copy
  local want="$1" out status=0
  out="$("$check" "$scratch/tree")" || status=$?
  if [[ $status -ne 1 || "$out" != "$want" ]]; then
    printf 'check-includes: want exit 1 and\n%s\ngot exit %s and\n%s\n' \
      "$want" "$status" "$out" >&2
    exit 1
  fi
}

fresh_copy() {
  rm -rf "$scratch/tree"
  mkdir -p "$scratch/tree/docs"
  cp -r "$root/src" "$scratch/tree/src"
  cp "$root/docs/DESIGN.md" "$scratch/tree/docs/"
}

# The machine may not reach up into the show.
fresh_copy
sed -i '1a #include "sequence/show.h"' "$scratch/tree/src/platform/clock.cpp"
expect_refused "platform/clock.cpp: includes sequence/show.h: platform/ may not use sequence/"

# Nor link it.
fresh_copy
sed -i 's/^yule_module(yule_names names SOURCES key_names.cpp scene_names.cpp$/& USES yule_frame/' \
  "$scratch/tree/src/CMakeLists.txt"
expect_refused "CMakeLists.txt: yule_names links yule_frame, which DESIGN.md does not let names/ use"

# A folder the table does not know.
fresh_copy
mkdir "$scratch/tree/src/crt"
printf '#include "frame/frame_image.h"\n' >"$scratch/tree/src/crt/look.cpp"
expect_refused "crt/look.cpp: folder crt/ is not in DESIGN.md"
echo "include check: the tree passes, three wrong arrows refused"
