#!/usr/bin/env bash
# Rebuilds every generated file from its sources, in a scratch copy of the
# committed tree, and checks that each comes out byte-identical to the
# committed one. The tools and what they make are listed in
# data/tools/rebuild.list. The tools take yule-convert and yule-render from
# the build folder $YULE_BUILD (else build/), seen in the copy as build/.
# Usage: scripts/rebuild-data.sh    (exit 77, skipped, when the tools'
# packages are missing, but under CI=true a failure: scripts/deps.sh tools
# installs them)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${YULE_BUILD:-$root/build}"

if ! "$root/scripts/deps.sh" tools --check; then
  echo "rebuild-data: the data tools' packages are missing" \
       "(scripts/deps.sh tools)" >&2
  [[ "${CI:-}" == true ]] && exit 1
  exit 77
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
git -C "$root" ls-files -z | (cd "$root" && xargs -0 cp --parents -t "$scratch")
rm -rf "$scratch/build"
ln -s "$build" "$scratch/build"

status=0
while read -r tool outputs; do
  [[ -z "$tool" || "$tool" == \#* ]] && continue
  if ! "$scratch/data/tools/$tool" --help > /dev/null 2>&1; then
    echo "rebuild-data: $tool --help failed" >&2
    status=1
  fi
  if ! "$scratch/data/tools/$tool" > "$scratch/tool.log" 2>&1; then
    echo "rebuild-data: $tool failed:" >&2
    cat "$scratch/tool.log" >&2
    status=1
    continue
  fi
  for output in $outputs; do
    if cmp -s "$scratch/$output" "$root/$output"; then
      echo "same: $output"
    else
      echo "rebuild-data: $output differs from the committed file" \
           "(rebuilt by data/tools/$tool)" >&2
      status=1
    fi
  done
done < "$root/data/tools/rebuild.list"
exit "$status"
