#!/usr/bin/env bash
# Installs what is missing, builds the externals (Release, in build/), then lets a headless Pd
# play two examples. examples/pluck.pd, through examples/demo.pd: a plucked string of 33 masses
# in velk2D whose shape is played as a waveform; Pd writes SECONDS of that sound to
# build/demo/pluck.wav. And examples/string~.pd, through examples/demo~.pd: a string of 24
# masses in velk~, stepped once per sample, that rings at its own pitch, note 57 (220 Hz);
# Pd writes build/demo/string.wav. sox measures each and draws its spectrogram,
# build/demo/pluck.png and build/demo/string.png.
#
#   bash scripts/demo.sh [SECONDS]      (default 4)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

seconds=${1:-4}

bash scripts/install-deps.sh      # what users need: Pd, the build tools, the headers
bash scripts/install-deps.sh sox  # measures the sound and draws its spectrogram

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --target velk velk2D velk3D velk_tilde velk_patches -j"$(nproc)"

out="$PWD/build/demo"
mkdir -p "$out"
pd_bin=$(command -v pd || command -v puredata)

# render PATCH NAME TITLE: Pd plays the demo patch for $seconds s into $out/NAME.wav, then sox
# measures it and draws its spectrogram up to 2 kHz into $out/NAME.png.
render() {
  local patch=$1 name=$2 title=$3
  local wav="$out/$name.wav" png="$out/$name.png"
  rm -f "$wav" "$png"
  echo "demo: $pd_bin plays $patch for $seconds s and records it"
  # In -batch mode Pd computes the sound as fast as it can, with no sound card; the demo patch
  # quits Pd once the file is written. Pd prints everything on stderr.
  timeout 120 "$pd_bin" -nogui -batch -noprefs -nosound -nomidi -nrt -r 44100 -stderr \
    -path build/externals -open "$patch" -send "demo-render $wav $seconds" 2>&1
  if [ ! -s "$wav" ]; then
    echo "demo: Pd wrote no sound file" >&2
    exit 1
  fi
  # Pd writes 32-bit float WAV files without the extended header that sox would like to see:
  # -V1 keeps that warning out.
  local stats duration peak trough rms
  stats=$(sox -V1 "$wav" -n stat 2>&1)
  duration=$(awk -F: '/^Length/ {gsub(/ /, "", $2); print $2}' <<<"$stats")
  peak=$(awk -F: '/^Maximum amplitude/ {gsub(/ /, "", $2); print $2}' <<<"$stats")
  trough=$(awk -F: '/^Minimum amplitude/ {gsub(/ /, "", $2); print $2}' <<<"$stats")
  rms=$(awk -F: '/^RMS +amplitude/ {gsub(/ /, "", $2); print $2}' <<<"$stats")
  echo "demo: $duration s, peak $peak / $trough, RMS $rms (full scale 1)"
  sox -V1 "$wav" -n rate 4k spectrogram -x 800 -y 300 -z 90 -t "$title" -c "velk demo" -o "$png"
  echo "demo: sound   $wav"
  echo "demo: picture $png"
}

render examples/demo.pd pluck "examples/pluck.pd: velk2D string, 110 Hz, plucked at 0.25"
# The first mode of n masses M and links K rings where cos(w) = 1 - (2K/M) sin^2(pi / (2(n + 1)));
# string~.pd sets K for the note, so its fundamental is the note's own frequency.
fundamental=$(awk 'BEGIN { printf "%.1f", 440 * 2 ^ ((57 - 69) / 12) }')
render examples/demo~.pd string "examples/string~.pd: velk~ string, note 57, predicted fundamental $fundamental Hz"
