#!/usr/bin/env bash
# Makes velk's deken package: the one file Pd's package manager (Help > Find externals)
# downloads and unpacks, a folder velk/ holding the objects of every platform built here with
# what `cmake --install` puts beside them (help patches, examples, README, LICENSE, ...):
#
#   bash scripts/deken.sh              builds the objects for this machine (build/) and, with
#                                      scripts/build-target.sh, for arm64, armhf and Windows,
#                                      then packs them all
#   bash scripts/deken.sh BUILD ...    packs the objects of these build folders as they are
#
# Writes into build-deken/, emptied first:
#   velk[v0.1.0](Linux-amd64-32)(Linux-arm64-32)(Linux-armv7-32)(Windows-amd64-32).dek
#                     a zip of velk/: each Pd loads the object of its own platform from it
#                     (velk.pd_linux, .l_arm64, .l_arm, .m_amd64)
#   ... .dek.txt      the object list: for each help patch the object's name, a tab and the
#                     DESCRIPTION of its [pd META]
#   ... .dek.sha256   the SHA-256 of the .dek, which deken checks after downloading
# Debian's deken uploads the three: deken upload "build-deken/velk[v0.1.0]...dek".
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

builds=("$@")
if ((${#builds[@]} == 0)); then
  bash scripts/install-deps.sh cmake g++ make puredata-dev pd-flext-dev
  if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELK_TESTS=OFF -DVELK_BENCH=OFF
  fi
  cmake --build build -j"${VELK_JOBS:-$(nproc)}"
  builds=(build)
  for platform in arm64 armhf windows; do
    bash scripts/build-target.sh "$platform"
    builds+=("build-$platform")
  done
fi

out=$PWD/build-deken
rm -rf "$out"
stage=$out/stage
mkdir -p "$stage/velk"
platforms=()
version=
for build in "${builds[@]}"; do
  info=$build/velk-deken.txt
  [ -f "$info" ] || { echo "deken: $build is no Pd build of velk (no $info)" >&2; exit 1; }
  platform=$(sed -n 's/^platform=//p' "$info")
  v=$(sed -n 's/^version=//p' "$info")
  if [ -n "$version" ] && [ "$v" != "$version" ]; then
    echo "deken: $build is of version $v, the others of $version" >&2
    exit 1
  fi
  version=$v
  platforms+=("$platform")

  # Installed into a prefix of its own; velk/ is where the install put README.md.
  prefix=$out/install-$platform
  cmake --install "$build" --prefix "$prefix" --component velk >/dev/null
  readme=$(grep '/velk/README.md$' "$build/install_manifest_velk.txt" | head -1)
  [ -n "$readme" ] || { echo "deken: the install of $build put no velk/README.md" >&2; exit 1; }
  from=$(dirname "$readme")
  # The objects differ by platform, all else must be the same in every build.
  while IFS= read -r -d '' file; do
    rel=${file#"$from"/}
    if [ -e "$stage/velk/$rel" ] && ! cmp -s "$file" "$stage/velk/$rel"; then
      echo "deken: $rel differs between the builds (made from other sources?)" >&2
      exit 1
    fi
    mkdir -p "$(dirname "$stage/velk/$rel")"
    cp -p "$file" "$stage/velk/$rel"
  done < <(find "$from" -type f -print0)
  echo "deken: $platform from $build"
done

mapfile -t platforms < <(printf '%s\n' "${platforms[@]}" | sort -u)
name="velk[v$version]$(printf '(%s)' "${platforms[@]}").dek"

# The object list, from the help patches.
for help in "$stage/velk/"*-help.pd; do
  object=$(basename "$help" -help.pd)
  description=$(sed -n 's/^#X text -\{0,1\}[0-9]* -\{0,1\}[0-9]* DESCRIPTION \(.*\);$/\1/p' "$help" | head -1 |
    sed -e 's/, f [0-9]*$//' -e 's/ \\\([,;$]\)/\1/g' -e 's/\\\([,;$]\)/\1/g')
  printf '%s\t%s\n' "$object" "${description:-an object of velk}"
done >"$out/$name.txt"

(cd "$stage" && cmake -E tar cf "$out/$name" --format=zip velk)
cmake -E sha256sum "$out/$name" | cut -d' ' -f1 | tr -d '\n' >"$out/$name.sha256"
rm -rf "$stage" "$out"/install-*
echo "deken: $out/$name ($(wc -c <"$out/$name") bytes)"
sed 's/^/deken:   /' "$out/$name.txt"
