#!/bin/sh
# Runs the compile of a precompiled header, then writes the header's hash beside it, which ccache reads instead of
# the header at every unit that uses it (pch_external_checksum): hashing the 200 MB header itself took a CPU-second
# a unit. Written in the same build step as the header, so no unit sees a header and a stale hash.
#
# The hash is of what the header is made from, not of its bytes: the command (without the paths of the source and
# build folders) and the text of every file the compiler read for it. A header names the folders it was made in, so
# its bytes differ from clone to clone, and a unit of a fresh clone would miss what another clone compiled. Not
# through ccache either: a header another clone made names that clone's sources, which clang then reads (or cannot
# find).
#
# Usage: zyq-pch-launcher.sh SOURCE_DIR COMPILER ARGUMENTS...
set -e
source_dir=$1
shift
"$@"
out=
deps=
prev=
for arg in "$@"; do
    [ "$prev" = "-o" ] && out=$arg
    [ "$prev" = "-MF" ] && deps=$arg
    prev=$arg
done
case $out in
*.gch | *.pch) ;;
*) exit 0 ;;
esac
{
    for arg in "$@"; do
        printf '%s\n' "$arg"
    done | sed -e "s|$PWD|<build>|g" -e "s|$source_dir|<source>|g"
    # The dependency file: "target: file file \" lines; the target, the header itself, left out.
    if [ -n "$deps" ]; then
        sed -e '1s/^[^:]*://' -e 's/\\$//' "$deps" | tr ' ' '\n' | grep -v -e '^$' | while read -r file; do
            b2sum <"$file"
        done
    else
        b2sum <"$out"
    fi
} | b2sum >"$out.sum.part"
mv "$out.sum.part" "$out.sum"
