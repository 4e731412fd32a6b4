#!/usr/bin/env bash
# Runs a command against an Xvfb server of its own: the server picks a free display number and
# reports it, the command runs with DISPLAY set and a time limit, and the server is stopped
# however the command ends.
set -euo pipefail

if (($# == 0)); then
  echo "usage: $0 command [arguments...]" >&2
  exit 2
fi

xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
}
trap cleanup EXIT

# The server writes its display number once it takes connections: reading it waits just that
# long, and ends early with nothing when the server dies.
exec {reported}< <(exec Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp 2>/dev/null)
xvfb_pid=$!
display=""
read -r -t 10 -u "$reported" display || true
if [[ ! "$display" =~ ^[0-9]+$ ]]; then
  echo "run_with_xvfb: Xvfb did not start within 10 seconds" >&2
  exit 1
fi

# The limit stays under the test's own ctest timeout, so this script, not ctest, ends a hung
# command and can still stop the server.
DISPLAY=":$display" timeout "${XVFB_RUN_SECONDS:-240}" "$@"
