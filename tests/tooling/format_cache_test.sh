#!/usr/bin/env bash
# The format check's cache (scripts/format-check.sh): a file is left unchecked only when its bytes, its name, the
# clang-format version and .clang-format are those of a run that found it formatted; a cache it cannot use checks
# every file, and a badly formatted file fails every run.
#
#   format_cache_test.sh FORMAT_CHECK_SCRIPT
#
# The script runs in a tree of its own with two small files; a stand-in clang-format passes each call on to the real
# one and counts the files it was given.
set -euo pipefail

script=$1
real=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$real" >/dev/null 2>&1; then
  echo "$real not found: run scripts/install-deps.sh" >&2
  exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

tree=$work/tree
mkdir -p "$tree/scripts" "$tree/Src" "$work/bin"
cp "$script" "$tree/scripts/format-check.sh"
cp "$(dirname "$script")/../.clang-format" "$tree/"
printf 'int f()\n{\n    return 1;\n}\n' >"$tree/Src/a.cpp"
printf '#pragma once\n\nint g();\n' >"$tree/Src/b.h"

# A clang-format whose version line is FAKE_VERSION when that is set.
cat >"$work/bin/counted-format" <<EOF
#!/bin/sh
if [ "\$1" = --version ] && [ -n "\${FAKE_VERSION:-}" ]; then echo "\$FAKE_VERSION"; exit 0; fi
for arg do
  case \$arg in -*) ;; *) echo "\$arg" >>"$work/checked.log" ;; esac
done
exec "$real" "\$@"
EOF
chmod +x "$work/bin/counted-format"

failures=0
fail()
{
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

# check NAME CACHE WANT_STATUS WANT_CHECKED: runs the check with CACHE, expects its exit status to be zero or not
# (ok or fails) and the number of files it gave clang-format.
check()
{
  local name=$1 cache=$2 want=$3 checked=$4 status=0
  rm -f "$work/checked.log"
  ZYQ_FORMAT_CACHE=$cache CLANG_FORMAT=counted-format PATH="$work/bin:$PATH" \
    bash "$tree/scripts/format-check.sh" >"$work/out.log" 2>&1 || status=$?
  local got=0
  [ -f "$work/checked.log" ] && got=$(wc -l <"$work/checked.log")
  if [ "$want" = ok ] && [ $status -ne 0 ]; then fail "$name: the check failed: $(cat "$work/out.log")"; fi
  if [ "$want" = fails ] && [ $status -eq 0 ]; then fail "$name: the check passed"; fi
  [ "$got" -eq "$checked" ] || fail "$name: $got files checked, not $checked"
}

cache=$work/cache
check "first run" "$cache" ok 2
check "nothing changed" "$cache" ok 0
printf 'int f()\n{\n    return 2;\n}\n' >"$tree/Src/a.cpp"
check "one file changed" "$cache" ok 1
check "after it" "$cache" ok 0

# The same bytes under another name are checked again: the name tells clang-format the language.
cp "$tree/Src/b.h" "$tree/Src/c.h"
check "a copy under a new name" "$cache" ok 1

# A badly formatted file fails each run, however often it is checked.
printf 'int  h( ) {return 3;}\n' >"$tree/Src/bad.cpp"
check "a badly formatted file" "$cache" fails 1
check "the same file again" "$cache" fails 1
rm "$tree/Src/bad.cpp"

# Another clang-format, or another .clang-format, checks every file again.
FAKE_VERSION="clang-format version 99.0.0" check "another clang-format" "$cache" ok 3
FAKE_VERSION="clang-format version 99.0.0" check "that one again" "$cache" ok 0
echo "ColumnLimit: 119" >>"$tree/.clang-format"
check "another style" "$cache" ok 3

# A list of garbage, and a cache folder that cannot be made: every file is checked, and the check still holds.
for list in "$cache"/*; do
  printf 'not a hash\n\n%s\n' "$(head -c 300 /dev/urandom | base64 -w0)" >"$list"
done
check "a garbled list" "$cache" ok 3
touch "$work/plain-file"
check "a cache under a file" "$work/plain-file/cache" ok 3
check "that cache again" "$work/plain-file/cache" ok 3

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "format cache: all checks passed"
