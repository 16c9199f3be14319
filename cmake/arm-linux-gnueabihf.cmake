# Cross-building the Pd objects for 32-bit ARM Linux with hardware floats (ARMv7: Raspberry Pi OS
# 32-bit on a Pi 2 or later, Debian armhf) with Debian's cross compiler (g++-arm-linux-gnueabihf);
# scripts/build-target.sh armhf uses it:
#   cmake -S . -B build-armhf --toolchain cmake/arm-linux-gnueabihf.cmake
set(VELK_CROSS_PREFIX arm-linux-gnueabihf)
set(CMAKE_SYSTEM_PROCESSOR arm)
include(${CMAKE_CURRENT_LIST_DIR}/velk_linux_cross.cmake)
