# SPDX-License-Identifier: Apache-2.0
# cmake -DCLI=... -DSOURCE_DIR=docs/man -DOUT_DIR=... -P BuildManPages.cmake
# printer-settings.1 and printer-emulator.1 as written; printer-settings-cli.1 with @COMMANDS@
# replaced by the program's own command list. Both gzip -9n compressed.
execute_process(COMMAND ${CLI} --man-commands OUTPUT_VARIABLE COMMANDS RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "printer-settings-cli --man-commands failed: ${status}")
endif()
file(MAKE_DIRECTORY ${OUT_DIR})
string(STRIP "${COMMANDS}" COMMANDS)
configure_file(${SOURCE_DIR}/printer-settings-cli.1.in ${OUT_DIR}/printer-settings-cli.1 @ONLY)
foreach(page printer-settings.1 printer-emulator.1)
  configure_file(${SOURCE_DIR}/${page} ${OUT_DIR}/${page} COPYONLY)
endforeach()
foreach(page printer-settings.1 printer-settings-cli.1 printer-emulator.1)
  execute_process(COMMAND gzip -9n -f ${OUT_DIR}/${page} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed")
  endif()
endforeach()
