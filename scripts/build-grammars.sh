#!/usr/bin/env bash
# Builds the tree-sitter grammar libraries of the pinned list into a folder:
#   build-grammars.sh LIST OUTDIR [CACHEDIR]
# Each package is fetched with `npm pack` (which only downloads: no install script of the package runs) into the
# cache folder, outside the source tree, and refused unless its sha512 is the pinned one: its code is compiled into
# a library the editor loads. Outputs newer than the list and this script are left alone.
set -euo pipefail

list=$1
out=$2
cache=${3:-${ZYQ_GRAMMAR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zyq-grammars}}
here=$(cd "$(dirname "$0")" && pwd)
entry_dir=$(cd "$(dirname "$list")" && pwd)
cc=${CC:-cc}
if command -v ccache >/dev/null 2>&1; then cc="ccache $cc"; fi
jobs=${ZYQ_GRAMMAR_JOBS:-$(nproc)}

mkdir -p "$out" "$cache/tarballs" "$cache/src"

integrity_of() {
  printf 'sha512-%s' "$(sha512sum "$1" | cut -d' ' -f1 | xxd -r -p | base64 -w0)"
}

fetch() { # package version integrity -> path of the checked tarball
  local package=$1 version=$2 integrity=$3
  local file="$cache/tarballs/$(printf '%s' "$package" | tr -d '@' | tr '/' '-')-$version.tgz"
  if [ ! -f "$file" ] || [ "$(integrity_of "$file")" != "$integrity" ]; then
    local tmp
    tmp=$(mktemp -d "$cache/tarballs/fetch.XXXXXX")
    (cd "$tmp" && npm pack --silent --ignore-scripts "$package@$version" >/dev/null)
    mv "$tmp"/*.tgz "$file.part"
    rmdir "$tmp"
    local got
    got=$(integrity_of "$file.part")
    if [ "$got" != "$integrity" ]; then
      rm -f "$file.part"
      echo "build-grammars: $package@$version has integrity $got, not the pinned $integrity" >&2
      return 1
    fi
    mv "$file.part" "$file"
  fi
  printf '%s' "$file"
}

build_one() { # package version folder language integrity
  local package=$1 version=$2 folder=$3 language=$4 integrity=$5
  local lib="$out/libtree-sitter-$language.so"
  if [ -f "$lib" ] && [ "$lib" -nt "$list" ] && [ "$lib" -nt "$here/build-grammars.sh" ]; then
    return 0
  fi
  # The cache is shared by every build of the user's: a second build (another tree's) waits for this one's
  # download and unpacking of the package instead of unpacking over it.
  local lock
  exec {lock}>"$cache/src/$language-$version.lock"
  flock "$lock"
  local tarball
  tarball=$(fetch "$package" "$version" "$integrity")
  local src="$cache/src/$language-$version"
  rm -rf "$src"
  mkdir -p "$src"
  tar -xzf "$tarball" -C "$src"
  local dir="$src/package/$folder/src"
  local abi
  abi=$(sed -n 's/^#define LANGUAGE_VERSION \([0-9]*\).*/\1/p' "$dir/parser.c")
  if [ -z "$abi" ] || [ "$abi" -gt 14 ] || [ "$abi" -lt 13 ]; then
    echo "build-grammars: $package@$version is grammar ABI '${abi}', the runtime loads 13 and 14" >&2
    return 1
  fi
  local sources=("$dir/parser.c")
  [ -f "$dir/scanner.c" ] && sources+=("$dir/scanner.c")
  [ "$language" = zyq ] && sources+=("$entry_dir/zyq-entry.c")
  # One object per source, so that ccache (which caches compiles, not links) can answer each of them.
  local objects=()
  for source in "${sources[@]}"; do
    local object="$src/$(basename "$source" .c).o"
    $cc -O2 -fPIC -I"$dir" -c -o "$object" "$source"
    objects+=("$object")
  done
  ${CC:-cc} -shared -o "$lib.part" "${objects[@]}"
  mv "$lib.part" "$lib"
}

export -f integrity_of fetch build_one
export list out cache here entry_dir cc

grep -v '^[[:space:]]*\(#\|$\)' "$list" | xargs -P "$jobs" -L 1 bash -c 'build_one "$@"' _
