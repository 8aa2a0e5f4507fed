# Helper program of the single-instance test: it runs the settings object as
# the program does, in a process of its own.
add_executable(pg_instance_helper ${CMAKE_CURRENT_SOURCE_DIR}/settings/helpers/instance_helper.cpp)
pg_own_sources(${CMAKE_CURRENT_SOURCE_DIR}/settings/helpers/instance_helper.cpp)
target_link_libraries(pg_instance_helper PRIVATE pg_settings)
add_dependencies(test_settings pg_instance_helper)
target_compile_definitions(test_settings PRIVATE PG_INSTANCE_HELPER="$<TARGET_FILE:pg_instance_helper>")
