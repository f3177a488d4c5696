#!/usr/bin/env bash
# Checks that every C++ file of the sources, tests, benchmarks, fuzz targets and tools is formatted as .clang-format
# says, with the clang-format that scripts/install-deps.sh installs (another version formats some constructs
# differently). Prints what differs and exits 1 when any file does; with --fix, formats those files in place.
#
#   scripts/format-check.sh          # check
#   scripts/format-check.sh --fix    # format
#
# CLANG_FORMAT names another binary of the same version.
#
# A file found formatted once is not checked again while its bytes stay the same: the hashes of such files are kept
# in a cache folder outside the tree (ZYQ_FORMAT_CACHE, else ~/.cache/zyq-format), in a list of their own for each
# clang-format version and .clang-format, so that a fresh clone checks only what changed. A cache folder that cannot
# be made or written to checks every file.
set -euo pipefail

cd "$(dirname "$0")/.."
CLANG_FORMAT=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$CLANG_FORMAT" >/dev/null 2>&1; then
  echo "$CLANG_FORMAT not found: run scripts/install-deps.sh" >&2
  exit 2
fi

FOLDERS=(Src tests bench fuzz tools)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -d '' files < <(git ls-files -z -- "${FOLDERS[@]}" | grep -zE '\.(cpp|h|hpp|cc)$' || true)
else
  mapfile -d '' files < <(find "${FOLDERS[@]}" -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' -o -name '*.cc' \) -print0)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "no files to check" >&2
  exit 2
fi

if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$CLANG_FORMAT" -i --style=file
  exit 0
fi

cache=${ZYQ_FORMAT_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/zyq-format}
key=$({
  "$CLANG_FORMAT" --version
  cat .clang-format 2>/dev/null || true
} | sha256sum | cut -c1-32)
list=$cache/$key
# "hash  path" lines; the path too, since clang-format reads a file's name to tell its language.
hashes=$(printf '%s\0' "${files[@]}" | xargs -0 sha256sum)
todo=$hashes
if [ -s "$list" ]; then
  todo=$(grep -vxF -f "$list" <<<"$hashes" || true)
fi
if [ -n "$todo" ]; then
  # sha256sum writes "hash  path"; the path is the rest of the line.
  sed 's/^[0-9a-f]*  //' <<<"$todo" | tr '\n' '\0' |
    xargs -0 -n 50 -P "$(nproc)" "$CLANG_FORMAT" --dry-run -Werror --style=file
  # The list is replaced whole, by a rename, so that a run beside this one reads the old list or the new one.
  if mkdir -p "$cache" 2>/dev/null && next=$(mktemp "$cache/.list.XXXXXX" 2>/dev/null); then
    { cat "$list" 2>/dev/null || true; printf '%s\n' "$todo"; } | sort -u >"$next" && mv -f "$next" "$list" ||
      rm -f "$next"
  fi
fi
