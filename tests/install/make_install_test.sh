#!/bin/sh
# make install honours PREFIX and DESTDIR: the program and its manual page
# land under $DESTDIR$PREFIX and nowhere else, the programs stripped.
# Usage: make_install_test.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1
build=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/xferby-install-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
# A make that runs this test must not hand its job server on.
unset MAKEFLAGS MFLAGS MAKELEVEL

fail() { echo "make_install_test: $*" >&2; exit 1; }

check_tree() {  # ROOT: what one install left there
  root=$1
  [ -x "$root/bin/xferby" ] || fail "no $root/bin/xferby"
  [ "$("$root/bin/xferby" --version)" = "xferby 1.0" ] || fail "$root/bin/xferby --version"
  cmp -s "$root/share/man/man1/xferby.1" "$src/doc/xferby.1" || fail "no manual page under $root"
  [ "$("$root/bin/xferstat" --version)" = "xferstat 1.0" ] || fail "no $root/bin/xferstat"
  cmp -s "$root/share/man/man1/xferstat.1" "$src/doc/xferstat.1" || fail "no xferstat manual page under $root"
  for p in xferby xferstat; do
    ! readelf -S "$root/bin/$p" | grep -qE '\.(symtab|debug_info)' || fail "$root/bin/$p is not stripped"
  done
}

make -C "$src" install BUILD="$build" DESTDIR="$tmp/stage" PREFIX=/opt/xferby >"$tmp/log1" 2>&1 ||
  { cat "$tmp/log1" >&2; fail "make install DESTDIR=... PREFIX=/opt/xferby failed"; }
check_tree "$tmp/stage/opt/xferby"
[ -z "$(find "$tmp/stage" -type f ! -path "$tmp/stage/opt/xferby/*")" ] || fail "files outside DESTDIR/PREFIX"

make -C "$src" install BUILD="$build" PREFIX="$tmp/home/.local" >"$tmp/log2" 2>&1 ||
  { cat "$tmp/log2" >&2; fail "make install PREFIX=~/.local failed"; }
check_tree "$tmp/home/.local"
echo "make install: PREFIX and DESTDIR honoured"
