#!/usr/bin/env bash
# Installs what is missing, builds the three externals (Release, in build/), then lets a
# headless Pd play examples/pluck.pd through examples/demo.pd: a plucked string of 33 masses in
# velk2D whose shape is played as a waveform. Pd writes SECONDS of that sound to
# build/demo/pluck.wav, and sox measures it and draws its spectrogram, build/demo/pluck.png.
#
#   bash scripts/demo.sh [SECONDS]      (default 4)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${1:-4}

bash scripts/install-deps.sh      # what users need: Pd, the build tools, the headers
bash scripts/install-deps.sh sox  # measures the sound and draws its spectrogram

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --target velk velk2D velk3D velk_patches -j"$(nproc)"

out="$PWD/build/demo"
wav="$out/pluck.wav"
png="$out/pluck.png"
mkdir -p "$out"
rm -f "$wav" "$png"

pd_bin=$(command -v pd || command -v puredata)
echo "demo: $pd_bin plays examples/pluck.pd for $seconds s and records it"
# In -batch mode Pd computes the sound as fast as it can, with no sound card; demo.pd quits
# Pd once the file is written. Pd prints everything on stderr.
timeout 120 "$pd_bin" -nogui -batch -noprefs -nosound -nomidi -nrt -r 44100 -stderr \
  -path build/externals -open examples/demo.pd -send "demo-render $wav $seconds" 2>&1
if [ ! -s "$wav" ]; then
  echo "demo: Pd wrote no sound file" >&2
  exit 1
fi

# Pd writes 32-bit float WAV files without the extended header that sox would like to see:
# -V1 keeps that warning out.
stats=$(sox -V1 "$wav" -n stat 2>&1)
duration=$(awk -F: '/^Length/ {gsub(/ /, "", $2); print $2}' <<<"$stats")
peak=$(awk -F: '/^Maximum amplitude/ {gsub(/ /, "", $2); print $2}' <<<"$stats")
trough=$(awk -F: '/^Minimum amplitude/ {gsub(/ /, "", $2); print $2}' <<<"$stats")
rms=$(awk -F: '/^RMS +amplitude/ {gsub(/ /, "", $2); print $2}' <<<"$stats")
echo "demo: $duration s, peak $peak / $trough, RMS $rms (full scale 1)"

# The spectrogram up to 2 kHz, where the partials of the 110 Hz tone lie.
sox -V1 "$wav" -n rate 4k spectrogram -x 800 -y 300 -z 90 \
  -t "examples/pluck.pd: velk2D string, 110 Hz, plucked at 0.25" -c "velk demo" -o "$png"

echo "demo: sound   $wav"
echo "demo: picture $png"
