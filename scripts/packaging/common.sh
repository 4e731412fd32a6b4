# What the packaging scripts share: the version of a build and the time stamp of its commit.

# The version the build wrote (from the project's one version and the commit).
shipped_version() {
  cat "$1/version.txt"
}

# The commit's time, so that packages of one commit are the same whenever they are made.
source_date_epoch() {
  git -C "$(dirname "${BASH_SOURCE[0]}")" log -1 --format=%ct 2>/dev/null || echo 0
}

# The manual page with its version and date filled in.
manual_page() {
  local version=$1 epoch=$2
  sed -e "1s/.*/.TH TARVIC-HOST 1 \"$(date -u -d "@$epoch" +%Y-%m-%d)\" \"Tarvic $version\" \"User Commands\"/" \
    "$(dirname "${BASH_SOURCE[0]}")/../../tools/host/tarvic-host.1"
}
