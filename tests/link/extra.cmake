# The simulated radio on a pseudo-terminal, as a program of its own.
add_executable(sim_radio_pty ${CMAKE_CURRENT_SOURCE_DIR}/link/tools/sim_radio_pty.cpp)
pg_own_sources(${CMAKE_CURRENT_SOURCE_DIR}/link/tools/sim_radio_pty.cpp)
target_link_libraries(sim_radio_pty PRIVATE pg_testsupport)
if(TARGET test_link)
  add_dependencies(test_link sim_radio_pty)
  target_compile_definitions(test_link PRIVATE SIM_RADIO_PTY="$<TARGET_FILE:sim_radio_pty>")
endif()
