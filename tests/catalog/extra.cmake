# The key check reads the source tree; its root comes from the build, not from
# __FILE__, which a compiler cache may have made relative.
target_compile_definitions(test_catalog PRIVATE PG_SOURCE_ROOT="${CMAKE_SOURCE_DIR}")
