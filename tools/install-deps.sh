#!/usr/bin/env bash
# Installs, from Debian's packages, what one make command needs:
#   run      building and running the two programs (make run, make install)
#   test     that, and what the test suite needs (make test; it also tests
#            the package, so it takes the packaging tools as well)
#   package  building the programs, and building and checking the package
#   bench    building, Google Benchmark and GNU time (make bench)
#   fuzz     building, and clang with libFuzzer's runtime (make fuzz)
#   docs     the tests' packages and ansilove (make docs-images draws the
#            pictures with the tests' terminal harness and browser)
# As root it runs apt-get; otherwise it prints the one line to run and stops.
# Usage: install-deps.sh run|test|package|bench|fuzz|docs
set -euo pipefail

build=(cmake make g++ pkg-config libncurses-dev libcli11-dev libtomlplusplus-dev)
testing=(libgtest-dev libvterm-dev nlohmann-json3-dev chromium fonts-dejavu-core locales)
packaging=(dpkg-dev fakeroot lintian systemd)

case "${1:-}" in
  run)     packages=("${build[@]}") ;;
  test)    packages=("${build[@]}" "${testing[@]}" "${packaging[@]}") ;;
  package) packages=("${build[@]}" "${packaging[@]}") ;;
  bench)   packages=("${build[@]}" libbenchmark-dev time) ;;
  fuzz)    packages=("${build[@]}" nlohmann-json3-dev clang-14 libclang-rt-14-dev) ;;
  docs)    packages=("${build[@]}" "${testing[@]}" ansilove) ;;
  *) echo "usage: $0 run|test|package|bench|fuzz|docs" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q || true
  apt-get install -y -q "${missing[@]}"
else
  echo "xferby needs these Debian packages. Run:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
