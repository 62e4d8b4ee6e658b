# The C interface header, compiled as C, with its record sizes checked at
# run time.
add_executable(tests_components_pipe_model_c_header_check
  ${CMAKE_CURRENT_LIST_DIR}/c_header_check.c)
target_include_directories(tests_components_pipe_model_c_header_check PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(tests_components_pipe_model_c_header_check PROPERTIES C_STANDARD 11
  C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
add_test(NAME tests_components_pipe_model_c_header_check
  COMMAND tests_components_pipe_model_c_header_check)

# The record routines of libpipe.so called by a small C host through their
# exported names.
add_executable(tests_components_pipe_model_c_wrappers_check
  ${CMAKE_CURRENT_LIST_DIR}/c_wrappers_check.c)
target_include_directories(tests_components_pipe_model_c_wrappers_check PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(tests_components_pipe_model_c_wrappers_check PRIVATE pipe)
set_target_properties(tests_components_pipe_model_c_wrappers_check PROPERTIES C_STANDARD 11
  C_STANDARD_REQUIRED ON C_EXTENSIONS OFF)
add_test(NAME tests_components_pipe_model_c_wrappers_check
  COMMAND tests_components_pipe_model_c_wrappers_check)
