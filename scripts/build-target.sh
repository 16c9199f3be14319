#!/usr/bin/env bash
# Cross-builds the Pd objects for another platform, with that platform's model tests and the host
# tests' library, once its real Pd runs here (scripts/target-pd.sh):
#
#   bash scripts/build-target.sh arm64|armhf|windows [more cmake options]
#
#   arm64    build-arm64/externals/velk.l_arm64 ...    64-bit ARM Linux (Raspberry Pi OS 64-bit)
#   armhf    build-armhf/externals/velk.l_arm ...      32-bit ARMv7 Linux with hardware floats
#   windows  build-windows/externals/velk.m_amd64 ...  Pd on 64-bit Windows, linked against the
#                                                      pd.dll built by scripts/target-pd.sh
#
# A native build given these folders (-DVELK_PLATFORM_BUILDS="build-arm64;...", as
# scripts/test.sh does) runs its host tests and these model tests in each platform's Pd;
# `cmake --install build-arm64 --prefix P` installs velk/ with the objects of that platform.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

platform=${1:?usage: build-target.sh arm64|armhf|windows [cmake options]}
shift
case "$platform" in
  arm64) toolchain=cmake/aarch64-linux-gnu.cmake compiler=g++-aarch64-linux-gnu emulator=qemu-user-static ;;
  armhf) toolchain=cmake/arm-linux-gnueabihf.cmake compiler=g++-arm-linux-gnueabihf emulator=qemu-user-static ;;
  windows) toolchain=cmake/mingw-w64-x86_64.cmake compiler=g++-mingw-w64-x86-64-posix emulator=wine64 ;;
  *) echo "build-target: no such platform: $platform (arm64, armhf, windows)" >&2; exit 2 ;;
esac

bash scripts/install-deps.sh cmake make pd-flext-dev puredata-dev googletest dpkg-dev "$compiler" "$emulator"
bash scripts/target-pd.sh "$platform"

build=build-$platform
pd_dir=$PWD/build-pd/$platform
options=(-DCMAKE_BUILD_TYPE=Release -DVELK_TESTS=ON -DVELK_PLATFORM_NAME="$platform" -DVELK_PLATFORM_PD="$pd_dir/pd")
if [ "$platform" = windows ]; then
  options+=(-DVELK_PD=ON -DVELK_PD_DLL="$pd_dir/program/bin/pd.dll" -DVELK_PLATFORM_RUN="$pd_dir/run"
    -DVELK_PLATFORM_SETUP="$pd_dir/run;--new-slots")
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  options+=(--toolchain "$toolchain")  # read when the folder is first configured
fi
cmake -S . -B "$build" "${options[@]}" "$@"
cmake --build "$build" -j"${VELK_JOBS:-$(nproc)}"
ls -l "$build"/externals/velk*
