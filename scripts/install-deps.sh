#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing velk needs, or, given
# package names, just those (scripts/screenshot.sh asks for its own).
# Idempotent: when every package is already installed it does nothing (and needs no network).
#
#   bash scripts/install-deps.sh [package ...]
set -euo pipefail

packages=(
  cmake g++ make pkg-config         # toolchain
  puredata-core puredata-dev        # the Pd host (pd binary) and its headers
  pd-flext-dev                      # flext headers, compiled inline into each external
  googletest libgtest-dev libgmock-dev libbenchmark-dev   # tests and benchmarks
  valgrind                          # memory checks
  sox                               # the demo: measures its sound and draws a spectrogram
  gem gem-plugin-tiff xvfb libgl1-mesa-dri   # examples/gem: Gem, its TIFF writer (the snapshot), the virtual display
  g++-mingw-w64-x86-64-posix        # the Max objects for Windows (scripts/build-max.sh)
  wine wine64                       # runs them, in the stand-in for Max's C API, for the tests
  python3                           # writes and checks the Max help patchers
)
if (($# > 0)); then
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -qx 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]} == 0)); then
  echo "install-deps: all ${#packages[@]} packages are installed"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
# another install running at the same time (a second build, a script of the project's) is
# waited for, not failed on
apt=(apt-get -o DPkg::Lock::Timeout=600)
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${apt[@]}" update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  "${apt[@]}" install -y --no-install-recommends "${missing[@]}"
