#!/usr/bin/env bash
# The grammar build's library cache (scripts/build-grammars.sh): a fresh output folder takes a kept library only when
# everything that made it is the same, and a cache it cannot use makes a full build, never a wrong library.
#
#   grammar_cache_test.sh BUILD_GRAMMARS_SCRIPT
#
# A one-file grammar package stands in for the npm ones; a stand-in npm serves it and counts the fetches, and a
# stand-in compiler counts the compiles.
set -euo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export CCACHE_DISABLE=1 ZYQ_GRAMMAR_JOBS=1
unset CFLAGS CC CXX ZYQ_GRAMMAR_CACHE

# The package: its library exports a marker symbol for each flag it was compiled with, so that a library built with
# other flags than asked shows.
mkdir -p "$work/pkg/package/src" "$work/bin"
cat >"$work/pkg/package/src/parser.c" <<'EOF'
#define LANGUAGE_VERSION 14
const void* tree_sitter_fake(void) { return 0; }
#ifdef ZYQ_TEST_MARK
int zyq_test_marked(void) { return 1; }
#endif
EOF
tar -czf "$work/fake.tgz" -C "$work/pkg" package
integrity="sha512-$(sha512sum "$work/fake.tgz" | cut -d' ' -f1 | xxd -r -p | base64 -w0)"
printf 'tree-sitter-fake 1.0.0 . fake %s\n' "$integrity" >"$work/grammars.txt"
# The header every grammar's C sources take sits beside the list.
cp "$(dirname "$script")/../cmake/grammars/safe-ctype.h" "$work/"

cat >"$work/bin/npm" <<EOF
#!/bin/sh
echo "\$*" >>"$work/npm.log"
cp "$work/fake.tgz" ./tree-sitter-fake-1.0.0.tgz
EOF
# A compiler whose version line names VERSION (default: the real compiler's).
cat >"$work/bin/counted-cc" <<EOF
#!/bin/sh
if [ "\$1" = --version ] && [ -n "\${FAKE_CC_VERSION:-}" ]; then echo "\$FAKE_CC_VERSION"; exit 0; fi
case " \$* " in *" -c "*) echo "\$*" >>"$work/cc.log" ;; esac
exec cc "\$@"
EOF
chmod +x "$work/bin/npm" "$work/bin/counted-cc"
export PATH="$work/bin:$PATH" CC=counted-cc

failures=0
fail()
{
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

count()
{
  if [ -f "$1" ]; then wc -l <"$1"; else echo 0; fi
}

# build NAME CACHE: builds the list into a fresh output folder $work/out-NAME with CACHE; sets compiles and fetches
# to what it took.
build()
{
  local name=$1 cache=$2
  local cc_before npm_before
  cc_before=$(count "$work/cc.log")
  npm_before=$(count "$work/npm.log")
  if ! bash "$script" "$work/grammars.txt" "$work/out-$name" "$cache" 2>"$work/$name.err"; then
    fail "$name: the build failed: $(cat "$work/$name.err")"
  fi
  compiles=$(($(count "$work/cc.log") - cc_before))
  fetches=$(($(count "$work/npm.log") - npm_before))
  lib="$work/out-$name/libtree-sitter-fake.so"
  if [ ! -f "$lib" ]; then
    fail "$name: no library"
  fi
}

marked()
{
  nm -D --defined-only "$1" 2>/dev/null | grep -q ' zyq_test_marked$'
}

# expect NAME COMPILES MARKED: the last build compiled COMPILES times and its library is MARKED (yes/no).
expect()
{
  local name=$1 want_compiles=$2 want_marked=$3 is_marked=no
  [ "$compiles" -eq "$want_compiles" ] || fail "$name: $compiles compiles, expected $want_compiles"
  if [ -f "$lib" ] && marked "$lib"; then is_marked=yes; fi
  [ "$is_marked" = "$want_marked" ] || fail "$name: library marked '$is_marked', expected '$want_marked'"
}

cache=$work/cache

build first "$cache"
expect "empty cache" 1 no
[ "$fetches" -eq 1 ] || fail "empty cache: $fetches fetches, expected 1"

build again "$cache"
expect "same compiler and flags (a fresh clone)" 0 no
cmp -s "$work/out-first/libtree-sitter-fake.so" "$lib" || fail "the kept library differs from the one built"

CFLAGS=-DZYQ_TEST_MARK build flag "$cache"
expect "a changed compiler flag" 1 yes
[ "$fetches" -eq 0 ] || fail "a changed flag fetched the package again"

CFLAGS=-DZYQ_TEST_MARK build flag-again "$cache"
expect "the changed flag kept beside the first" 0 yes
build unflagged "$cache"
expect "the first flags again" 0 no

FAKE_CC_VERSION="cc (Other) 99.0" build other-compiler "$cache"
expect "another compiler version" 1 no

# A kept library that was cut short or altered is built again, not used.
for kept in "$cache"/lib/fake-1.0.0-*/lib.so; do
  printf 'garbage' >"$kept"
done
build damaged "$cache"
expect "a damaged kept library" 1 no
build repaired "$cache"
expect "the damaged one replaced" 0 no

# A cache folder that cannot be made (its parent is a file): built in a scratch folder, nothing left behind.
: >"$work/not-a-folder"
build unmakeable "$work/not-a-folder/cache"
expect "a cache folder that cannot be made" 1 no
[ "$fetches" -eq 1 ] || fail "cache folder that cannot be made: $fetches fetches, expected 1"
grep -q 'not writable' "$work/unmakeable.err" || fail "no word of the unusable cache folder"

# A cache folder without write permission (not testable as root, who may write anyway).
if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$work/readonly"
  chmod a-w "$work/readonly"
  build readonly "$work/readonly"
  expect "a cache folder without write permission" 1 no
  chmod u+w "$work/readonly"
fi

if [ "$failures" -ne 0 ]; then
  exit 1
fi
echo "grammar cache: all cases passed"
