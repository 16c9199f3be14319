#!/usr/bin/env bash
# Installs what is missing, builds everything with the tests (Release, in build/) and runs
# all tests with ctest. Exits with ctest's status; ctest's summary closes the output.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh

jobs=$(nproc)

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELK_TESTS=ON
cmake --build build -j"$jobs"

# --- Sanitized pass (AddressSanitizer + UndefinedBehaviorSanitizer) -----------------------
# To be added here, before the Release run below so that the Release summary stays last:
# configure a second build dir (build-sanitize) with -DVELK_SANITIZE=ON, build it, run its
# ctest, and keep its status to combine with the Release one at the end.
sanitize_status=0
# ------------------------------------------------------------------------------------------

status=0
ctest --test-dir build --output-on-failure -j"$jobs" || status=$?

if ((status == 0)); then
  status=$sanitize_status
fi
exit "$status"
