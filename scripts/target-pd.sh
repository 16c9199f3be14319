#!/usr/bin/env bash
# Makes the real Pd of another platform run on this machine, for the tests of the cross builds
# (scripts/build-target.sh):
#
#   bash scripts/target-pd.sh arm64|armhf|windows
#
# arm64, armhf: Debian's own puredata-core of that architecture and the libraries it needs,
#   fetched with apt-get and unpacked into build-pd/PLATFORM/sysroot (installing them would
#   replace this machine's Pd), run by qemu-user-static against that sysroot.
# windows: Pd built from Debian's own source of puredata with MinGW-w64, with dummy audio and
#   MIDI (the tests need neither), into build-pd/windows/program (bin/pd.dll, bin/pd.com, src/,
#   extra/, as Pd for Windows is installed), run by Wine.
#
# Writes build-pd/PLATFORM/pd, which runs that Pd with the arguments it is given, and for
# Windows build-pd/windows/run, which runs any Windows program (scripts/wine-run.sh). apt-get
# runs with lists, sources and caches of its own in build-pd/apt, taken from the Debian archive
# this machine uses: the machine's own package state is left as it is, and no root is needed.
# Does nothing when the platform's Pd is there, made by this version of the script.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

platform=${1:?usage: target-pd.sh arm64|armhf|windows}
case "$platform" in
  arm64) arch=arm64 qemu=qemu-aarch64-static ;;
  armhf) arch=armhf qemu=qemu-arm-static ;;
  windows) arch=amd64 ;;
  *) echo "target-pd: no such platform: $platform (arm64, armhf, windows)" >&2; exit 2 ;;
esac

top=$PWD/build-pd
dir=$top/$platform
script=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-16)
if [ "$(head -1 "$dir/ready" 2>/dev/null)" = "$script" ]; then
  echo "target-pd: $platform: $(tail -1 "$dir/ready")"
  exit 0
fi

# ---- apt-get with a state of its own ------------------------------------------------------------
apt_dir=$top/apt
codename=$(. /etc/os-release && echo "${VERSION_CODENAME:?}")

# The sources of this machine's Debian release (deb822 stanzas and one-line entries whose suite
# is the release or one of its -updates, -security), each for binary and source packages.
write_sources() {
  local out=$apt_dir/etc/debian.sources
  mkdir -p "$apt_dir/etc"
  : >"$out"
  : >"$apt_dir/etc/debian.list"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" '
      function flush() { if (keep && text != "") printf "%s\n", text; text = ""; keep = 0 }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { text = text "Types: deb deb-src\n"; next }
      /^Suites:/ { for (i = 2; i <= NF; i++) if ($i == rel || index($i, rel "-") == 1) keep = 1 }
      { text = text $0 "\n" }
      END { flush() }' "$f" >>"$out"
  done
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] || continue
    awk -v rel="$codename" '
      $1 == "deb" && ($3 == rel || index($3, rel "-") == 1) { $1 = ""; print "deb" $0; print "deb-src" $0 }' "$f" \
      >>"$apt_dir/etc/debian.list"
  done
}

apt_options() {  # the architecture whose packages are meant
  printf '%s\n' -o "Dir::Etc::SourceList=$apt_dir/etc/debian.list" -o "Dir::Etc::SourceParts=$apt_dir/etc" \
    -o "Dir::State=$apt_dir/state" -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::State::status=/dev/null" \
    -o "Dir::Cache=$apt_dir/cache-$1" -o "APT::Architecture=$1" -o "APT::Architectures::=$1" \
    -o Debug::NoLocking=1 -o APT::Sandbox::User=root
}

private_apt() {  # arch, then apt-get's arguments; its output goes to build-pd/apt/log
  local arch=$1
  shift
  local options
  mapfile -t options < <(apt_options "$arch")
  mkdir -p "$apt_dir/state" "$apt_dir/lists/partial" "$apt_dir/cache-$arch/archives/partial"
  echo "target-pd: apt-get $*"
  apt-get -q "${options[@]}" "$@" >>"$apt_dir/log" 2>&1 \
    || { tail -20 "$apt_dir/log" >&2; echo "target-pd: apt-get $* failed ($apt_dir/log)" >&2; return 1; }
}

write_sources
private_apt "$arch" update

# Wine may still be running in the slots of a former Pd for Windows
if [ -x "$dir/run" ]; then
  "$dir/run" --new-slots
fi
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
if [ -d "$dir/wineprefix" ]; then
  WINEPREFIX="$dir/wineprefix" "$wineserver" -k 2>/dev/null || true
  WINEPREFIX="$dir/wineprefix" "$wineserver" -w 2>/dev/null || true
fi
rm -rf "$dir"
mkdir -p "$dir"

# ---- Debian's ARM Pd under qemu-user ---------------------------------------------------------------
if [ "$platform" != windows ]; then
  command -v "$qemu" >/dev/null || { echo "target-pd: $qemu is missing: bash scripts/install-deps.sh" >&2; exit 1; }
  rm -f "$apt_dir/cache-$arch/archives/"*.deb
  private_apt "$arch" install --download-only -y --no-install-recommends "puredata-core:$arch"
  mkdir -p "$dir/sysroot"
  for deb in "$apt_dir/cache-$arch/archives/"*.deb; do
    dpkg-deb -x "$deb" "$dir/sysroot"
  done
  pd=$dir/sysroot/usr/lib/puredata/bin/pd
  # -L: the emulated program finds its libraries and files in the sysroot first
  cat >"$dir/pd" <<EOF
#!/bin/sh
# Debian's Pd for $arch, under qemu-user (scripts/target-pd.sh)
exec $(command -v "$qemu") -L '$dir/sysroot' '$pd' "\$@"
EOF
  chmod +x "$dir/pd"
  version=$(dpkg-deb -f "$apt_dir/cache-$arch/archives/"puredata-core_*.deb Version)
  "$dir/pd" -version >/dev/null 2>&1 || { echo "target-pd: $pd does not run under $qemu" >&2; exit 1; }
  printf '%s\n%s\n' "$script" "Debian's puredata-core $version for $arch, under $qemu" >"$dir/ready"
  echo "target-pd: $platform: $(tail -1 "$dir/ready")"
  exit 0
fi

# ---- Pd for Windows from Debian's source, under Wine ---------------------------------------------
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
[ -x "$wine" ] || { echo "target-pd: wine64 is missing: bash scripts/install-deps.sh" >&2; exit 1; }
(cd "$dir" && private_apt "$arch" source --download-only puredata)
dpkg-source -x "$dir"/puredata_*.dsc "$dir/src" >"$dir/unpack.log" 2>&1 \
  || { cat "$dir/unpack.log" >&2; exit 1; }
mingw=x86_64-w64-mingw32
make_pd=(make -C "$dir/src/src" -f makefile.mingw
  CC=$mingw-gcc-posix CXX=$mingw-g++-posix WINDRES=$mingw-windres "STRIP=$mingw-strip --strip-unneeded"
  # no audio, MIDI or ASIO: the tests run with -nosound -nomidi, and Wine's audio device lookup
  # would hold every run's output for about a second
  "ARCH_CFLAGS=-DPD -DPD_INTERNAL -DWINVER=0x0502 -DUSEAPI_DUMMY -mms-bitfields"
  PASRC=s_audio_dummy.c PMSRC=s_midi_dummy.c ASIOSRC=
  # the optimisation of Pd's own release builds (configure.ac), as Debian's Linux Pd has it:
  # with -ffast-math linked in, Pd flushes subnormal floats to zero in every thread it starts
  "MORECFLAGS=$(sed -n 's/^RELEASE_CFLAGS="\(.*\)"$/\1/p' "$dir/src/configure.ac")" LDFLAGS=-ffast-math
  # winpthreads linked in, so that pd.dll needs no MinGW DLL beside it
  "LIBS=-lm -lws2_32 -lwinmm -lole32 -static-libgcc -static-libstdc++ -Wl,-Bstatic -lpthread -Wl,-Bdynamic")
# pd.dll first: the makefile does not say that pd.com needs it
"${make_pd[@]}" -j"${VELK_JOBS:-$(nproc)}" ../bin/pd.dll >"$dir/make.log" 2>&1 \
  && "${make_pd[@]}" ../bin/pd.com >>"$dir/make.log" 2>&1 \
  || { tail -20 "$dir/make.log" >&2; echo "target-pd: building Pd for Windows failed ($dir/make.log)" >&2; exit 1; }
# laid out as an installed Pd for Windows: bin/, src/ (the headers), extra/
mkdir -p "$dir/program"
cp -r "$dir/src/bin" "$dir/src/src" "$dir/src/extra" "$dir/program/"

# One Wine prefix, made once; each run gets one of its own beside it (scripts/wine-run.sh).
# The slots copy its registry: its server must have written it and gone.
env WINEPREFIX="$dir/wineprefix" WINEDEBUG=-all DISPLAY= WAYLAND_DISPLAY= "$wine" wineboot -i >/dev/null 2>&1
env WINEPREFIX="$dir/wineprefix" "$wineserver" -w
# A program that only waits, which keeps each slot's Wine running between the runs in it
# (scripts/wine-run.sh): otherwise every run would start Wine's own services anew.
# It waits for as many seconds as its first argument says, once it has made the file its
# second argument names (which tells that Wine is up).
printf '%s\n' '#include <stdio.h>' '#include <stdlib.h>' '#include <windows.h>' \
  'int main(int argc, char **argv)' '{' \
  '    if (argc > 2) { FILE *f = fopen(argv[2], "w"); if (f) fclose(f); }' \
  '    Sleep(1000 * (argc > 1 ? atoi(argv[1]) : 60));' '    return 0;' '}' >"$dir/keepalive.c"
$mingw-gcc-posix -O2 -o "$dir/keepalive.exe" "$dir/keepalive.c"
cat >"$dir/run" <<EOF
#!/bin/sh
# A Windows program under Wine, in a Wine prefix of its own while it runs (scripts/target-pd.sh)
exec bash '$PWD/scripts/wine-run.sh' '$dir/wineprefix' '$wine' "\$@"
EOF
cat >"$dir/pd" <<EOF
#!/bin/sh
# Pd for Windows, built from Debian's source, under Wine (scripts/target-pd.sh)
exec '$dir/run' '$dir/program/bin/pd.com' "\$@"
EOF
chmod +x "$dir/run" "$dir/pd"
version=$(sed -n 's/^Version: //p' "$dir"/puredata_*.dsc)
if ! check=$("$dir/pd" -version 2>&1); then
  echo "$check" >&2
  echo "target-pd: $dir/program/bin/pd.com does not run under $wine" >&2
  exit 1
fi
printf '%s\n%s\n' "$script" "Pd for Windows from Debian's source of puredata $version, under $("$wine" --version)" >"$dir/ready"
echo "target-pd: $platform: $(tail -1 "$dir/ready")"
