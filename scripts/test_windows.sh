#!/usr/bin/env bash
# Runs the Windows test programs of a build folder (default build-win64) under wine64, in a
# private wine prefix inside the build folder and on an Xvfb display started and stopped here.
# The first run creates the prefix, which takes wine some seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-win64}")
wine=/usr/lib/wine/wine64
[[ -x $wine ]] || wine=$(command -v wine64)

export WINEPREFIX="$build/wineprefix"
export WINEDEBUG=-all
export WINEARCH=win64
# No Mono or Gecko installers: nothing here needs .NET or a browser engine.
export WINEDLLOVERRIDES="mscoree=;mshtml="

xvfb_pid=""
cleanup() {
  "${wine%/*}/wineserver" -k 2>/dev/null || wineserver -k 2>/dev/null || true
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# A display number of its own: Xvfb picks a free one and writes it to the descriptor.
display_file=$(mktemp)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [[ -s $display_file ]] && break; sleep 0.1; done
display=$(head -n1 "$display_file")
rm -f "$display_file"
if [[ -z $display ]]; then
  echo "test_windows: Xvfb did not start" >&2
  exit 1
fi
export DISPLAY=":$display"

if [[ ! -f $WINEPREFIX/system.reg ]]; then
  echo "test_windows: creating the wine prefix $WINEPREFIX" >&2
  "$wine" wineboot --init >/dev/null 2>&1
  # "Arial" is Liberation Sans, the same metric-compatible face the Linux builds draw with.
  "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' /f >/dev/null 2>&1
fi
# No window manager runs on this display: wine need not wait, a second or two for every
# top-level window it destroys, for one to withdraw it.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

passed=0
failed=0
status=0
# The tests load the DLL as it is shipped: stripped, and within its aim.
bash scripts/check_size.sh "$build/tarvic.dll" 2 || status=1
for program in "$build"/tests/windows/*.exe; do
  name=$(basename "$program" .exe)
  echo "== $name"
  log="$build/tests/windows/$name.log"
  # A program that hangs (a tracking loop waiting for a release that never comes) is stopped.
  # One that printed nothing at all never reached its tests (wine did not start it): it is
  # started once more, and says so.
  for attempt in 1 2; do
    if (cd "$build" && timeout -k 10 300 "$wine" "$program" --gtest_brief=1) >"$log" 2>&1; then
      program_status=0
    else
      program_status=1
    fi
    [[ -s $log || $attempt == 2 ]] && break
    echo "$name: wine printed nothing; starting it again"
  done
  ((program_status == 0)) || status=1
  grep -vE '^\s*$' "$log" | tail -n 25 || true
  p=$(sed -nE 's/^\[  PASSED  \] ([0-9]+) tests?\..*/\1/p' "$log" | tail -n1)
  f=$(grep -cE '^\[  FAILED  \] [A-Za-z0-9_/]+\.[A-Za-z0-9_/]+( |$)' "$log" || true)
  ((f > 0)) || f=
  if [[ -z $p && -z $f ]]; then f=1; status=1; echo "$name: no test result (crashed?)"; fi
  passed=$((passed + ${p:-0}))
  failed=$((failed + ${f:-0}))
done
echo "windows: $passed passed, $failed failed"
exit $status
