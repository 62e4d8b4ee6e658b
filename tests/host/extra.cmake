# pipe_run_test(<name> [SOURCE_DIR] [JSON]): the host test tests_host_<name>_test
# runs the built pipe-run, which is built first; SOURCE_DIR tells it the
# source tree (the bundled cases), JSON links the JSON library for the cases
# it edits or writes.
function(pipe_run_test name)
  cmake_parse_arguments(A "SOURCE_DIR;JSON" "" "" ${ARGN})
  set(_t tests_host_${name}_test)
  if(NOT TARGET ${_t} OR NOT TARGET pipe-run)
    return()
  endif()
  add_dependencies(${_t} pipe-run)
  if(A_JSON)
    find_package(nlohmann_json 3 REQUIRED)
    target_link_libraries(${_t} PRIVATE nlohmann_json::nlohmann_json)
  endif()
  if(A_SOURCE_DIR)
    target_compile_definitions(${_t} PRIVATE PIPE_RUN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  endif()
endfunction()

# The host tests run the built pipe-run program; they find it next to
# themselves and the example cases in the source tree.
pipe_run_test(pipe_run SOURCE_DIR)

# The plot helpers are part of the host program, not of a library.
foreach(_plot_test tests_host_plot_test tests_host_plot_steps_test)
  if(TARGET ${_plot_test})
    target_sources(${_plot_test} PRIVATE ${CMAKE_SOURCE_DIR}/host/plot.cpp
                                         ${CMAKE_SOURCE_DIR}/host/output_files.cpp
                                         ${CMAKE_SOURCE_DIR}/host/map_file.cpp)
  endif()
endforeach()

# The example checks run the built pipe-run too.
pipe_run_test(examples)

# The backward-march checks run the built pipe-run as well.
pipe_run_test(backward)

# The vertical-well checks run the built pipe-run on the bundled oil well,
# edited as JSON.
pipe_run_test(vertical_wells JSON)

# The case-key checks run the built pipe-run on the bundled cases.
pipe_run_test(case_keys SOURCE_DIR)

# So do the well-model cases.
pipe_run_test(well_models)

# The map file reader is part of the host program too.
if(TARGET tests_host_map_file_test)
  target_sources(tests_host_map_file_test PRIVATE ${CMAKE_SOURCE_DIR}/host/map_file.cpp)
endif()

# The map runs run the built pipe-run as well.
pipe_run_test(map_run)

# The picture checks run the built pipe-run on the bundled examples.
if(TARGET tests_host_pictures_test AND TARGET pipe-run)
  add_dependencies(tests_host_pictures_test pipe-run)
  # Under the sanitizers g++ 12 warns falsely about std::function inside
  # <regex> (the state of a parsed pattern), which this test uses.
  if(PIPE_SANITIZE)
    target_compile_options(tests_host_pictures_test PRIVATE -Wno-maybe-uninitialized)
  endif()
endif()

# The output checks run the built pipe-run with a plug-in that renames or
# removes its output directory in the middle of the run.
if(TARGET tests_host_outputs_test AND TARGET pipe-run)
  add_library(out_dir_plugin MODULE ${CMAKE_CURRENT_LIST_DIR}/out_dir_plugin.c)
  set_target_properties(out_dir_plugin PROPERTIES C_VISIBILITY_PRESET hidden PREFIX "lib")
  add_dependencies(tests_host_outputs_test pipe-run out_dir_plugin)
  target_compile_definitions(tests_host_outputs_test PRIVATE
    OUT_DIR_PLUGIN="$<TARGET_FILE:out_dir_plugin>")
endif()
if(TARGET tests_host_outputs_test)
  find_package(nlohmann_json 3 REQUIRED)
  target_link_libraries(tests_host_outputs_test PRIVATE nlohmann_json::nlohmann_json)
endif()

# The runs the engine ends with an error run the built pipe-run on the
# bundled cases, edited as JSON.
pipe_run_test(engine_failures SOURCE_DIR JSON)

# The heat-transfer checks run the built pipe-run on cases written as JSON,
# and call the C entry of the library themselves.
pipe_run_test(exposed_heat SOURCE_DIR JSON)
if(TARGET tests_host_exposed_heat_test AND TARGET pipe-run)
  target_link_libraries(tests_host_exposed_heat_test PRIVATE nesfield)
endif()

# The case-file checks run the built pipe-run on the bundled cases, edited
# as JSON.
pipe_run_test(case_checks SOURCE_DIR JSON)

# The engine options run the built pipe-run on the bundled flowline, edited
# as JSON.
pipe_run_test(engine_options SOURCE_DIR JSON)

# The case-file document's keys are checked against the reader's, compiled
# into the test; the help text is that of the built pipe-run.
if(TARGET tests_host_case_file_doc_test)
  target_sources(tests_host_case_file_doc_test PRIVATE ${CMAKE_SOURCE_DIR}/host/case_file.cpp)
  find_package(nlohmann_json 3 REQUIRED)
  target_link_libraries(tests_host_case_file_doc_test PRIVATE nlohmann_json::nlohmann_json)
  target_compile_definitions(tests_host_case_file_doc_test PRIVATE
    PIPE_RUN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  if(TARGET pipe-run)
    add_dependencies(tests_host_case_file_doc_test pipe-run)
  endif()
endif()

# The notes of cells that are not finite are part of the host program.
if(TARGET tests_host_non_finite_cells_test)
  target_sources(tests_host_non_finite_cells_test PRIVATE ${CMAKE_SOURCE_DIR}/host/output_files.cpp)
endif()
