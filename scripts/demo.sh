#!/usr/bin/env bash
# Installs what is missing, builds the three externals (Release, in build/) and runs
# examples/demo.pd in a headless Pd: a plucked string of 8 masses in velk2D whose Y
# positions are printed after every step.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --target velk velk2D velk3D -j"$(nproc)"

pd_bin=$(command -v pd || command -v puredata)
echo "demo: running examples/demo.pd with $pd_bin"
# Pd prints everything (the [print] objects included) on stderr; the patch ends with "; pd quit".
"$pd_bin" -nogui -batch -noprefs -nosound -nomidi -stderr -path build/externals \
  -open examples/demo.pd 2>&1
