#!/usr/bin/env bash
# Builds the shipped files of this commit a second time, from a fresh clone in another folder,
# and compares them byte for byte with those of the build given: the plug-in, the tool, the
# Windows DLL, the Debian package and the release archives.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
windows=$(cd "${2:-build-win64}" && pwd)
cd "$(dirname "$0")/.."
if ! git diff --quiet HEAD --; then
  echo "check_reproducible: the working tree has changes; commit them first" >&2
  exit 1
fi
other=$(mktemp -d /tmp/tarvic-again.XXXXXX)
trap 'rm -rf "$other"' EXIT
git clone -q --no-hardlinks . "$other/source"
cp -r build-windows-deps "$other/source/"
again=$other/source/elsewhere
start=$SECONDS
cmake -S "$other/source" -B "$again" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIC_BUILD_TESTS=OFF \
  -DTARVIC_BUILD_BENCH=OFF >/dev/null
cmake --build "$again" -j "$(nproc)" --target tarvic tarvic-host tarvic-demo-audio >/dev/null
cmake -S "$other/source" -B "$again-win64" \
  -DCMAKE_TOOLCHAIN_FILE="$other/source/cmake/toolchain-mingw-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVIC_BUILD_WINDOWS_TESTS=OFF >/dev/null
cmake --build "$again-win64" -j "$(nproc)" --target tarvic >/dev/null
bash "$other/source/scripts/package_deb.sh" "$again" >/dev/null
bash "$other/source/scripts/package_dist.sh" "$again" "$again-win64" >/dev/null

version=$(cat "$build/version.txt")
different=0
compare() {
  if cmp -s "$1" "$2"; then
    echo "same bytes: ${1##*/}"
  else
    echo "check_reproducible: $1 and $2 differ" >&2
    different=1
  fi
}
compare "$build/tarvic.so" "$again/tarvic.so"
compare "$build/tools/tarvic-host" "$again/tools/tarvic-host"
compare "$windows/tarvic.dll" "$again-win64/tarvic.dll"
for file in "tarvic_${version}_amd64.deb" "tarvic-$version-linux-x86_64.tar.gz" \
  "tarvic-$version-windows-x64.zip" SHA256SUMS; do
  compare "$build/dist/$file" "$again/dist/$file"
done
echo "check_reproducible: the second build took $((SECONDS - start)) s"
exit $different
