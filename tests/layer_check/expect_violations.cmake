# Runs the include check on the fixture tree, whose planted violations it must
# name by file and line, and nothing else.
#   cmake -DCHECK=<pg_layer_check> -DLAYERS=<layers file> -DROOT=<fixture> -P expect_violations.cmake
execute_process(COMMAND ${CHECK} ${LAYERS} ${ROOT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 1)
  message(FATAL_ERROR "the check should fail with 1 on the fixture, it gave ${rc}")
endif()
set(expected
    "image/record.cpp:3: includes \"link/comm.h\": link is above image"
    "link/gui/form.cpp:3: includes \"ui/grid.h\": ui is above link"
    "settings/store.cpp:5: includes \"catalog/gui/colorfont_qt.h\": a core file includes widget code"
    "ui/menus/menu.cpp:4: includes \"model_ui/hub/cell_hub.h\": model_ui is above ui"
    "8 files checked; includes that break the layer order: 4")
foreach(line IN LISTS expected)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "missing from the check's report: ${line}")
  endif()
endforeach()
