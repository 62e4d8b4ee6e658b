# The flash-cache checks run the bundled example cases through the C entry
# point, read and built into records by pipe-run's own code.
if(TARGET tests_components_pipe_marching_flash_cache_test)
  target_link_libraries(tests_components_pipe_marching_flash_cache_test PRIVATE piperun_case)
  target_compile_definitions(tests_components_pipe_marching_flash_cache_test PRIVATE
    PIPE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
