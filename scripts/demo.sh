#!/usr/bin/env bash
# The main job: loads the installed plug-in the way a host does and shows what a host sees.
set -euo pipefail
build=${1:-build}
plugin=${2:-$HOME/.vst/tarvic.so}
"$build/tools/tarvic-host" --plugin "$plugin" --list
