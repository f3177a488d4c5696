#!/usr/bin/env bash
# Builds the tree-sitter grammar libraries of the pinned list into a folder:
#   build-grammars.sh LIST OUTDIR [CACHEDIR]
# Each package is fetched by fetch-npm-package.sh into the cache folder, outside the source tree, and refused unless
# its sha512 is the pinned one: its code is compiled into a library the editor loads. Outputs newer than the list
# and these scripts are left alone.
#
# The built libraries are kept in the cache folder too (lib/), under a key of everything that makes them: the
# pinned sha512, the entry file, the compilers' versions and targets, the flags and this script. A fresh clone
# then copies them instead of compiling again, as ccache answers for objects; an empty ccache does not make a
# cold grammar build. A cache folder that cannot be made or written to, or a kept library whose checksum is wrong,
# only means compiling.
#
# CC, CXX and CFLAGS are the compilers and the extra flags of the grammars.
set -euo pipefail

list=$1
out=$2
cache=${3:-${ZYQ_GRAMMAR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zyq-grammars}}
here=$(cd "$(dirname "$0")" && pwd)
entry_dir=$(cd "$(dirname "$list")" && pwd)
cc=${CC:-cc}
cxx=${CXX:-c++}
flags="-O2 -DNDEBUG -fPIC ${CFLAGS:-}"
if command -v ccache >/dev/null 2>&1; then
  cc="ccache $cc"
  cxx="ccache $cxx"
fi
jobs=${ZYQ_GRAMMAR_JOBS:-$(nproc)}

mkdir -p "$out"
# Without a usable cache folder the build goes on in a scratch one of its own, removed at the end.
scratch=
if ! mkdir -p "$cache/tarballs" "$cache/src" "$cache/lib" 2>/dev/null || ! probe=$(mktemp "$cache/lib/probe.XXXXXX" 2>/dev/null); then
  echo "build-grammars: cache folder $cache is not writable; building without it" >&2
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  cache=$scratch
  mkdir -p "$cache/tarballs" "$cache/src" "$cache/lib"
else
  rm -f "$probe"
fi

# What every library's key shares: the compilers as they describe themselves, the flags and the recipe.
toolchain=$(
  {
    ${CC:-cc} --version
    ${CC:-cc} -dumpmachine
    ${CXX:-c++} --version
    ${CXX:-c++} -dumpmachine
    printf 'flags %s\n' "$flags"
    cat "$here/build-grammars.sh" "$here/fetch-npm-package.sh" "$entry_dir/safe-ctype.h"
  } 2>&1 | sha512sum | cut -d' ' -f1
)


build_one() { # package version folder language integrity
  local package=$1 version=$2 folder=$3 language=$4 integrity=$5
  local lib="$out/libtree-sitter-$language.so"
  if [ -f "$lib" ] && [ "$lib" -nt "$list" ] && [ "$lib" -nt "$here/build-grammars.sh" ] &&
    [ "$lib" -nt "$here/fetch-npm-package.sh" ] && [ "$lib" -nt "$entry_dir/safe-ctype.h" ]; then
    return 0
  fi
  local entry="$entry_dir/$language-entry.c" key
  key=$({
    printf '%s\n' "$toolchain" "$package" "$version" "$folder" "$language" "$integrity"
    if [ -f "$entry" ]; then cat "$entry"; fi
  } | sha512sum | cut -d' ' -f1)
  local kept="$cache/lib/$language-$version-${key:0:40}"
  if [ -f "$kept/lib.so" ] && [ -f "$kept/lib.so.sha512" ] &&
    cp "$kept/lib.so" "$lib.part" 2>/dev/null &&
    [ "$(sha512sum <"$lib.part" | cut -d' ' -f1)" = "$(cat "$kept/lib.so.sha512" 2>/dev/null)" ]; then
    mv "$lib.part" "$lib"
    return 0
  fi
  rm -f "$lib.part"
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
  [ -f "$entry" ] && sources+=("$entry")
  # One object per source, so that ccache (which caches compiles, not links) can answer each of them; compiled
  # from the source folder by relative names, so that the private folder's name does not enter the cache key.
  local objects=()
  for source in "${sources[@]}"; do
    local object="$src/$(basename "$source").o" compiler=$cc extra=(-include "$entry_dir/safe-ctype.h")
    [ "${source##*.}" = cc ] && compiler=$cxx && extra=()
    # Without NDEBUG a grammar's assertion on odd input (Matlab's scanner has one) would abort the editor.
    # shellcheck disable=SC2086 # the flags are words
    (cd "$dir" && $compiler $flags -I. "${extra[@]}" -c -o "$object" "$source")
    objects+=("$object")
  done
  $linker -shared -o "$lib.part" "${objects[@]}"
  mv "$lib.part" "$lib"
  rm -rf "$src"
  keep "$lib" "$kept" || echo "build-grammars: could not keep $language in $cache/lib" >&2
}

keep() { # library folder: a copy in the cache, whole or not at all (two builds may keep the same one at once)
  local lib=$1 kept=$2 tmp
  tmp=$(mktemp -d "$kept.XXXXXX" 2>/dev/null) || return 1
  if cp "$lib" "$tmp/lib.so" && sha512sum <"$lib" | cut -d' ' -f1 >"$tmp/lib.so.sha512"; then
    rm -rf "$kept"
    mv -T "$tmp" "$kept" 2>/dev/null && return 0
  fi
  rm -rf "$tmp"
  return 1
}

export -f build_one keep
export list out cache here entry_dir cc cxx flags toolchain

grep -v '^[[:space:]]*\(#\|$\)' "$list" | xargs -P "$jobs" -L 1 bash -c 'set -euo pipefail; build_one "$@"' _
