# The program itself, for the tests that start it as a process.
if(TARGET test_app)
  add_dependencies(test_app pg7700ax)
  target_compile_definitions(test_app PRIVATE PG7700AX_PROGRAM="$<TARGET_FILE:pg7700ax>")
endif()
