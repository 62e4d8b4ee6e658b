# The flash-cache checks run the bundled example cases through the C entry
# point, read by pipe-run's case-file reader.
if(TARGET tests_components_pipe_marching_flash_cache_test)
  find_package(nlohmann_json 3 REQUIRED)
  target_sources(tests_components_pipe_marching_flash_cache_test PRIVATE
    ${CMAKE_SOURCE_DIR}/host/case_file.cpp)
  target_link_libraries(tests_components_pipe_marching_flash_cache_test PRIVATE
    nlohmann_json::nlohmann_json wendrake)
  target_compile_definitions(tests_components_pipe_marching_flash_cache_test PRIVATE
    PIPE_TEST_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
endif()
