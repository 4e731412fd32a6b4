#!/usr/bin/env bash
# Installs the Debian packages that the build, the tools and the tests need.
# Safe to run again: packages already present are skipped without touching apt.
set -euo pipefail

packages=(
  cmake g++ pkg-config make
  libpng-dev libcairo2-dev libfontconfig-dev fonts-liberation
  libx11-dev libxext-dev libxtst-dev libxres-dev xvfb x11-utils
  libsndfile1-dev libcli11-dev libfftw3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  g++-i686-linux-gnu
  clang libclang-rt-14-dev clang-format
  g++-mingw-w64-x86-64 g++-mingw-w64-i686 libz-mingw-w64-dev wine64 dpkg-dev
  locales lintian zip
)

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi

# The Windows builds compile Debian's own libpng source package (scripts/fetch_libpng.sh), which
# apt-get source fetches only with a deb-src entry: one is added for the Debian archive the
# machine already uses, with the same addresses, suites and keys.
add_debian_sources() {
  local list=/etc/apt/sources.list.d/tarvic-deb-src
  if grep -rqsE '^(Types:.*deb-src|deb-src[[:space:]])' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    return 1
  fi
  if [[ -f /etc/apt/sources.list.d/debian.sources ]]; then
    sed -E 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources |
      "${sudo_cmd[@]}" tee "$list.sources" >/dev/null
  elif grep -qsE '^deb[[:space:]]' /etc/apt/sources.list; then
    sed -nE 's/^deb([[:space:]])/deb-src\1/p' /etc/apt/sources.list |
      "${sudo_cmd[@]}" tee "$list.list" >/dev/null
  else
    echo "setup: no Debian archive entry found to add deb-src for" >&2
    return 1
  fi
  echo "setup: added deb-src entries for Debian's archive ($list)" >&2
}

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

sources_added=false
if add_debian_sources; then sources_added=true; fi

# The tests load the plug-in as a host that set a German locale (decimal comma) for itself.
add_german_locale() {
  if locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then return; fi
  echo "setup: generating the de_DE.UTF-8 locale" >&2
  "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
}

if ((${#missing[@]} > 0)); then
  echo "setup: installing ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
elif $sources_added; then
  "${sudo_cmd[@]}" apt-get update -qq
fi
add_german_locale
