#!/usr/bin/env bash
# Checks that every C++ file of the sources, tests, benchmarks, fuzz targets and tools is formatted as .clang-format
# says, with the clang-format that scripts/install-deps.sh installs (another version formats some constructs
# differently). Prints what differs and exits 1 when any file does; with --fix, formats those files in place.
#
#   scripts/format-check.sh          # check
#   scripts/format-check.sh --fix    # format
#
# CLANG_FORMAT names another binary of the same version.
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

printf '%s\0' "${files[@]}" | xargs -0 -n 50 -P "$(nproc)" "$CLANG_FORMAT" --dry-run -Werror --style=file
