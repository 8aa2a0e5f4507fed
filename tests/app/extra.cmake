# Helper program of the single-instance test: it runs the settings object as
# the program does, in a process of its own.
add_executable(pg_instance_helper ${CMAKE_CURRENT_SOURCE_DIR}/app/helpers/instance_helper.cpp)
target_link_libraries(pg_instance_helper PRIVATE pgcore)
add_dependencies(test_app pg_instance_helper)
target_compile_definitions(test_app PRIVATE PG_INSTANCE_HELPER="$<TARGET_FILE:pg_instance_helper>")
