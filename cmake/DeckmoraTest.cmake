# deckmora_test(<name> SOURCES ... [LIBS ...] [QT] [REALTIME] [TIMEOUT s])
#   QT:       the test program gets a QApplication (tests/support/qt_test_main.cpp, compiled once)
#   REALTIME: also built and run by the ThreadSanitizer pass (label "realtime")
# Every test program gets the allocation probe (tests/support/AllocationProbe.h): an allocation
# or a free (operator new or the C heap) or an rt::Mutex lock while a thread mixes ends it with a
# message.
function(deckmora_test name)
  cmake_parse_arguments(T "QT;REALTIME" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE deckmora_test_probe)
  if(T_QT)
    target_link_libraries(${name} PRIVATE deckmora_test_qtmain ${T_LIBS} Qt6::Widgets GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 900)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;DECKMORA_APP_DIR=${DECKMORA_APP_DIR};DECKMORA_TEST_OUT=${CMAKE_BINARY_DIR}/test-output"
    TIMEOUT ${T_TIMEOUT})
  if(T_REALTIME)
    set_property(TEST ${name} APPEND PROPERTY LABELS realtime)
    add_dependencies(realtime_tests ${name})
  endif()
endfunction()
