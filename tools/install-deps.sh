#!/usr/bin/env bash
# Installs what building and testing xferby needs, from Debian's packages;
# with the argument `docs`, also what `make docs-images` needs.
# As root it runs apt-get; otherwise it prints the one line to run and stops.
set -euo pipefail

packages=(cmake make g++ pkg-config libncurses-dev libgtest-dev libbenchmark-dev
          libvterm-dev clang-14 libclang-rt-14-dev
          libcli11-dev nlohmann-json3-dev chromium fonts-dejavu-core
          locales)
if [ "${1:-}" = docs ]; then
  packages+=(ansilove)
fi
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
