# The slug plug-in stand-in, as the library the host services map
# "bp_slug.dll" to, in a plug-in directory of its own; and a twin without
# its routine for the failed look-up.
set(_bp_slug_src ${CMAKE_CURRENT_LIST_DIR}/bp_slug.cpp)
foreach(_v IN ITEMS full noroutine)
  add_library(bp_slug_${_v} MODULE ${_bp_slug_src})
  set_target_properties(bp_slug_${_v} PROPERTIES OUTPUT_NAME bp_slug PREFIX lib
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/plugins/bp_slug_${_v})
endforeach()
target_compile_definitions(bp_slug_noroutine PRIVATE BP_SLUG_WITHOUT_ROUTINE)
if(TARGET tests_components_pipe_flowassurance_slug_plugin_test)
  add_dependencies(tests_components_pipe_flowassurance_slug_plugin_test bp_slug_full
    bp_slug_noroutine)
  target_compile_definitions(tests_components_pipe_flowassurance_slug_plugin_test PRIVATE
    BP_SLUG_DIR="${CMAKE_BINARY_DIR}/plugins/bp_slug_full"
    BP_SLUG_NOROUTINE_DIR="${CMAKE_BINARY_DIR}/plugins/bp_slug_noroutine")
endif()
