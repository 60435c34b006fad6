#!/bin/bash
# make package: the Debian package holds what a sysop needs and nothing
# else, lintian finds no error in it, it installs and removes cleanly (into
# a private root, so the machine's own packages are never touched), its
# systemd examples pass systemd-analyze verify, and its bash completion
# completes xferstat's options.
# Usage: package_test.sh SOURCE_DIR BUILD_DIR
set -eu
src=$1
build=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/xferby-package-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
unset MAKEFLAGS MFLAGS MAKELEVEL

fail() { echo "package_test: $*" >&2; exit 1; }

make -C "$src" package BUILD="$build" PACKAGE_DIR="$tmp/out" >"$tmp/make.log" 2>&1 ||
  { cat "$tmp/make.log" >&2; fail "make package failed"; }
debs=("$tmp"/out/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "make package made no single .deb in $tmp/out"
deb=${debs[0]}
grep -qF "$deb" "$tmp/make.log" || fail "make package does not name the package it made"

# What is in it: exactly these files.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort >"$tmp/files"
sort >"$tmp/wanted" <<'LIST'
./usr/bin/xferby
./usr/bin/xferstat
./usr/share/bash-completion/completions/xferstat
./usr/share/doc/xferby/changelog.gz
./usr/share/doc/xferby/copyright
./usr/share/doc/xferby/doc/architecture.md
./usr/share/doc/xferby/doc/guide.md
./usr/share/doc/xferby/doc/host_files.md
./usr/share/doc/xferby/doc/performance.md
./usr/share/doc/xferby/doc/robustness.md
./usr/share/doc/xferby/doc/robustness-data.md
./usr/share/doc/xferby/doc/robustness-exits.md
./usr/share/doc/xferby/doc/xferstat-formats.md
./usr/share/doc/xferby/doc/images/xferby-dialog.png
./usr/share/doc/xferby/doc/images/xferby-report.png
./usr/share/doc/xferby/doc/images/xferstat-areas.png
./usr/share/doc/xferby/doc/images/xferstat-bulletin.png
./usr/share/doc/xferby/doc/images/xferstat-site-index.png
./usr/share/doc/xferby/doc/images/xferstat-site-uploader.png
./usr/share/doc/xferby/doc/images/xferstat-top.png
./usr/share/doc/xferby/README.md
./usr/share/doc/xferby/examples/xferby-web.service
./usr/share/doc/xferby/examples/xferby-web.timer
./usr/share/doc/xferby/examples/xferby.cron.d
./usr/share/doc/xferby/examples/xferby.toml
./usr/share/man/man1/xferby.1.gz
./usr/share/man/man1/xferstat.1.gz
LIST
diff -u "$tmp/wanted" "$tmp/files" >&2 || fail "the package holds other files than these"
dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "no Depends on the libraries the programs link"
dpkg-deb -f "$deb" Depends | grep -q 'libtomlplusplus3' || fail "no Depends on toml++'s library"

lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log" >&2; fail "lintian found errors"; }

# Installed into a root of its own: the programs run and are stripped, the
# manual pages read, the configuration example parses.
root=$tmp/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status" "$root/var/lib/dpkg/available"
# Without root, fakeroot lets dpkg set the files' owners.
as_root=; [ "$(id -u)" -eq 0 ] || as_root=fakeroot
dpkgr() { $as_root dpkg --root="$root" --log="$tmp/dpkg.log" --force-not-root --force-depends "$@"; }
dpkgr -i "$deb" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log" >&2; fail "dpkg -i failed"; }
[ "$("$root/usr/bin/xferby" --version)" = "xferby 1.0" ] || fail "the installed xferby does not run"
[ "$("$root/usr/bin/xferstat" --version)" = "xferstat 1.0" ] || fail "the installed xferstat does not run"
for p in xferby xferstat; do
  ! readelf -S "$root/usr/bin/$p" | grep -qE '\.(symtab|debug_info)' || fail "$p is not stripped"
  zcat "$root/usr/share/man/man1/$p.1.gz" | cmp -s - "$src/doc/$p.1" || fail "$p.1.gz is not the manual page"
done
examples=$root/usr/share/doc/xferby/examples
# The configuration is read before the options, so a refused one fails this.
XFERBY_CONFIG=$examples/xferby.toml "$root/usr/bin/xferstat" --version >/dev/null ||
  fail "the example configuration is refused"

# The systemd examples, verified as the system would load them.
mkdir -p "$root/etc/systemd/system" "$root/usr/lib/systemd"
cp -r /lib/systemd/system "$root/usr/lib/systemd/"
cp "$examples/xferby-web.service" "$examples/xferby-web.timer" "$root/etc/systemd/system/"
systemd-analyze verify --man=no --root="$root" xferby-web.service xferby-web.timer >"$tmp/verify.log" 2>&1 ||
  { cat "$tmp/verify.log" >&2; fail "systemd-analyze verify failed"; }
[ ! -s "$tmp/verify.log" ] || { cat "$tmp/verify.log" >&2; fail "systemd-analyze verify warned"; }
rm -rf "$root/etc/systemd" "$root/usr/lib/systemd"
# The cron.d line: minute hour day month weekday, a user, the command.
grep -Ev '^(#|$|[A-Z]+=)' "$examples/xferby.cron.d" | awk 'NF < 7 {exit 1} $7 != "xferstat" {exit 1}' ||
  fail "the cron.d example is not minute hour day month weekday user command"

# The completion offers xferstat's options and formats.
complete_words() {  # WORD...: what completing the last word offers
  bash -c 'source "$1"; shift; COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); _xferstat; printf "%s\n" "${COMPREPLY[@]}"' \
    _ "$root/usr/share/bash-completion/completions/xferstat" xferstat "$@"
}
[ "$(complete_words --form)" = "--format" ] || fail "--form does not complete to --format"
[ "$(complete_words -f j | tr '\n' ' ')" = "json jsonl " ] || fail "-f j does not offer json and jsonl"
[ "$(complete_words --by "" | tr '\n' ' ')" = "files bytes " ] || fail "--by does not offer files and bytes"
# After a dash, exactly the options xferstat --help lists.
"$root/usr/bin/xferstat" --help | grep -oE '^ +(-[a-z], )?--[a-z-]+' | tr -d ',' | tr ' ' '\n' | grep . | sort >"$tmp/options"
complete_words - | sort >"$tmp/offered"
diff -u "$tmp/options" "$tmp/offered" >&2 || fail "the completion does not offer the options xferstat --help lists"

dpkgr -r xferby >"$tmp/remove.log" 2>&1 || { cat "$tmp/remove.log" >&2; fail "dpkg -r failed"; }
left=$(find "$root" -path "$root/var" -prune -o ! -type d -print)
[ -z "$left" ] || fail "dpkg -r left files: $left"
echo "make package: $(basename "$deb") holds what it should, lintian finds no error, installs and removes cleanly"
