#!/usr/bin/env bash
# Installs Debian's faust, with which the benchmarks build the scenes of Faust's
# mass-interaction library (bench/faust/) and time them beside the model (velk_peer_bench).
# Only the benchmarks need it, never the objects or the tests.
#
#   bash bench/install-faust.sh
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
exec bash scripts/install-deps.sh faust
