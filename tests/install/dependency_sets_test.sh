#!/bin/sh
# What each make command would install on a machine that has none of
# Debian's packages: make run and make install only what building and
# running need, make test and make package more, each its own. And a build
# tree set up without the tests' libraries still configures, without the
# tests.
# Usage: dependency_sets_test.sh SOURCE_DIR
set -eu
src=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/xferby-deps-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
unset MAKEFLAGS MFLAGS MAKELEVEL

fail() { echo "dependency_sets_test: $*" >&2; exit 1; }

# A bare machine, as the dependency step sees it: no package is installed
# and the user is not root, so it prints the apt-get line and stops.
mkdir "$tmp/bin"
printf '#!/bin/sh\nexit 1\n' >"$tmp/bin/dpkg-query"
printf '#!/bin/sh\necho 1000\n' >"$tmp/bin/id"
chmod +x "$tmp/bin/dpkg-query" "$tmp/bin/id"

wanted() {  # TARGET: the packages `make TARGET` asks for, one a line, sorted
  if PATH="$tmp/bin:$PATH" make -C "$src" "$1" BUILD="$tmp/never-built" >"$tmp/out" 2>&1; then
    fail "make $1 went on without its packages"
  fi
  [ ! -e "$tmp/never-built" ] || fail "make $1 configured before its packages were there"
  line=$(grep 'sudo apt-get install -y ' "$tmp/out") || { cat "$tmp/out" >&2; fail "make $1 printed no apt-get line"; }
  echo "${line#*install -y }" | tr ' ' '\n' | sort
}
has()  { grep -qx "$2" "$tmp/$1" || fail "make $1 does not install $2"; }
lacks() { ! grep -qx "$2" "$tmp/$1" || fail "make $1 installs $2, which it does not need"; }

for t in run install test package; do wanted $t >"$tmp/$t"; done
cmp -s "$tmp/run" "$tmp/install" || fail "make run and make install ask for different packages"
for p in cmake make g++ pkg-config libncurses-dev libcli11-dev libtomlplusplus-dev; do
  has run $p; has test $p
done
for p in libgtest-dev libvterm-dev chromium nlohmann-json3-dev locales clang-14 libclang-rt-14-dev \
         libbenchmark-dev lintian fakeroot dpkg-dev systemd; do
  lacks run $p
done
for p in libgtest-dev libvterm-dev chromium nlohmann-json3-dev locales lintian dpkg-dev; do has test $p; done
# make package: the build's packages and the packaging tools, not the tests'.
for p in cmake g++ libtomlplusplus-dev dpkg-dev fakeroot lintian systemd; do has package $p; done
for p in libgtest-dev libvterm-dev chromium nlohmann-json3-dev clang-14 libbenchmark-dev; do lacks package $p; done

# Configuring as `make run` does on a machine without GoogleTest works and
# sets up no test.
cmake -S "$src" -B "$tmp/bare" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON >"$tmp/cmake.log" 2>&1 ||
  { cat "$tmp/cmake.log" >&2; fail "configuring without GoogleTest failed"; }
(cd "$tmp/bare" && ctest -N) | grep -q 'Total Tests: 0' || fail "tests set up without GoogleTest"
echo "dependency sets: make run and make install need only the build's packages"
