include(GoogleTest)

# ps_add_test(NAME SOURCES a.cpp b.cpp LIBS x y [LABELS l] [ENV K=V ...])
# One GoogleTest executable; each TEST becomes a CTest case. GUI tests run
# offscreen and every test gets a private XDG_RUNTIME_DIR.
function(ps_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} ps_test_support GTest::gtest GTest::gmock)
  set(env QT_QPA_PLATFORM=offscreen
          PS_TEST_BIN_DIR=${CMAKE_BINARY_DIR}/bin
          PS_SOURCE_DIR=${CMAKE_SOURCE_DIR}
          ${T_ENV})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 30
    PROPERTIES ENVIRONMENT "${env}" LABELS "${T_LABELS}" TIMEOUT 120)
endfunction()
