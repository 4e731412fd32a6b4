#!/usr/bin/env bash
# Builds the release archives into <build>/dist: tarvic-<version>-linux-x86_64.tar.gz (the
# plug-in, the tool, its manual page, the README, the copyright and three lines on installing)
# and tarvic-<version>-windows-x64.zip (the DLL and the README), with SHA256SUMS over every
# package there. The same commit gives the same bytes: sorted members, root's ownership, set
# modes and the commit's time.
set -euo pipefail
build=${1:-build}
windows=${2:-build-win64}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/packaging/common.sh"
version=$(shipped_version "$build")
epoch=$(source_date_epoch)
mkdir -p "$build/dist"
dist=$(cd "$build/dist" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

linux=tarvic-$version-linux-x86_64
mkdir -p "$work/$linux"
install -m 0755 "$build/tarvic.so" "$build/tools/tarvic-host" "$work/$linux/"
manual_page "$version" "$epoch" > "$work/$linux/tarvic-host.1"
install -m 0644 "$here/../README.md" "$work/$linux/README.md"
install -m 0644 "$here/packaging/copyright" "$work/$linux/COPYRIGHT"
install -m 0644 "$here/packaging/INSTALL" "$work/$linux/INSTALL"
chmod 0644 "$work/$linux/tarvic-host.1"
find "$work/$linux" -exec touch -h -d "@$epoch" {} +
tar -C "$work" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$epoch" \
  --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime -cf - "$linux" |
  gzip -9n > "$dist/$linux.tar.gz"

win=tarvic-$version-windows-x64
mkdir -p "$work/$win"
install -m 0644 "$windows/tarvic.dll" "$here/../README.md" "$work/$win/"
find "$work/$win" -exec touch -h -d "@$epoch" {} +
rm -f "$dist/$win.zip"
# zip stores local times: in UTC they are the same everywhere; -X leaves out owners and extra
# time fields, and the members are named in sorted order.
(cd "$work" && TZ=UTC zip -X -q -9 "$dist/$win.zip" "$win/README.md" "$win/tarvic.dll")

(cd "$dist" && LC_ALL=C ls -1 -- *"$version"* | LC_ALL=C sort | xargs sha256sum > SHA256SUMS)
echo "$dist/$linux.tar.gz"
echo "$dist/$win.zip"
echo "$dist/SHA256SUMS"
