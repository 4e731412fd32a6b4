#!/usr/bin/env bash
# Fails when the includes under a folder (default tools/) go round in a circle. A header and
# its source are one node, as a reader sees them: a.cpp including b.h while b.cpp includes a.h
# is a circle too.
set -euo pipefail
cd "$(dirname "$0")/../.."
folder=${1:-tools}
edges=$(mktemp)
trap 'rm -f "$edges"' EXIT
while IFS= read -r file; do
  from=${file%.*}
  sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file" | while IFS= read -r included; do
    to=${included%.*}
    [[ $to == "$from" || $to != "$folder"/* ]] || echo "$from $to"
  done
done < <(find "$folder" -name '*.cpp' -o -name '*.h' | LC_ALL=C sort) > "$edges"
if ! tsort "$edges" >/dev/null 2>"$edges.loop"; then
  echo "include_circles: the includes under $folder/ go round:" >&2
  grep -v 'input contains a loop' "$edges.loop" | sed 's/^tsort: /  /' >&2
  rm -f "$edges.loop"
  exit 1
fi
rm -f "$edges.loop"
echo "include_circles: no circle under $folder/ ($(wc -l < "$edges") includes)"
