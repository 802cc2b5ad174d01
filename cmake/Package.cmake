# cpack -G DEB (scripts/package): one package, printer-settings, of the
# default install (the development tools stay out). Dependencies come from
# the libraries the programs link (dpkg-shlibdeps), plus Qt's platform
# plugins, which Qt loads at run time and no linker sees.
#
# cpack installs what the build made; it does not build everything (tests,
# benchmarks) first. scripts/package builds before it packs.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME printer-settings)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Printer Settings maintainers")
set(CPACK_PACKAGE_CONTACT
    "Printer Settings maintainers <maintainers@users.noreply.c-seed-c8dc0e52.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "change the settings of Quillory invoice printers")
# The extended description only: cpack puts the summary line before it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Printer Settings reads and changes the internal settings of Quillory
ink-jet and impact invoice printers and runs their maintenance functions
(head cleaning, nozzle check, head and ink-box change, alignment, clock,
counters). printer-settings-cli backs up, restores and compares printer
settings from scripts.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcups2 is loaded at run time (dlopen), so the library scan cannot see it.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, libcups2")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "cups")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};Runtime;/")
include(CPack)
