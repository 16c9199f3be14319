#!/usr/bin/env bash
# Installs what developers need where it is missing, builds everything with the tests and the
# benchmarks (Release, in build/; the Max objects for Windows in build-max/; the Pd objects for
# other platforms in build-arm64/, build-armhf/ and build-windows/, with their Pd in build-pd/),
# makes the deken package (build-deken/) and runs all tests with ctest. Exits with ctest's
# status; ctest's summary closes the output.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh --dev

jobs=$(nproc)

# The Windows build first, for the cross-host tests (max.*), which load it under Wine. Without
# the Max SDK it cannot be made: the tests then leave those out and say so.
max_build=$PWD/build-max
if ! VELK_JOBS=$jobs bash scripts/build-max.sh; then
  echo "test: the Windows build could not be made; the cross-host tests are left out"
  max_build=
fi

# The Pd objects for 64-bit and 32-bit ARM Linux and for Windows, each with that platform's
# real Pd to run in (Debian's ARM Pd under qemu-user, Pd for Windows built from Debian's source
# under Wine): the tests run there as "arm64.*", "armhf.*" and "windows.*".
platform_builds=()
for platform in arm64 armhf windows; do
  VELK_JOBS=$jobs bash scripts/build-target.sh "$platform"
  platform_builds+=("$PWD/build-$platform")
done

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELK_TESTS=ON -DVELK_BENCH=ON -DVELK_MAX_BUILD_DIR="$max_build" \
  -DVELK_PLATFORM_BUILDS="$(IFS=';' && echo "${platform_builds[*]}")" -DVELK_DEKEN_DIR="$PWD/build-deken"
cmake --build build -j"$jobs"

# The deken package of every platform, which the package tests open in each platform's Pd.
bash scripts/deken.sh build "${platform_builds[@]}"

# The build holds the objects twice: as users get them, and with AddressSanitizer and
# UndefinedBehaviorSanitizer; every host test runs over both (the sanitized ones as
# "sanitized.*"), and the model tests likewise.
status=0
ctest --test-dir build --output-on-failure -j"$jobs" || status=$?

exit "$status"
