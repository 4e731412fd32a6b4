#!/usr/bin/env bash
# Fails when a shipped file has grown past its aim: check_size.sh FILE MEGABYTES.
set -euo pipefail
file=$1
aim=$(awk -v megabytes="$2" 'BEGIN { printf "%d", megabytes * 1024 * 1024 }')
size=$(stat -c %s "$file")
if (( size > aim )); then
  echo "check_size: $file has $size bytes, past its aim of $2 MB" >&2
  exit 1
fi
echo "check_size: $file has $size bytes (aim: at most $2 MB)"
