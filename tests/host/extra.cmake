# The host tests run the built pipe-run program; they find it next to
# themselves and the example cases in the source tree.
if(TARGET tests_host_pipe_run_test AND TARGET pipe-run)
  add_dependencies(tests_host_pipe_run_test pipe-run)
  target_compile_definitions(tests_host_pipe_run_test PRIVATE
    PIPE_RUN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

# The plot helpers are part of the host program, not of a library.
if(TARGET tests_host_plot_test)
  target_sources(tests_host_plot_test PRIVATE ${CMAKE_SOURCE_DIR}/host/plot.cpp
                                             ${CMAKE_SOURCE_DIR}/host/output_files.cpp
                                             ${CMAKE_SOURCE_DIR}/host/map_file.cpp)
endif()

# The example checks run the built pipe-run too.
if(TARGET tests_host_examples_test AND TARGET pipe-run)
  add_dependencies(tests_host_examples_test pipe-run)
endif()

# The backward-march checks run the built pipe-run as well.
if(TARGET tests_host_backward_test AND TARGET pipe-run)
  add_dependencies(tests_host_backward_test pipe-run)
endif()

# The vertical-well checks run the built pipe-run on the bundled oil well,
# edited as JSON.
if(TARGET tests_host_vertical_wells_test AND TARGET pipe-run)
  add_dependencies(tests_host_vertical_wells_test pipe-run)
  find_package(nlohmann_json 3 REQUIRED)
  target_link_libraries(tests_host_vertical_wells_test PRIVATE nlohmann_json::nlohmann_json)
endif()

# The case-key checks run the built pipe-run on the bundled cases.
if(TARGET tests_host_case_keys_test AND TARGET pipe-run)
  add_dependencies(tests_host_case_keys_test pipe-run)
  target_compile_definitions(tests_host_case_keys_test PRIVATE
    PIPE_RUN_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()

# So do the well-model cases.
if(TARGET tests_host_well_models_test AND TARGET pipe-run)
  add_dependencies(tests_host_well_models_test pipe-run)
endif()

# The map file reader is part of the host program too.
if(TARGET tests_host_map_file_test)
  target_sources(tests_host_map_file_test PRIVATE ${CMAKE_SOURCE_DIR}/host/map_file.cpp)
endif()

# The map runs run the built pipe-run as well.
if(TARGET tests_host_map_run_test AND TARGET pipe-run)
  add_dependencies(tests_host_map_run_test pipe-run)
endif()

# The picture checks run the built pipe-run on the bundled examples.
if(TARGET tests_host_pictures_test AND TARGET pipe-run)
  add_dependencies(tests_host_pictures_test pipe-run)
endif()
