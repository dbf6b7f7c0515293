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
cleanup() { [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT

for attempt in 1 2 3 4 5 6 7 8; do
  display=":$((90 + RANDOM % 400))"
  # -noreset: a server that resets when its last client leaves refuses the
  # next one for a moment, and every window test is a last client.
  Xvfb "$display" -screen 0 "$screen" -nolisten tcp -noreset >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 1 50); do
    if DISPLAY="$display" xdpyinfo >/dev/null 2>&1; then
      DISPLAY="$display" "$@"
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
