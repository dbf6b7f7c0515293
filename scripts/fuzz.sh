#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with the sanitizers, in build-fuzz/)
# and runs each of them for SECONDS on a corpus of its own, seeded from the
# shipped data files, a few key scripts and the small inputs of fuzz/seeds/.
# Exits non-zero if any fuzzer finds a crash, a sanitizer report, a leak or
# a hang; the input that did it is left in build-fuzz/findings/.
# Usage: scripts/fuzz.sh SECONDS
set -euo pipefail
seconds="${1:?usage: scripts/fuzz.sh SECONDS}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-fuzz"
"$root/scripts/deps.sh" fuzz

CC=clang CXX=clang++ cmake -S "$root" -B "$build" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYULE_FUZZ=ON -DYULE_SANITIZE=ON \
  -DYULE_WINDOW=OFF -DBUILD_TESTING=OFF >/dev/null
jobs="$(nproc)"
((jobs > 6)) && jobs=6
cmake --build "$build" -j"$jobs" --target fuzz_tree_picture \
  fuzz_globe_texture fuzz_font fuzz_letter fuzz_finale fuzz_key_script \
  fuzz_convert_picture fuzz_convert_svg fuzz_convert_font fuzz_convert_text

export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# name, seed file of data/ (a folder of fuzz/seeds/, or - for the key
# scripts), largest input.
targets=(
  "fuzz_tree_picture TREEPIC.IMG 70000"
  "fuzz_globe_texture EARTH3.IMG 70000"
  "fuzz_font medieval.fnt 9000"
  "fuzz_letter LETTER.TXT 16384"
  "fuzz_finale FINALE.TXT 16384"
  "fuzz_key_script - 4096"
  "fuzz_convert_picture seeds/convert_picture 20000"
  "fuzz_convert_svg seeds/convert_svg 8192"
  "fuzz_convert_font seeds/convert_font 16384"
  "fuzz_convert_text seeds/convert_text 16384"
)

mkdir -p "$build/findings"
status=0
for target in "${targets[@]}"; do
  read -r name seed max_len <<<"$target"
  corpus="$build/corpus/$name"
  mkdir -p "$corpus"
  if [[ "$seed" == - ]]; then
    printf '%s' '1:Alt-X' >"$corpus/quit"
    printf '%s' 'letter+1:End letter+2:Esc' >"$corpus/letter"
    printf '%s' '0.5:a,tree+.25:ext:59 pen+3:chr:27 box+1:Ctrl-Q' >"$corpus/mixed"
  elif [[ "$seed" == seeds/* ]]; then
    cp "$root/fuzz/$seed/"* "$corpus/"
  else
    cp "$root/data/$seed" "$corpus/"
  fi
  echo "== $name: ${seconds} s"
  if ! "$build/$name" -max_total_time="$seconds" -max_len="$max_len" \
      -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$name-" "$corpus" \
      >"$build/$name.log" 2>&1; then
    echo "$name found something; see $build/$name.log and $build/findings/"
    tail -n 40 "$build/$name.log"
    status=1
  else
    grep -E '^stat::number_of_executed_units' "$build/$name.log" || true
  fi
done
exit "$status"
