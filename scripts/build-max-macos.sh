#!/usr/bin/env bash
# On a Mac: builds the Max objects build-max-macos/externals/velk.mxo, velk2D.mxo, velk3D.mxo
# and the MSP objects velk~.mxo, velk2D~.mxo, velk3D~.mxo (universal: arm64 and x86_64, signed
# ad hoc), and with
#   cmake --install build-max-macos --prefix "$HOME/Documents/Max 9/Packages"
# installs the Max package folder velk/. Needs Xcode's command line tools, CMake, Cycling '74's
# max-sdk-base and flext 0.6.2's sources:
#
#   FLEXT_DIR=<flext>/source bash scripts/build-max-macos.sh -DVELK_MAX_SDK=<max-sdk-base>
#
# This script has never been run by the project: there is no Mac among its machines. See
# doc/max.md.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

if [ "$(uname -s)" != Darwin ]; then
  echo "build-max-macos: this is for macOS; on Linux, scripts/build-max.sh cross-builds for Windows" >&2
  exit 1
fi
: "${FLEXT_DIR:?set FLEXT_DIR to the source/ folder of flext 0.6.2 (git clone https://github.com/grrrr/flext)}"

cmake -S . -B build-max-macos -DVELK_MAX=ON -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_OSX_ARCHITECTURES="arm64;x86_64" -DCMAKE_OSX_DEPLOYMENT_TARGET=11.0 \
  -DVELK_FLEXT_DIR="$FLEXT_DIR" "$@"
cmake --build build-max-macos -j"$(sysctl -n hw.ncpu)"
ls -d build-max-macos/externals/*.mxo
