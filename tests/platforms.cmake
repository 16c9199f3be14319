# The other platforms the tests run on: the cross builds in VELK_PLATFORM_BUILDS
# (scripts/build-target.sh; scripts/test.sh passes build-arm64, build-armhf and build-windows).
# Each wrote velk-platform.cmake when configured: its name, its objects and test library, the
# command that runs its real Pd (Debian's ARM Pd under qemu-user, Pd for Windows built from
# Debian's source under Wine) and the one that runs its programs. For each platform P this
# defines
#
#   VELK_PLATFORMS                 the names, in order
#   VELK_PLATFORM_<P>_ENV          the environment that points a host test at that platform's
#                                  Pd and objects (pd_harness.h); VELK_PD_PLATFORM=P tells the
#                                  test where it runs, VELK_PD_DEKEN and VELK_PD_EXTENSION the
#                                  two names below
#   VELK_PLATFORM_<P>_DEKEN        deken's name of the platform, e.g. Linux-arm64-32
#   VELK_PLATFORM_<P>_EXTENSION    its objects' file extension
#   VELK_PLATFORM_<P>_FIXTURE      the ctest fixture its tests require
#
# and runs the platform's model tests there, as "P.model.*".
set(VELK_PLATFORM_BUILDS "" CACHE STRING
    "Cross builds (scripts/build-target.sh) whose objects the tests also run, in their platform's real Pd")

include(GoogleTest)
set(VELK_PLATFORMS "")
foreach(build ${VELK_PLATFORM_BUILDS})
  get_filename_component(build "${build}" ABSOLUTE BASE_DIR "${PROJECT_SOURCE_DIR}")
  if(NOT EXISTS "${build}/velk-platform.cmake")
    message(FATAL_ERROR "${build} holds no cross build of velk: make it with scripts/build-target.sh")
  endif()
  include("${build}/velk-platform.cmake")
  set(p ${VELK_PLATFORM_NAME})
  if(NOT EXISTS "${VELK_PLATFORM_PD}")
    message(FATAL_ERROR "The cross build in ${build} names no Pd to run its objects in "
                        "(VELK_PLATFORM_PD): make it with scripts/build-target.sh")
  endif()
  list(APPEND VELK_PLATFORMS ${p})
  message(STATUS "Tests on ${p}: the objects of ${build} in ${VELK_PLATFORM_PD}")
  set(VELK_PLATFORM_${p}_DEKEN "${VELK_PLATFORM_DEKEN}")
  set(VELK_PLATFORM_${p}_EXTENSION "${VELK_PLATFORM_EXTENSION}")
  set(VELK_PLATFORM_${p}_ENV
    "VELK_PD_BINARY=${VELK_PLATFORM_PD}"
    "VELK_EXTERNALS_DIR=${VELK_PLATFORM_EXTERNALS_DIR}"
    "VELK_TESTLIB_DIR=${VELK_PLATFORM_TESTLIB_DIR}"
    "VELK_PD_PLATFORM=${p}"
    "VELK_PD_DEKEN=${VELK_PLATFORM_DEKEN}"
    "VELK_PD_EXTENSION=${VELK_PLATFORM_EXTENSION}")

  # What the platform's runs need before and after them (Wine: slots of their own, made
  # afresh, and stopped when the tests are done).
  set(VELK_PLATFORM_${p}_FIXTURE velk_platform_${p})
  if(NOT VELK_PLATFORM_SETUP)
    set(VELK_PLATFORM_SETUP ${CMAKE_COMMAND} -E true)
  endif()
  add_test(NAME ${p}.setup COMMAND ${VELK_PLATFORM_SETUP})
  add_test(NAME ${p}.cleanup COMMAND ${VELK_PLATFORM_SETUP})
  set_tests_properties(${p}.setup PROPERTIES FIXTURES_SETUP velk_platform_${p} LABELS ${p})
  set_tests_properties(${p}.cleanup PROPERTIES FIXTURES_CLEANUP velk_platform_${p} LABELS ${p})

  # Under Wine, a run that printed nothing at all is made again (tests/platform_run.sh).
  set(run "${VELK_PLATFORM_RUN}")
  if(p STREQUAL "windows")
    set(run bash "${CMAKE_CURRENT_SOURCE_DIR}/platform_run.sh" "${VELK_PLATFORM_RUN}")
  endif()
  foreach(exe ${VELK_PLATFORM_MODEL_TESTS})
    get_filename_component(name "${exe}" NAME_WE)
    add_executable(${p}_${name} IMPORTED)
    set_target_properties(${p}_${name} PROPERTIES
      IMPORTED_LOCATION "${exe}" CROSSCOMPILING_EMULATOR "${run}")
    gtest_discover_tests(${p}_${name} DISCOVERY_MODE PRE_TEST TEST_PREFIX "${p}.model."
      PROPERTIES TIMEOUT 900 LABELS ${p} FIXTURES_REQUIRED velk_platform_${p})
  endforeach()
endforeach()
