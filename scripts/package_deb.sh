#!/usr/bin/env bash
# Builds build/dist/tarvic_<version>_amd64.deb from a build folder: the stripped plug-in in
# /usr/lib/vst, the tool in /usr/bin with its manual page, the copyright file and the changelog.
# The same commit gives the same bytes: every time stamp is the commit's, owners are root,
# modes are set, and compressed files carry no name or time.
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/packaging/common.sh"
version=$(shipped_version "$build")
epoch=$(source_date_epoch)
export SOURCE_DATE_EPOCH=$epoch

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
root=$work/root
install -d -m 0755 "$root/DEBIAN" "$root/usr/lib/vst" "$root/usr/bin" \
  "$root/usr/share/man/man1" "$root/usr/share/doc/tarvic"
install -m 0644 "$build/tarvic.so" "$root/usr/lib/vst/tarvic.so"
install -m 0755 "$build/tools/tarvic-host" "$root/usr/bin/tarvic-host"
manual_page "$version" "$epoch" | gzip -9n > "$root/usr/share/man/man1/tarvic-host.1.gz"
install -m 0644 "$here/packaging/copyright" "$root/usr/share/doc/tarvic/copyright"
sed -e "s/@VERSION@/$version/g" -e "s/@DATE@/$(date -u -R -d "@$epoch")/" \
  "$here/packaging/changelog.in" | gzip -9n > "$root/usr/share/doc/tarvic/changelog.gz"
chmod 0644 "$root/usr/share/man/man1/tarvic-host.1.gz" "$root/usr/share/doc/tarvic/changelog.gz"

# The dependencies are those of the binaries, as Debian's own packages compute them; the
# tool wants a debian/control where it runs. The libraries the binaries load when first used
# (the editor's and the pictures', listed in the build's lazy tables) are not among their
# DT_NEEDED entries: a probe library that needs them stands in for them.
mkdir -p "$work/debian"
printf 'Source: tarvic\n\nPackage: tarvic\nArchitecture: any\n' > "$work/debian/control"
lazy=$(grep -ho '"lib[^"]*\.so\.[0-9]*"' "$build"/tarvic_lazy_table.cpp \
  "$build"/tools/host/tarvic-host_lazy_table.cpp | tr -d '"' | LC_ALL=C sort -u)
echo 'void tarvic_probe(void) {}' > "$work/probe.c"
cc -shared -o "$work/probe.so" "$work/probe.c" -Wl,--no-as-needed $(printf -- '-l:%s ' $lazy)
depends=$(cd "$work" && dpkg-shlibdeps -O -e root/usr/lib/vst/tarvic.so \
  -e root/usr/bin/tarvic-host -e probe.so 2>/dev/null | sed -n 's/^shlibs:Depends=//p')
size=$(du -k -s --apparent-size "$root/usr" | cut -f1)
sed -e "s/@VERSION@/$version/" -e "s/@INSTALLED_SIZE@/$size/" -e "s/@DEPENDS@/$depends/" \
  "$here/packaging/control" > "$root/DEBIAN/control"
(cd "$root" && find usr -type f | LC_ALL=C sort | xargs md5sum > DEBIAN/md5sums)
chmod 0644 "$root/DEBIAN/control" "$root/DEBIAN/md5sums"
find "$root" -exec touch -h -d "@$epoch" {} +

mkdir -p "$build/dist"
deb="$build/dist/tarvic_${version}_amd64.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$deb" >/dev/null
echo "$deb"
