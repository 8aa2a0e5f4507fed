# The program itself, for the tests that start it as a process.
if(TARGET test_app)
  add_dependencies(test_app pg7700ax)
  target_compile_definitions(test_app PRIVATE PG7700AX_PROGRAM="$<TARGET_FILE:pg7700ax>")
endif()

# The memory sheet tests type into the sheets with QTest.
if(TARGET test_app)
  target_link_libraries(test_app PRIVATE Qt6::Test)
endif()

# The set-up script test reads setup.sh from the source tree.
if(TARGET test_app)
  target_compile_definitions(test_app PRIVATE PG_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
endif()
