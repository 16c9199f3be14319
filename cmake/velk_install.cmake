# Installing: one folder velk/ as Pd's package manager (deken) lays a package out,
#
#   velk/velk.pd_linux velk/velk2D.pd_linux velk/velk3D.pd_linux (and velk~, velk2D~, velk3D~;
#       the extension is the platform's: cmake/velk_pd_platform.cmake)
#   velk/velk-help.pd velk/velk2D-help.pd velk/velk3D-help.pd (and velk~-help.pd ...)
#   velk/velk-string.pd velk/velk-grid.pd velk/velk-ring.pd and their help
#   velk/README.md velk/doc/velk2D-help.png velk/LICENSE velk/examples/...
#
# so that Pd finds each help patch next to its object, and the builders where the objects are.
# Only the six plain objects go in: no test library, no sanitized build.
#
# Where velk/ goes, VELK_INSTALL_DIR: a folder relative to the install prefix, or absolute.
# Left empty, it is chosen when installing, after the prefix that `cmake --install --prefix`
# gives: lib/pd-externals under /usr/local (the one folder under /usr/local that Pd on Linux
# searches), lib/pd/extra under any other prefix (~/.local/lib/pd/extra, searched for each
# user; /usr/lib/pd/extra, Debian's own folder for Pd's externals); for Windows, the prefix itself.
set(VELK_INSTALL_DIR "" CACHE STRING
    "Folder that receives velk/: relative to the install prefix, or absolute; empty: lib/pd-externals under /usr/local, lib/pd/extra under any other prefix")

if(VELK_INSTALL_DIR)
  set(VELK_PACKAGE_DIR "${VELK_INSTALL_DIR}/velk")
elseif(WIN32)
  # Pd for Windows searches folders of its own (%AppData%/Pd, Common Files/Pd): velk/ goes
  # straight into the prefix, which names one of them.
  set(VELK_PACKAGE_DIR velk)
else()
  # Read by the install script when it runs: the destinations below refer to it.
  install(CODE [[
    string(REGEX REPLACE "(.)/+$" "\\1" velk_prefix "${CMAKE_INSTALL_PREFIX}")
    if(velk_prefix STREQUAL "/usr/local")
      set(VELK_PD_DIR "lib/pd-externals")
    else()
      set(VELK_PD_DIR "lib/pd/extra")
    endif()
  ]] COMPONENT velk)
  set(VELK_PACKAGE_DIR "\${VELK_PD_DIR}/velk")
endif()

install(TARGETS velk velk2D velk3D velk_tilde velk2D_tilde velk3D_tilde LIBRARY DESTINATION "${VELK_PACKAGE_DIR}"
        COMPONENT velk)
install(FILES ${VELK_PD_PATCHES} README.md LICENSE DESTINATION "${VELK_PACKAGE_DIR}" COMPONENT velk)
# The pictures the README shows, where its links point.
install(FILES doc/velk2D-help.png DESTINATION "${VELK_PACKAGE_DIR}/doc" COMPONENT velk)
# The whole examples folder, as it is when installing: new examples and whatever files they
# open come along without a change here. The Max examples (examples/max/) go into the Max
# package only.
install(DIRECTORY examples/ DESTINATION "${VELK_PACKAGE_DIR}/examples" COMPONENT velk
        PATTERN "*~" EXCLUDE PATTERN ".*" EXCLUDE PATTERN "max" EXCLUDE)

# Removes what the last `cmake --install` of this build put in place (install_manifest.txt),
# and the folders it leaves empty inside velk/, velk/ included.
add_custom_target(uninstall
  COMMAND "${CMAKE_COMMAND}" "-DVELK_INSTALL_MANIFEST=${CMAKE_BINARY_DIR}/install_manifest.txt"
          -P "${CMAKE_CURRENT_LIST_DIR}/velk_uninstall.cmake"
  COMMENT "Uninstalling velk"
  VERBATIM)

# What scripts/deken.sh reads of this build: deken's name of its platform and the version.
file(WRITE "${PROJECT_BINARY_DIR}/velk-deken.txt" "platform=${VELK_PD_PLATFORM}\nversion=${PROJECT_VERSION}\n")
