#!/usr/bin/env bash
# The Debian package as a user meets it: lintian finds no error in it; installed with dpkg, its
# tool reports the version and processes a file through /usr/lib/vst/tarvic.so; removed with
# dpkg, it leaves none of its files behind. make install and uninstall with a prefix do the same.
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
version=$(cat "$build/version.txt")
deb=$build/dist/tarvic_${version}_amd64.deb
fail() {
  echo "check_package: $*" >&2
  exit 1
}

lintian --fail-on error "$deb" 2> >(grep -v "running with root privileges" >&2) ||
  fail "lintian reports errors"

mapfile -t files < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed -n 's|^\./|/|p' | grep -v '/$')
"${sudo_cmd[@]}" dpkg -i "$deb" >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
[[ $(tarvic-host --version) == "tarvic-host $version" ]] || fail "tarvic-host --version is wrong"
"$build/tools/tarvic-demo-audio" -s 1 "$scratch/in.wav" >/dev/null
/usr/bin/tarvic-host -p /usr/lib/vst/tarvic.so -i "$scratch/in.wav" -o "$scratch/out.wav" \
  --set "Gain 3=6" --plot "$scratch/plot.png" -q
[[ -s $scratch/out.wav && -s $scratch/plot.png ]] || fail "the installed tool wrote nothing"
man -w tarvic-host >/dev/null 2>&1 || [[ -f /usr/share/man/man1/tarvic-host.1.gz ]] ||
  fail "no manual page"
"${sudo_cmd[@]}" dpkg -r tarvic >/dev/null
for file in "${files[@]}"; do
  [[ ! -e $file ]] || fail "$file is left after removal"
done
status=$(dpkg-query -W -f='${Status}' tarvic 2>/dev/null || true)
[[ -z $status || $status == *not-installed* ]] || fail "the package is still known: $status"
# make install with a prefix puts the stripped files there; make uninstall takes exactly them.
prefix=$scratch/prefix
make -s -C "$(dirname "$0")/.." install BUILD="$build" PREFIX="$prefix" >/dev/null
installed=("$prefix/lib/vst/tarvic.so" "$prefix/bin/tarvic-host" "$prefix/share/man/man1/tarvic-host.1")
for file in "${installed[@]}"; do [[ -f $file ]] || fail "make install did not write $file"; done
cmp -s "$build/tarvic.so" "$prefix/lib/vst/tarvic.so" || fail "make install wrote another tarvic.so"
make -s -C "$(dirname "$0")/.." uninstall BUILD="$build" PREFIX="$prefix" >/dev/null
left=$(find "$prefix" -type f)
[[ -z $left ]] || fail "make uninstall left $left"
echo "check_package: $deb installs, runs and removes cleanly; lintian reports no error;" \
  "make install and uninstall with a prefix write and take back the same files"
