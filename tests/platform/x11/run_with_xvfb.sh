#!/usr/bin/env bash
# Runs a command against an Xvfb server of its own: the server picks a free display number and
# reports it, the command runs with DISPLAY set and a time limit, and the server is stopped
# however the command ends.
set -euo pipefail

if (($# == 0)); then
  echo "usage: $0 command [arguments...]" >&2
  exit 2
fi

report=$(mktemp)
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "$report"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$report" 2>/dev/null &
xvfb_pid=$!

display=""
for _ in $(seq 100); do
  display=$(tr -dc '0-9' <"$report")
  [[ -n "$display" ]] && break
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "run_with_xvfb: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.1
done
if [[ -z "$display" ]]; then
  echo "run_with_xvfb: Xvfb reported no display" >&2
  exit 1
fi

# The limit stays under the test's own ctest timeout, so this script, not ctest, ends a hung
# command and can still stop the server.
DISPLAY=":$display" timeout "${XVFB_RUN_SECONDS:-240}" "$@"
