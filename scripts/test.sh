#!/usr/bin/env bash
# Runs every test of a build folder. Tests that need a display start their own Xvfb.
set -euo pipefail
build=${1:-build}
bash "$(dirname "$0")/check_format.sh"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 600
