# The round trip through LibreOffice Calc, as a test program of its own: one
# headless start of Calc can take a minute on a busy machine.
file(GLOB _calc_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/csv/calc/*.cpp)
add_executable(test_csv_calc ${_calc_tests} ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)
pg_own_sources(${_calc_tests})
target_link_libraries(test_csv_calc PRIVATE pg_csv pg_testsupport)
gtest_discover_tests(test_csv_calc
  DISCOVERY_MODE PRE_TEST
  DISCOVERY_TIMEOUT 60
  PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 1500)

# The CSV menu cells through the cell hub, which lies above the CSV layer.
file(GLOB _hub_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/csv/hub/*.cpp)
pg_add_test_program(test_csv_hub pg_model_ui pg_testsupport_gui ${_hub_tests})

# The fuzzing harness of the CSV reader (clang's libFuzzer; not run by the
# tests): configure with -DCMAKE_CXX_COMPILER=clang++ -DPG_FUZZ=ON, see
# tests/csv/fuzz/README.md.
option(PG_FUZZ "Build the fuzzing harness of the CSV reader (clang)" OFF)
if(PG_FUZZ)
  add_executable(csv_reader_fuzz ${CMAKE_CURRENT_SOURCE_DIR}/csv/fuzz/csv_reader_fuzz.cpp)
  target_compile_options(csv_reader_fuzz PRIVATE -fsanitize=fuzzer)
  target_link_options(csv_reader_fuzz PRIVATE -fsanitize=fuzzer)
  target_compile_options(pg_csv PRIVATE -fsanitize=fuzzer-no-link)
  target_link_libraries(csv_reader_fuzz PRIVATE pg_csv)
endif()
