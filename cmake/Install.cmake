# SPDX-License-Identifier: Apache-2.0
# cmake --install: the two programs, the port-access library, the sample
# schemes, the PPDs and the CUPS command filter, the desktop entry, icon,
# AppStream metainfo, manual pages and bash completion. Every path is
# relative to the prefix, and the programs find their data and library
# relative to themselves (platform/InstallPaths), so any prefix works.
#
# The printer emulator and the CUPS backend vusb are development tools:
#   cmake --install build --component devtools
# or, with -DPS_INSTALL_EMULATOR=ON (the Debian package), in the default
# install too.
option(PS_INSTALL_EMULATOR "Install printer-emulator and the vusb backend by default" OFF)

set(PS_APP_ID org.printersettings.PrinterSettings)
set(PS_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/printer-settings)
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/printer-settings)

install(TARGETS printer-settings printer-settings-cli
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/drivers/
        DESTINATION ${PS_DATA_DESTINATION}/drivers COMPONENT Runtime)
# No local settings file is installed: the installed program opens each
# queue with its own model's scheme. The stand-alone mode (a local scheme
# and a choice of local port) stays for a printer-settings.ini that names
# a scheme, as the build tree has one.

# CUPS: the PPD of each model where CUPS looks for them (lpinfo -m lists
# them), and the command filter they name in CUPS's filter folder
# (<prefix>/lib/cups/filter: /usr/lib/cups/filter with the package).
install(FILES ${PS_PPD_FILES}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/ppd/printer-settings COMPONENT Runtime)
install(TARGETS printer-settings-command
        RUNTIME DESTINATION lib/cups/filter COMPONENT Runtime)

set(PS_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)
# The machine-wide folder of the per-printer locks (platform/LockFolder):
# systemd-tmpfiles creates it at boot and when the package is installed;
# the programs create it themselves where it is missing.
set(PS_TMPFILES_DIR lib/tmpfiles.d CACHE STRING "Where the tmpfiles.d entry of the lock folder is installed")
install(FILES ${CMAKE_SOURCE_DIR}/resources/tmpfiles/printer-settings.conf
        DESTINATION ${PS_TMPFILES_DIR} COMPONENT Runtime)
install(FILES ${PS_DESKTOP_DIR}/${PS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
install(FILES ${PS_DESKTOP_DIR}/${PS_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT Runtime)
install(FILES ${PS_DESKTOP_DIR}/${PS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT Runtime)
foreach(program printer-settings printer-settings-cli)
  install(FILES ${PS_DESKTOP_DIR}/${program}.bash-completion
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME ${program} COMPONENT Runtime)
endforeach()

# Manual pages, compressed as Debian wants them. The command list of
# printer-settings-cli.1 comes from the program itself, so the page names
# every command there is.
set(PS_MAN_OUT ${CMAKE_BINARY_DIR}/man)
set(PS_MAN_PAGES printer-settings.1 printer-settings-cli.1 printer-emulator.1)
list(TRANSFORM PS_MAN_PAGES APPEND .gz OUTPUT_VARIABLE PS_MAN_FILES)
list(TRANSFORM PS_MAN_FILES PREPEND ${PS_MAN_OUT}/)
add_custom_command(
  OUTPUT ${PS_MAN_FILES}
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:printer-settings-cli>
          -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/docs/man -DOUT_DIR=${PS_MAN_OUT}
          -P ${CMAKE_SOURCE_DIR}/cmake/BuildManPages.cmake
  DEPENDS printer-settings-cli ${CMAKE_SOURCE_DIR}/docs/man/printer-settings.1
          ${CMAKE_SOURCE_DIR}/docs/man/printer-settings-cli.1.in
          ${CMAKE_SOURCE_DIR}/docs/man/printer-emulator.1
          ${CMAKE_SOURCE_DIR}/cmake/BuildManPages.cmake
  COMMENT "Manual pages")
add_custom_target(ps_man_pages ALL DEPENDS ${PS_MAN_FILES})
install(FILES ${PS_MAN_OUT}/printer-settings.1.gz ${PS_MAN_OUT}/printer-settings-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)

# The licence and the read-me (the Debian packages carry their own
# copyright file instead).
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/README.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Runtime)

# Development tools: on request, or by default with PS_INSTALL_EMULATOR.
if(PS_INSTALL_EMULATOR)
  set(PS_DEVTOOLS_EXCLUDE)
else()
  set(PS_DEVTOOLS_EXCLUDE EXCLUDE_FROM_ALL)
endif()
install(TARGETS printer-emulator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT devtools ${PS_DEVTOOLS_EXCLUDE})
install(TARGETS vusb RUNTIME DESTINATION lib/cups/backend
        COMPONENT devtools ${PS_DEVTOOLS_EXCLUDE})
install(FILES ${PS_MAN_OUT}/printer-emulator.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1
        COMPONENT devtools ${PS_DEVTOOLS_EXCLUDE})
