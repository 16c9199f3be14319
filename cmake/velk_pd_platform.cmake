# The platform a Pd build is for, in two names:
#
#   VELK_PD_EXTENSION  the objects' file extension, one Pd of that platform looks for first, so
#                      that the objects of several platforms can lie in one velk/ folder;
#   VELK_PD_PLATFORM   deken's name of the platform: OS-CPU-32, 32 being Pd's float size.
#
#   Linux x86-64    .pd_linux   Linux-amd64-32     (as Debian's own externals; see below)
#   Linux arm64     .l_arm64    Linux-arm64-32     (cmake/aarch64-linux-gnu.cmake)
#   Linux armhf     .l_arm      Linux-armv7-32     (cmake/arm-linux-gnueabihf.cmake)
#   Windows x86-64  .m_amd64    Windows-amd64-32   (cmake/mingw-w64-x86_64.cmake, -DVELK_PD=ON)
#
# Pd on Linux looks for .l_ARCH before .pd_linux: an ARM Pd takes its own object from a folder
# that also holds the x86-64 one, and an x86-64 Pd never tries an ARM one.
string(TOLOWER "${CMAKE_SYSTEM_PROCESSOR}" velk_cpu)
if(velk_cpu MATCHES "^(x86_64|amd64)$")
  set(velk_cpu amd64)
elseif(velk_cpu MATCHES "^(aarch64|arm64)$")
  set(velk_cpu arm64)
elseif(velk_cpu MATCHES "^arm")
  set(velk_cpu arm)
endif()

if(WIN32)
  set(velk_extension .m_${velk_cpu})
  set(velk_os Windows)
elseif(velk_cpu STREQUAL "amd64")
  set(velk_extension .pd_linux)
  set(velk_os Linux)
else()
  set(velk_extension .l_${velk_cpu})
  set(velk_os Linux)
endif()
# deken names the 32-bit ARM that Debian's armhf is built for (ARMv7-A) by its version
if(velk_cpu STREQUAL "arm")
  set(velk_deken_cpu armv7)
else()
  set(velk_deken_cpu ${velk_cpu})
endif()

set(VELK_PD_EXTENSION "${velk_extension}" CACHE STRING "File extension of the Pd objects")
set(VELK_PD_PLATFORM "${velk_os}-${velk_deken_cpu}-32")
