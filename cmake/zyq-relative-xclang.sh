#!/bin/sh
# Runs a compile with the build folder's paths that follow -Xclang made relative to it. ccache makes a compile's own
# path arguments relative to the tree, so that a fresh clone finds what another clone compiled, but it cannot tell a
# path among the words passed through to clang: CMake includes the precompiled header's source there, and its
# absolute path made every unit that uses the header miss in any other clone.
prev=
for arg do
    shift
    if [ "$prev" = -Xclang ]; then
        case $arg in
        "$PWD"/*) arg=${arg#"$PWD"/} ;;
        esac
    fi
    set -- "$@" "$arg"
    prev=$arg
done
exec "$@"
