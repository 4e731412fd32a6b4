#!/usr/bin/env bash
# Installs the Debian packages that the build, the tools and the tests need.
# Safe to run again: packages already present are skipped without touching apt.
set -euo pipefail

packages=(
  cmake g++ pkg-config make
  libpng-dev libcairo2-dev libfontconfig-dev fonts-liberation
  libx11-dev libxext-dev libxtst-dev libxres-dev xvfb x11-utils
  libsndfile1-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  g++-i686-linux-gnu
  clang libclang-rt-14-dev clang-format
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then sudo_cmd=(sudo); fi
echo "setup: installing ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
