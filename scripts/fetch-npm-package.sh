#!/usr/bin/env bash
# Fetches one pinned npm package into a cache folder and prints the path of its checked tarball:
#   fetch-npm-package.sh PACKAGE VERSION INTEGRITY [CACHEDIR]
# `npm pack` only downloads: no install script of the package runs. A tarball whose sha512 is not the pinned one is
# refused, as its code is compiled into the editor.
set -euo pipefail

package=$1
version=$2
integrity=$3
cache=${4:-${ZYQ_GRAMMAR_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zyq-grammars}}
mkdir -p "$cache/tarballs"

integrity_of() {
  printf 'sha512-%s' "$(sha512sum "$1" | cut -d' ' -f1 | xxd -r -p | base64 -w0)"
}

file="$cache/tarballs/$(printf '%s' "$package" | tr -d '@' | tr '/' '-')-$version.tgz"
if [ ! -f "$file" ] || [ "$(integrity_of "$file")" != "$integrity" ]; then
  tmp=$(mktemp -d "$cache/tarballs/fetch.XXXXXX")
  (cd "$tmp" && npm pack --silent --ignore-scripts "$package@$version" >/dev/null)
  # Two builds on one machine share the cache: each renames its own part file into place.
  part=$(mktemp "$file.part.XXXXXX")
  mv "$tmp"/*.tgz "$part"
  rmdir "$tmp"
  got=$(integrity_of "$part")
  if [ "$got" != "$integrity" ]; then
    rm -f "$part"
    echo "fetch-npm-package: $package@$version has integrity $got, not the pinned $integrity" >&2
    exit 1
  fi
  mv "$part" "$file"
fi
printf '%s' "$file"
