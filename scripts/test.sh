#!/usr/bin/env bash
# Installs what is missing, builds everything with the tests (Release, in build/) and runs
# all tests with ctest. Exits with ctest's status; ctest's summary closes the output.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh

jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELK_TESTS=ON
cmake --build build -j"$jobs"

# The build holds the objects twice: as users get them, and with AddressSanitizer and
# UndefinedBehaviorSanitizer; every host test runs over both (the sanitized ones as
# "sanitized.*"), and the model tests likewise.
status=0
ctest --test-dir build --output-on-failure -j"$jobs" || status=$?

exit "$status"
