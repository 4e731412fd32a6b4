#!/bin/sh
# Writes a C++ source that lets a program or library load some shared libraries only when it
# first calls one of their functions, instead of when it is loaded itself.
#
#   lazy_libraries.sh OUTPUT.cpp ARCHIVE... -- SHARED_LIBRARY...
#
# For every function that the archives call and one of the shared libraries defines, the
# source defines a hidden function of the same name: a jump through a slot that holds the real
# function once its library is loaded (lazy_loading.cpp). Linked with --as-needed, the program
# then no longer needs those libraries at load time. A data symbol cannot be reached this way:
# one makes the script fail, naming it.
set -eu
export LC_ALL=C

output=$1
shift
archives=""
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do
    archives="$archives $1"
    shift
done
[ "$#" -gt 0 ] && shift

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shellcheck disable=SC2086
nm -u --format=just-symbols $archives 2>/dev/null | grep -v -e ':$' -e '^$' | sort -u >"$work/wanted"

: >"$work/found"
: >"$work/sonames"
library=0
for shared in "$@"; do
    # name type: functions are T, W or i (indirect); the rest is data.
    nm -D --defined-only --format=posix "$shared" | awk '{ sub(/@.*/, "", $1); print $1, $2 }' |
        sort -u -k1,1 | join - "$work/wanted" |
        awk -v library="$library" '{ print $1, $2, library }' >"$work/of-this"
    # A library none of whose functions are called is left as it was.
    [ -s "$work/of-this" ] || continue
    cat "$work/of-this" >>"$work/found"
    soname=$(readelf -d "$shared" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
    [ -n "$soname" ] || soname=$(basename "$shared")
    echo "$soname" >>"$work/sonames"
    library=$((library + 1))
done

# A symbol defined by two of the libraries goes to the first.
sort -s -u -k1,1 "$work/found" >"$work/chosen"
data=$(awk '$2 !~ /^[TWi]$/ { print $1 }' "$work/chosen")
if [ -n "$data" ]; then
    echo "lazy_libraries.sh: data symbols cannot be loaded lazily: $data" >&2
    exit 1
fi

{
    echo "// Written by cmake/lazy_libraries.sh when building; not to be edited."
    echo "#include \"platform/lazy/lazy_loading.h\""
    echo
    echo "namespace {"
    echo "const char* const kLibraries[] = {"
    sed 's/.*/    "&",/' "$work/sonames"
    echo "};"
    echo "const char* const kNames[] = {"
    awk '{ printf "    \"%s\",\n", $1 }' "$work/chosen"
    echo "};"
    echo "const unsigned char kLibraryOf[] = {"
    awk '{ printf "    %s,\n", $3 }' "$work/chosen"
    echo "};"
    echo "} // namespace"
    echo
    echo "extern \"C\" {"
    echo "void* tarvic_lazy_slots[sizeof kNames / sizeof kNames[0]];"
    echo "}"
    echo "const LazyTable lazyTable = {kLibraries, sizeof kLibraries / sizeof kLibraries[0],"
    echo "                             kNames, kLibraryOf, tarvic_lazy_slots,"
    echo "                             sizeof kNames / sizeof kNames[0]};"
    echo
    echo "// Each function jumps to its slot once that is set, else to the loader with its index."
    echo "asm(R\"("
    echo "    .text"
    awk '{
        printf "    .globl %s\n    .hidden %s\n    .type %s, @function\n", $1, $1, $1
        printf "%s:\n    movq tarvic_lazy_slots+%d(%%rip), %%r11\n", $1, 8 * (NR - 1)
        printf "    testq %%r11, %%r11\n    jz 1f\n    jmp *%%r11\n"
        printf "1:  movl $%d, %%r11d\n    jmp tarvic_lazy_load_and_call\n", NR - 1
        printf "    .size %s, .-%s\n", $1, $1
    }' "$work/chosen"
    echo ")\");"
} >"$output.new"
mv "$output.new" "$output"
