# cmake --install: the two programs, the port-access library, the sample
# schemes and the stand-alone mode's settings, the desktop entry, icon,
# AppStream metainfo, manual pages and bash completion. Every path is
# relative to the prefix, and the programs find their data and library
# relative to themselves (platform/InstallPaths), so any prefix works.
#
# The printer emulator and the CUPS backend vusb are development tools:
#   cmake --install build --component devtools

set(PS_APP_ID org.printersettings.PrinterSettings)
set(PS_DATA_DESTINATION ${CMAKE_INSTALL_DATADIR}/printer-settings)
set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/printer-settings)

install(TARGETS printer-settings printer-settings-cli
        RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/drivers/
        DESTINATION ${PS_DATA_DESTINATION}/drivers COMPONENT Runtime)
install(FILES ${CMAKE_SOURCE_DIR}/resources/printer-settings.ini
        DESTINATION ${PS_DATA_DESTINATION} COMPONENT Runtime)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/resources/Scheme
        DESTINATION ${PS_DATA_DESTINATION} COMPONENT Runtime)

set(PS_DESKTOP_DIR ${CMAKE_SOURCE_DIR}/resources/desktop)
install(FILES ${PS_DESKTOP_DIR}/${PS_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
install(FILES ${PS_DESKTOP_DIR}/${PS_APP_ID}.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT Runtime)
install(FILES ${PS_DESKTOP_DIR}/${PS_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT Runtime)
install(FILES ${PS_DESKTOP_DIR}/printer-settings-cli.bash-completion
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME printer-settings-cli COMPONENT Runtime)

# Manual pages, compressed as Debian wants them. The command list of
# printer-settings-cli.1 comes from the program itself, so the page names
# every command there is.
set(PS_MAN_OUT ${CMAKE_BINARY_DIR}/man)
add_custom_command(
  OUTPUT ${PS_MAN_OUT}/printer-settings.1.gz ${PS_MAN_OUT}/printer-settings-cli.1.gz
  COMMAND ${CMAKE_COMMAND} -DCLI=$<TARGET_FILE:printer-settings-cli>
          -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/docs/man -DOUT_DIR=${PS_MAN_OUT}
          -P ${CMAKE_SOURCE_DIR}/cmake/BuildManPages.cmake
  DEPENDS printer-settings-cli ${CMAKE_SOURCE_DIR}/docs/man/printer-settings.1
          ${CMAKE_SOURCE_DIR}/docs/man/printer-settings-cli.1.in
          ${CMAKE_SOURCE_DIR}/cmake/BuildManPages.cmake
  COMMENT "Manual pages")
add_custom_target(ps_man_pages ALL
  DEPENDS ${PS_MAN_OUT}/printer-settings.1.gz ${PS_MAN_OUT}/printer-settings-cli.1.gz)
install(FILES ${PS_MAN_OUT}/printer-settings.1.gz ${PS_MAN_OUT}/printer-settings-cli.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)

# Copyright and change log where Debian expects them.
add_custom_command(
  OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
  COMMAND sh -c "gzip -9n -c \"$1\" > \"$2.tmp\" && mv \"$2.tmp\" \"$2\""
          sh ${CMAKE_SOURCE_DIR}/packaging/changelog ${CMAKE_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(ps_changelog ALL DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT Runtime)

# Development tools, only on request.
install(TARGETS printer-emulator RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
        COMPONENT devtools EXCLUDE_FROM_ALL)
install(TARGETS vusb RUNTIME DESTINATION lib/cups/backend
        COMPONENT devtools EXCLUDE_FROM_ALL)
