# Test plug-ins: small C shared libraries that tests load with dlopen from
# the build tree, as a host loads correlation plug-ins.
set(_plugin_dir ${CMAKE_CURRENT_LIST_DIR})
foreach(p testcorr steadylib tuplugin slugtrack)
  add_library(${p} MODULE ${_plugin_dir}/${p}.c)
  target_include_directories(${p} PRIVATE ${CMAKE_SOURCE_DIR})
  set_target_properties(${p} PROPERTIES C_VISIBILITY_PRESET hidden PREFIX "lib")
endforeach()

# The tests that load them learn their paths at build time.
foreach(t tests_components_pipe_correlations_usercorr_test
          tests_components_pipe_correlations_slug_tracking_test tests_host_plugin_run_test)
  if(TARGET ${t})
    add_dependencies(${t} testcorr steadylib tuplugin slugtrack)
    if(TARGET pipe-run AND t MATCHES "^tests_host_")
      add_dependencies(${t} pipe-run)
    endif()
    target_link_libraries(${t} PRIVATE ${CMAKE_DL_LIBS})
    target_compile_definitions(${t} PRIVATE
      TESTCORR_LIBRARY="$<TARGET_FILE:testcorr>"
      STEADYLIB_LIBRARY="$<TARGET_FILE:steadylib>"
      TUPLUGIN_LIBRARY="$<TARGET_FILE:tuplugin>"
      SLUGTRACK_LIBRARY="$<TARGET_FILE:slugtrack>")
  endif()
endforeach()
