#!/usr/bin/env bash
# Unpacks Debian's own libpng1.6 source package into a folder (default build-windows-deps), for
# the Windows builds to compile. Needs the deb-src entries that scripts/setup.sh adds. The
# newest version the indexes list is tried first; when a mirror does not (yet) serve its files,
# the next older one is taken.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-windows-deps}
mkdir -p "$dir"
if compgen -G "$dir/libpng1.6-*/png.h" >/dev/null; then exit 0; fi
cd "$dir"
mapfile -t versions < <(apt-cache showsrc libpng1.6 2>/dev/null | sed -n 's/^Version: //p' |
  sort -u -r -V)
if ((${#versions[@]} == 0)); then
  echo "fetch_libpng: no libpng1.6 source package is listed; run scripts/setup.sh" >&2
  exit 1
fi
for version in "${versions[@]}"; do
  echo "fetch_libpng: apt-get source libpng1.6=$version" >&2
  if apt-get source -qq "libpng1.6=$version" >/dev/null 2>&1; then exit 0; fi
  rm -rf libpng1.6[-_]*
done
echo "fetch_libpng: no version of the libpng1.6 source package could be fetched" >&2
exit 1
