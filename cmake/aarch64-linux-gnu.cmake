# Cross-building the Pd objects for 64-bit ARM Linux (Raspberry Pi OS 64-bit, Debian arm64) with
# Debian's cross compiler (g++-aarch64-linux-gnu); scripts/build-target.sh arm64 uses it:
#   cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake
set(VELK_CROSS_PREFIX aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/velk_linux_cross.cmake)
