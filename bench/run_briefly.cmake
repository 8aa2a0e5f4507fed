# Runs one benchmark program in a short form, as a test: a small minimum time
# per benchmark and, where a benchmark takes seconds whatever the minimum
# (FILTER), only the others. Without a display and without QT_QPA_PLATFORM,
# so a widget benchmark must choose the off-screen platform itself. The
# program's configuration, cache, data, runtime and temporary folders are in
# FOLDER, removed afterwards. Fails unless the program ends with exit 0,
# prints a figure, reports no benchmark error and leaves no temporary file.
#   cmake -DPROGRAM=... -DFOLDER=... [-DFILTER=...] -P run_briefly.cmake
foreach(var PROGRAM FOLDER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_briefly.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${FOLDER}")
file(MAKE_DIRECTORY "${FOLDER}/config" "${FOLDER}/cache" "${FOLDER}/data" "${FOLDER}/state" "${FOLDER}/run"
     "${FOLDER}/tmp")
# Qt accepts a runtime folder only if its owner alone may enter it.
file(CHMOD "${FOLDER}/run" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)

set(args --benchmark_min_time=0.01 --benchmark_color=false)
if(DEFINED FILTER)
  list(APPEND args "--benchmark_filter=${FILTER}")
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
          "XDG_CONFIG_HOME=${FOLDER}/config" "XDG_CACHE_HOME=${FOLDER}/cache" "XDG_DATA_HOME=${FOLDER}/data"
          "XDG_STATE_HOME=${FOLDER}/state" "XDG_RUNTIME_DIR=${FOLDER}/run" "TMPDIR=${FOLDER}/tmp"
          "${PROGRAM}" ${args}
  RESULT_VARIABLE status
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  TIMEOUT 120)
message("${output}${errors}")

get_filename_component(name "${PROGRAM}" NAME)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "${name} ended with \"${status}\", not with exit 0")
endif()
# A figure: a benchmark's row with its time, "BM_Name   12.3 ms   12.3 ms   5".
if(NOT output MATCHES "\nBM_[^ \n]+ +[0-9.]+ (ns|us|ms|s) ")
  message(FATAL_ERROR "${name} printed no figure")
endif()
if(output MATCHES "ERROR OCCURRED")
  message(FATAL_ERROR "${name} reported a benchmark that failed")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true "${FOLDER}/tmp/*")
if(left)
  message(FATAL_ERROR "${name} left temporary files behind: ${left}")
endif()
file(REMOVE_RECURSE "${FOLDER}")
