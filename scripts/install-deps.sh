#!/usr/bin/env bash
# Installs the Debian packages that velk needs, in two sets:
#
#   bash scripts/install-deps.sh              users: build the objects and play with them in Pd
#   bash scripts/install-deps.sh --dev        developers: the users' set and what the tests,
#                                             benchmarks and the Windows build need
#   bash scripts/install-deps.sh PACKAGE ...  just these (scripts that need more ask for it)
#
# Idempotent: when every package asked for is installed it does nothing (and needs no network).
# A package that one part of the project needs goes into the set of whoever runs that part.
set -euo pipefail

# What users need: Pd with its window, the build tools, and the headers compiled into each object.
users=(
  cmake g++ make pkg-config           # toolchain
  puredata-core puredata-gui          # Pd (the pd binary) and its window (Tk)
  puredata-dev                        # Pd's headers
  pd-flext-dev                        # flext's headers, compiled inline into each object
)

# What developers need on top: scripts/test.sh asks for this set.
developers=(
  googletest libgtest-dev libgmock-dev libbenchmark-dev   # tests and benchmarks
  valgrind                            # memory checks, instruction counts (bench/callgrind.sh)
  gem gem-plugin-tiff xvfb libgl1-mesa-dri   # examples/gem: Gem, its TIFF writer (the snapshot), the virtual display
  g++-mingw-w64-x86-64-posix          # the Max objects for Windows (scripts/build-max.sh)
  wine wine64                         # runs them, in the stand-in for Max's C API, for the tests
  python3                             # writes and checks the Max help patchers and the signal objects' help
  # Pd on other platforms (scripts/build-target.sh, scripts/target-pd.sh): the ARM cross
  # compilers, the emulator that runs Debian's ARM Pd, dpkg-source to unpack Debian's source of
  # Pd, which MinGW-w64's C compiler builds for Windows (Wine, above, runs it)
  g++-aarch64-linux-gnu g++-arm-linux-gnueabihf qemu-user-static
  dpkg-dev gcc-mingw-w64-x86-64-posix
)

case "${1:-}" in
  --dev) packages=("${users[@]}" "${developers[@]}") ;;
  --*) echo "install-deps: unknown option $1 (use --dev, or name packages)" >&2; exit 2 ;;
  "") packages=("${users[@]}") ;;
  *) packages=("$@") ;;
esac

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
