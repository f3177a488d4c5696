#!/bin/sh
# Runs the compile of a precompiled header (through ccache), then writes the header's hash beside it, which ccache
# reads instead of the header at every unit that uses it (pch_external_checksum): hashing the 200 MB header itself
# took a CPU-second a unit. Written in the same build step as the header, so no unit sees a header and a stale hash.
set -e
"$@"
out=
prev=
for arg in "$@"; do
    [ "$prev" = "-o" ] && out=$arg
    prev=$arg
done
case $out in
*.gch | *.pch)
    b2sum <"$out" >"$out.sum.part"
    mv "$out.sum.part" "$out.sum"
    ;;
esac
