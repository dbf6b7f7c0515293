#!/usr/bin/env bash
# CPU share of one core that the window takes, over the zoom and the outline
# (the first 17.5 s of the show) and over 20 s of the letter (23 s to 43 s),
# and whether every scene started on time and every changed frame was shown.
# The show is then ended with SIGINT.
#
# Usage: bench/window_cpu.sh BUILD_DIR [MODE...]
#   dummy      SDL's dummy video driver (pacing, no drawing)
#   960x720    the starting window on a private 1280x1024 Xvfb
#   1920x1080  fullscreen (Alt-Enter) on a private 1920x1080 Xvfb
# Without a mode, all three. Under Xvfb OpenGL is Mesa's software
# rasteriser, so the window draws through its own software path.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:?usage: $0 BUILD_DIR [dummy|960x720|1920x1080]...}" && pwd)"
shift
modes=("$@")
[[ ${#modes[@]} -gt 0 ]] || modes=(dummy 960x720 1920x1080)

# One run, on the display (or driver) already set up for it.
measure() {
  local mode="$1"
  local report
  report="$(mktemp)"
  local ticks_per_second
  ticks_per_second="$(getconf CLK_TCK)"
  cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
  share() {  # ticks seconds
    awk -v t="$1" -v s="$2" -v hz="$ticks_per_second" \
      'BEGIN { printf "%.1f %%", 100 * t / hz / s }'
  }

  cd "$root/data"
  YULE_WINDOW_REPORT="$report" "$build/yule" --no-wait >/dev/null &
  local pid=$!
  if [[ "$mode" == 1920x1080 ]]; then
    local window=""
    for _ in $(seq 1 50); do
      window="$(xdotool search --onlyvisible --pid "$pid" --name '^yule$' 2>/dev/null | head -1 || true)"
      [[ -n "$window" ]] && break
      sleep 0.1
    done
    xdotool windowfocus "$window" key --clearmodifiers alt+Return
  fi
  local start=0
  sleep 17.5
  local outline letter_start letter_end
  outline="$(cpu_ticks "$pid")"
  sleep 5.5
  letter_start="$(cpu_ticks "$pid")"
  sleep 20
  letter_end="$(cpu_ticks "$pid")"
  kill -INT "$pid"
  local status=0
  wait "$pid" || status=$?

  echo "mode $mode"
  echo "  zoom and outline (17.5 s): $(share $((outline - start)) 17.5)"
  echo "  letter (20 s):             $(share $((letter_end - letter_start)) 20)"
  echo "  exit code after SIGINT:    $status"
  awk -F'\t' -v refresh_us=14268 '
    NR == 1 { next }
    NF == 3 { n++; if ($3 > worst) worst = $3; scenes = scenes " " $1 "+" $3 }
    NF == 2 { count[$1] = $2 }
    $1 == "missed_refreshes" && NF == 2 { missed_at = $2 }
    END {
      printf "  scenes late by (us):      %s\n", scenes
      printf "  every scene within a refresh of its instant: %s\n",
             (worst <= refresh_us ? "yes" : "no")
      printf "  changed frames %d, presented %d, missed %d, re-bases %d\n",
             count["changed"], count["presented"], count["missed"],
             count["rebases"]
      if (missed_at != "") printf "  missed refreshes:          %s\n", missed_at
    }' "$report"
  rm -f "$report"
}

if [[ -n "${YULE_BENCH_MODE:-}" ]]; then
  measure "$YULE_BENCH_MODE"
  exit
fi
for mode in "${modes[@]}"; do
  case "$mode" in
    dummy) SDL_VIDEODRIVER=dummy YULE_BENCH_MODE=dummy "$0" "$build" ;;
    960x720) WITH_DISPLAY_SCREEN=1280x1024x24 YULE_BENCH_MODE="$mode" \
      "$root/scripts/with-display.sh" env -u WITH_DISPLAY_SCREEN "$0" "$build" ;;
    1920x1080) WITH_DISPLAY_SCREEN=1920x1080x24 YULE_BENCH_MODE="$mode" \
      "$root/scripts/with-display.sh" env -u WITH_DISPLAY_SCREEN "$0" "$build" ;;
    *) echo "unknown mode $mode" >&2; exit 64 ;;
  esac
done
