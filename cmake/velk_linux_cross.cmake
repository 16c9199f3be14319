# What the two ARM toolchain files share: Debian's cross compilers named by VELK_CROSS_PREFIX,
# its target libraries in /usr/VELK_CROSS_PREFIX, and programs built here run by Debian's
# qemu-user-static against those libraries (the model tests).
set(CMAKE_SYSTEM_NAME Linux)
find_program(CMAKE_C_COMPILER NAMES ${VELK_CROSS_PREFIX}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${VELK_CROSS_PREFIX}-g++ REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${VELK_CROSS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

if(CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(velk_qemu qemu-aarch64-static)
else()
  set(velk_qemu qemu-arm-static)
endif()
find_program(VELK_QEMU NAMES ${velk_qemu})
if(VELK_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VELK_QEMU} -L /usr/${VELK_CROSS_PREFIX})
endif()
