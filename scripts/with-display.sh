#!/usr/bin/env bash
# Runs a command with an X display: the caller's own, or a private Xvfb
# server that this script starts (and retries, since a start can fail at
# once under load) and stops again. WITH_DISPLAY_SCREEN=WxHxD asks for a
# private server of that size even where a display is at hand.
set -euo pipefail
screen="${WITH_DISPLAY_SCREEN:-}"
if [[ -z "$screen" && -n "${DISPLAY:-}" ]] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
screen="${screen:-1280x1024x24}"
if ! command -v Xvfb >/dev/null; then
  exec "$@"
fi

xvfb_pid=""
number_file="$(mktemp)"
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  rm -f "$number_file"
}
trap cleanup EXIT

for attempt in 1 2 3 4 5 6 7 8; do
  : >"$number_file"
  # The server picks a free display itself and writes its number, so that
  # no other job's display is taken. -noreset: a server that resets when
  # its last client leaves refuses the next one for a moment, and every
  # window test is a last client.
  Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset \
    3>"$number_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    # The number is whole once its line has ended.
    number="$(head -n 1 "$number_file")"
    if (($(wc -l <"$number_file") > 0)) && [[ "$number" =~ ^[0-9]+$ ]] &&
        DISPLAY=":$number" xdpyinfo >/dev/null 2>&1; then
      DISPLAY=":$number" "$@"
      exit $?
    fi
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  xvfb_pid=""
  echo "with-display: Xvfb start $attempt failed, retrying" >&2
done
echo "with-display: no X display could be started" >&2
exit 1
