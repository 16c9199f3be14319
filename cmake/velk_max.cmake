# The Max build: velk.mxe64, velk2D.mxe64 and velk3D.mxe64 for 64-bit Windows, and the MSP
# objects velk~.mxe64, velk2D~.mxe64 and velk3D~.mxe64 (cross-built with MinGW-w64,
# cmake/mingw-w64-x86_64.cmake; scripts/build-max.sh), or the bundles velk.mxo ... velk3D~.mxo
# on macOS (scripts/build-max-macos.sh; written for a Mac with Xcode's command line tools, and
# never built or tested by the project). The same sources as the Pd build, with flext's Max side
# (and its MSP side for the signal objects) compiled inline.
#
#   VELK_MAX_SDK   Cycling '74's max-sdk-base folder (default: $VELK_MAX_SDK, else
#                  ../shared/max-sdk-base next to the project's folder)
#   VELK_FLEXT_DIR the folder holding flext.h (default: Debian's /usr/include/flext; elsewhere
#                  the source/ folder of flext 0.6.2, github.com/grrrr/flext)

set(velk_default_sdk "$ENV{VELK_MAX_SDK}")
if(NOT velk_default_sdk AND EXISTS "${PROJECT_SOURCE_DIR}/../shared/max-sdk-base/c74support/max-includes/ext.h")
  get_filename_component(velk_default_sdk "${PROJECT_SOURCE_DIR}/../shared/max-sdk-base" ABSOLUTE)
endif()
set(VELK_MAX_SDK "${velk_default_sdk}" CACHE PATH "Cycling '74's max-sdk-base folder")
if(NOT EXISTS "${VELK_MAX_SDK}/c74support/max-includes/ext.h")
  message(FATAL_ERROR
    "No Max SDK at '${VELK_MAX_SDK}'. Get Cycling '74's max-sdk-base "
    "(https://github.com/Cycling74/max-sdk-base, e.g. git clone it next to this folder as "
    "../shared/max-sdk-base) and pass its folder with -DVELK_MAX_SDK=<folder>.")
endif()
set(VELK_MAX_INCLUDES "${VELK_MAX_SDK}/c74support/max-includes")
set(VELK_MSP_INCLUDES "${VELK_MAX_SDK}/c74support/msp-includes")

find_path(VELK_FLEXT_DIR flext.h PATHS /usr/include/flext /usr/local/include/flext
          NO_CMAKE_FIND_ROOT_PATH REQUIRED)

option(VELK_TESTS "Build the stand-in of Max's C API and its host program" ${VELK_TOP_LEVEL})

add_library(velk_max_flags INTERFACE)
target_include_directories(velk_max_flags SYSTEM INTERFACE
  ${VELK_FLEXT_DIR} ${VELK_MAX_INCLUDES} ${VELK_MSP_INCLUDES})
target_include_directories(velk_max_flags INTERFACE ${PROJECT_SOURCE_DIR})
# flext's Max side, compiled inline and single-threaded, as in the Pd build.
target_compile_definitions(velk_max_flags INTERFACE FLEXT_SYS=1 FLEXT_INLINE $<$<PLATFORM_ID:Darwin>:MAC_VERSION>)
velk_compiler_flags(velk_max_flags)

set(VELK_MAX_EXTERNALS_DIR ${PROJECT_BINARY_DIR}/externals)

if(WIN32)
  enable_language(RC)
endif()

# One object: the target velk2D from externals/velk2D.cpp, or the signal object velk2D~ from
# externals/velk2D_tilde.cpp, the target velk2D_tilde.
function(velk_max_external name)
  string(REPLACE "_tilde" "~" VELK_OBJECT ${name})
  if(name MATCHES "_tilde$")
    set(VELK_DESCRIPTION "point masses joined by spring-damper links, stepped once per audio sample, for Max")
  else()
    set(VELK_DESCRIPTION "point masses joined by spring-damper links, for Max")
  endif()
  if(WIN32)
    # a version resource (MinGW's windres), as the SDK's own scripts give every object
    configure_file(cmake/velk_version.rc.in ${PROJECT_BINARY_DIR}/${name}_version.rc @ONLY)
    add_library(${name} MODULE externals/${name}.cpp externals/dllmain_win.c ${PROJECT_BINARY_DIR}/${name}_version.rc)
    # Only the entry points marked for export leave the DLL; the C++ runtime is linked in, so
    # the object needs no MinGW DLLs next to it.
    target_link_libraries(${name} PRIVATE velk_max_flags
      ${VELK_MAX_INCLUDES}/x64/MaxAPI.lib ${VELK_MSP_INCLUDES}/x64/MaxAudio.lib)
    target_link_options(${name} PRIVATE -static -Wl,--exclude-all-symbols $<$<CONFIG:Release>:-s>)
    set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".mxe64" OUTPUT_NAME ${VELK_OBJECT})
  elseif(APPLE)
    add_library(${name} MODULE externals/${name}.cpp)
    # As the SDK's own scripts link: Max's functions are left to be found when Max loads the
    # bundle (the SDK's list of them), the audio API from its framework.
    find_library(VELK_MAXAUDIO_FRAMEWORK MaxAudioAPI PATHS ${VELK_MSP_INCLUDES} NO_DEFAULT_PATH
                 NO_CMAKE_FIND_ROOT_PATH REQUIRED)
    file(STRINGS ${VELK_MAX_SDK}/script/max-linker-flags.txt velk_max_linker_flags)
    separate_arguments(velk_max_linker_flags UNIX_COMMAND "${velk_max_linker_flags}")
    target_link_libraries(${name} PRIVATE velk_max_flags ${VELK_MAXAUDIO_FRAMEWORK})
    target_link_options(${name} PRIVATE ${velk_max_linker_flags})
    # The SDK's Info.plist, filled in for this object.
    set(AUTHOR_DOMAIN org.velk)
    string(REPLACE "_tilde" "-tilde" BUNDLE_IDENTIFIER ${name})  # letters, digits, "-" and "." only
    set(EXCLUDE_FROM_COLLECTIVES no)
    set(PACKAGE_VERSION ${PROJECT_VERSION})
    set(COPYRIGHT_STRING "GPL-2.0-or-later")
    configure_file(${VELK_MAX_SDK}/script/Info.plist.in ${PROJECT_BINARY_DIR}/${name}-Info.plist.in @ONLY)
    set_target_properties(${name} PROPERTIES
      BUNDLE TRUE BUNDLE_EXTENSION mxo PREFIX "" OUTPUT_NAME ${VELK_OBJECT}
      MACOSX_BUNDLE_INFO_PLIST ${PROJECT_BINARY_DIR}/${name}-Info.plist.in
      CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
    # Max looks for PkgInfo in the bundle; Apple silicon loads only signed code (ad hoc here).
    add_custom_command(TARGET ${name} POST_BUILD
      COMMAND ${CMAKE_COMMAND} -E copy ${VELK_MAX_SDK}/script/PkgInfo $<TARGET_BUNDLE_CONTENT_DIR:${name}>/PkgInfo
      COMMAND codesign -s - -f --deep $<TARGET_BUNDLE_DIR:${name}>
      VERBATIM)
  else()
    message(FATAL_ERROR "The Max build is for Windows (cross-built with MinGW-w64) and macOS; "
                        "on Linux, Max's C API exists only as the tests' stand-in (tests/max).")
  endif()
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${VELK_MAX_EXTERNALS_DIR})
endfunction()

set(VELK_MAX_OBJECTS velk velk2D velk3D velk_tilde velk2D_tilde velk3D_tilde)
foreach(name ${VELK_MAX_OBJECTS})
  velk_max_external(${name})
endforeach()

# Installing: one Max package folder velk/, for Max's Packages folder:
#   cmake --install build-max --prefix "$HOME/Documents/Max 8/Packages"
#   velk/externals/velk.mxe64 ... (or .mxo), velk/help/velk.maxhelp ...,
#   velk/docs/refpages/velk.maxref.xml ..., velk/examples/string.maxpat ...,
#   velk/package-info.json, velk/README.md, velk/LICENSE
# package-info.json names only the system and processors this build makes objects for.
if(WIN32)
  set(VELK_MAX_OS "\"windows\" : {\n\t\t\t\"platform\" : [ \"x64\" ],\n\t\t\t\"min_version\" : \"none\"\n\t\t}")
else()
  set(velk_archs ${CMAKE_OSX_ARCHITECTURES})
  if(NOT velk_archs)
    set(velk_archs ${CMAKE_SYSTEM_PROCESSOR})
  endif()
  list(TRANSFORM velk_archs REPLACE "^x86_64$" "x64")
  list(TRANSFORM velk_archs REPLACE "^arm64$" "aarch64")
  list(TRANSFORM velk_archs PREPEND "\"")
  list(TRANSFORM velk_archs APPEND "\"")
  list(JOIN velk_archs ", " velk_archs)
  set(VELK_MAX_OS "\"macintosh\" : {\n\t\t\t\"platform\" : [ ${velk_archs} ],\n\t\t\t\"min_version\" : \"none\"\n\t\t}")
endif()
configure_file(cmake/package-info.json.in ${PROJECT_BINARY_DIR}/package-info.json @ONLY)
install(TARGETS ${VELK_MAX_OBJECTS} LIBRARY DESTINATION velk/externals COMPONENT velk)
set(velk_max_help)
set(velk_max_refpages)
foreach(object velk velk2D velk3D velk~ velk2D~ velk3D~)
  list(APPEND velk_max_help help/${object}.maxhelp)
  list(APPEND velk_max_refpages help/${object}.maxref.xml)
endforeach()
install(FILES ${velk_max_help} DESTINATION velk/help COMPONENT velk)
install(FILES ${velk_max_refpages} DESTINATION velk/docs/refpages COMPONENT velk)
install(DIRECTORY examples/max/ DESTINATION velk/examples COMPONENT velk FILES_MATCHING PATTERN "*.maxpat")
install(FILES ${PROJECT_BINARY_DIR}/package-info.json README.md LICENSE DESTINATION velk COMPONENT velk)

if(WIN32 AND VELK_TESTS)
  add_subdirectory(tests/max)
endif()
