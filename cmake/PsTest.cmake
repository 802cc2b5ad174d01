# SPDX-License-Identifier: Apache-2.0
include(GoogleTest)

# ps_add_test(NAME SOURCES a.cpp b.cpp LIBS x y [LABELS l] [PRELOAD lib.so ...])
# One GoogleTest executable; each TEST becomes a CTest case. GUI tests run
# offscreen and every test gets a private XDG_RUNTIME_DIR. PRELOAD runs the
# test (and its discovery) with those libraries in LD_PRELOAD.
function(ps_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;PRELOAD" ${ARGN})
  # Programs install the stand-in printer driver in main(); a test that
  # links the printer layers gets it from a static initialiser instead.
  if("ps_core" IN_LIST T_LIBS OR "ps_ui" IN_LIST T_LIBS OR "ps_app_startup" IN_LIST T_LIBS)
    list(APPEND T_LIBS ps_test_stand_in_driver)
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ps_test_support GTest::gtest GTest::gmock)
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  # Only one ENVIRONMENT entry survives test discovery, so the test main
  # sets up everything else itself (offscreen platform, private home) and
  # knows the source and build folders from compile definitions. A test
  # that needs more variables sets them itself.
  set(environment "QT_QPA_PLATFORM=offscreen")
  if(T_PRELOAD)
    list(JOIN T_PRELOAD ":" preload)
    set(environment "LD_PRELOAD=${preload}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 30
    PROPERTIES ENVIRONMENT "${environment}" LABELS "${T_LABELS}" TIMEOUT 120)
endfunction()
