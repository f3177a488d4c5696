#!/usr/bin/env bash
# Builds the tree-sitter grammar libraries of the pinned list into a folder:
#   build-grammars.sh LIST OUTDIR [CACHEDIR]
# Each package is fetched by fetch-npm-package.sh into the cache folder, outside the source tree, and refused unless
# its sha512 is the pinned one. Outputs newer than the list and these scripts are left alone.
set -euo pipefail

list=$1
out=$2
cache=${3:-${ZYQ_GRAMMAR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zyq-grammars}}
here=$(cd "$(dirname "$0")" && pwd)
entry_dir=$(cd "$(dirname "$list")" && pwd)
cc=${CC:-cc}
cxx=${CXX:-c++}
if command -v ccache >/dev/null 2>&1; then
  cc="ccache $cc"
  cxx="ccache $cxx"
fi
jobs=${ZYQ_GRAMMAR_JOBS:-$(nproc)}

mkdir -p "$out" "$cache/src"

build_one() { # package version folder language integrity
  local package=$1 version=$2 folder=$3 language=$4 integrity=$5
  local lib="$out/libtree-sitter-$language.so"
  if [ -f "$lib" ] && [ "$lib" -nt "$list" ] && [ "$lib" -nt "$here/build-grammars.sh" ] &&
    [ "$lib" -nt "$here/fetch-npm-package.sh" ] && [ "$lib" -nt "$entry_dir/safe-ctype.h" ]; then
    return 0
  fi
  local tarball
  tarball=$(bash "$here/fetch-npm-package.sh" "$package" "$version" "$integrity" "$cache")
  # A folder of this build's own: two trees built at once on one machine share the cache.
  local src
  src=$(mktemp -d "$cache/src/$language-$version.XXXXXX")
  tar -xzf "$tarball" -C "$src"
  local dir="$src/package/$folder/src"
  local abi
  abi=$(sed -n 's/^#define LANGUAGE_VERSION \([0-9]*\).*/\1/p' "$dir/parser.c")
  if [ -z "$abi" ] || [ "$abi" -gt 15 ] || [ "$abi" -lt 13 ]; then
    echo "build-grammars: $package@$version is grammar ABI '${abi}', the runtime loads 13 to 15" >&2
    return 1
  fi
  local sources=(parser.c)
  [ -f "$dir/scanner.c" ] && sources+=(scanner.c)
  # Older grammars wrote their external scanner in C++; the library then links the C++ runtime.
  local linker=${CC:-cc}
  if [ -f "$dir/scanner.cc" ]; then
    sources+=(scanner.cc)
    linker=${CXX:-c++}
  fi
  # A language whose library is another's under its own entry point (the template language is C's).
  [ -f "$entry_dir/$language-entry.c" ] && sources+=("$entry_dir/$language-entry.c")
  # One object per source, so that ccache (which caches compiles, not links) can answer each of them; compiled
  # from the source folder by relative names, so that the private folder's name does not enter the cache key.
  local objects=()
  for source in "${sources[@]}"; do
    local object="$src/$(basename "$source").o" compiler=$cc extra=(-include "$entry_dir/safe-ctype.h")
    [ "${source##*.}" = cc ] && compiler=$cxx && extra=()
    # Without NDEBUG a grammar's assertion on odd input (Matlab's scanner has one) would abort the editor.
    (cd "$dir" && $compiler -O2 -DNDEBUG -fPIC -I. "${extra[@]}" -c -o "$object" "$source")
    objects+=("$object")
  done
  $linker -shared -o "$lib.part" "${objects[@]}"
  mv "$lib.part" "$lib"
  rm -rf "$src"
}

export -f build_one
export list out cache here entry_dir cc cxx

grep -v '^[[:space:]]*\(#\|$\)' "$list" | xargs -P "$jobs" -L 1 bash -c 'build_one "$@"' _
