#!/usr/bin/env bash
# Unpacks Debian's own libpng1.6 source package into a folder (default build-windows-deps), for
# the Windows builds to compile. Needs the deb-src entry that scripts/setup.sh adds.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows-deps}
mkdir -p "$dir"
if compgen -G "$dir/libpng1.6-*/png.h" >/dev/null; then exit 0; fi
cd "$dir"
echo "fetch_libpng: apt-get source libpng1.6" >&2
apt-get source -qq libpng1.6 >/dev/null
