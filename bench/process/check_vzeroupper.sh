#!/bin/sh
# Checks, in the built library's disassembly, that the AVX kernels clear the upper register
# halves (vzeroupper) at every exit: every return of a kernel entry point, and every call or
# jump out of AVX code, must come after a vzeroupper with no ymm or zmm instruction since.
# Calls between the kernel's own functions count as leaving the halves dirty.
#
#     bench/process/check_vzeroupper.sh build/tarvic.so
set -eu
library=${1:-build/tarvic.so}
objdump -d --no-show-raw-insn -C "$library" | awk '
function problem(what) { printf "%s: %s\n", name, what; bad = 1 }
function internal(target) { return target ~ /SkewedCascade<.*Avx2Lanes>/ }
/^[0-9a-f]+ <.*>:$/ {
    name = $0; sub(/^[0-9a-f]+ </, "", name); sub(/>:$/, "", name)
    entry = name ~ /^cascadeAvx/; avx = entry || internal(name); dirty = 0
    next
}
!avx { if ($0 ~ /call/ && internal($0)) problem("reaches AVX code without an AVX entry point"); next }
/vzeroupper/ { dirty = 0; cleared++; next }
/%[yz]mm/ { dirty = 1 }
/\tcall/ {
    if (dirty && !internal($0)) problem("calls out with dirty upper halves: " $0)
    dirty = internal($0)
    next
}
/\tjmp/ && index($0, "<" name "+") == 0 && index($0, "<" name ">") == 0 {
    if (dirty) problem("jumps out with dirty upper halves: " $0)
}
/\tret/ {
    if (entry) { exits++; if (dirty) problem("returns with dirty upper halves") }
}
END {
    if (exits == 0) { print "no AVX kernel entry points found"; exit 1 }
    printf "%d exits of the AVX kernel entry points checked, %d vzeroupper seen\n", exits, cleared
    exit bad
}'
