#!/usr/bin/env bash
# Builds the Max objects for 64-bit Windows: build-max/externals/velk.mxe64, velk2D.mxe64,
# velk3D.mxe64 and the MSP objects velk~.mxe64, velk2D~.mxe64, velk3D~.mxe64, cross-built with
# MinGW-w64 (installed if missing), and with them the stand-in of Max's C API that the
# cross-host tests load them into under Wine.
#
#   bash scripts/build-max.sh [-DVELK_MAX_SDK=<max-sdk-base folder>] [more cmake options]
#
# Without VELK_MAX_SDK (option or environment variable) the SDK is taken from
# ../shared/max-sdk-base. Then
#   cmake --install build-max --prefix "$HOME/Documents/Max 8/Packages"
# writes the Max package folder velk/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh cmake make pkg-config pd-flext-dev g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64

# A folder first configured with the win32-threads compilers, which lack std::thread, is
# configured anew.
if [ -f build-max/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*-posix$' build-max/CMakeCache.txt; then
  rm -rf build-max/CMakeCache.txt build-max/CMakeFiles
fi
toolchain=()
if [ ! -f build-max/CMakeCache.txt ]; then
  toolchain=(--toolchain cmake/mingw-w64-x86_64.cmake)  # read when the folder is first configured
fi
cmake -S . -B build-max -DCMAKE_BUILD_TYPE=Release "${toolchain[@]}" "$@"
cmake --build build-max -j"${VELK_JOBS:-$(nproc)}"
ls -l build-max/externals/*.mxe64
