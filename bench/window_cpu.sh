#!/usr/bin/env bash
# CPU share of one core that the window front end uses, over the zoom and the
# outline (the first 17.5 s of the show) and over 20 s of the letter scene
# (23 s to 43 s). The show is then ended with SIGINT.
#
# Usage: bench/window_cpu.sh BUILD_DIR [dummy|x11]
#   dummy: SDL's dummy video driver (pacing, conversion, no real drawing)
#   x11:   a real window on the X display (a private Xvfb if there is none)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:?usage: $0 BUILD_DIR [dummy|x11]}" && pwd)"
mode="${2:-dummy}"

if [[ "$mode" == x11 && -z "${YULE_BENCH_INNER:-}" ]]; then
  YULE_BENCH_INNER=1 exec "$root/scripts/with-display.sh" "$0" "$@"
fi
if [[ "$mode" == dummy ]]; then export SDL_VIDEODRIVER=dummy; fi

ticks_per_second="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

cd "$root/data"
"$build/yule" >/dev/null &
pid=$!
start_ticks=0
sleep 17.5
outline_ticks="$(cpu_ticks "$pid")"
sleep 5.5
letter_start_ticks="$(cpu_ticks "$pid")"
sleep 20
letter_end_ticks="$(cpu_ticks "$pid")"
kill -INT "$pid"
status=0
wait "$pid" || status=$?

share() {  # ticks seconds
  awk -v t="$1" -v s="$2" -v hz="$ticks_per_second" \
    'BEGIN { printf "%.1f %%", 100 * t / hz / s }'
}
echo "mode $mode"
echo "zoom and outline (17.5 s): $(share $((outline_ticks - start_ticks)) 17.5)"
echo "letter (20 s):             $(share $((letter_end_ticks - letter_start_ticks)) 20)"
echo "exit code after SIGINT:    $status"
