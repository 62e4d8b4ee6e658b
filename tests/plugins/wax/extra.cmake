# The wax-model stand-in plug-ins, built as the libraries the host services
# map "wax_bp.dll", "wdrs.dll" and "kazsolids2torvean.dll" to, in lib/plugins; lib/plugins-partial
# holds the same libraries each missing one routine.
foreach(_variant IN ITEMS full partial)
  if(_variant STREQUAL "full")
    set(_dir ${CMAKE_BINARY_DIR}/lib/plugins)
  else()
    set(_dir ${CMAKE_BINARY_DIR}/lib/plugins-partial)
  endif()
  foreach(_lib IN ITEMS wax_bp wdrs kazsolids2torvean)
    set(_t plugin_${_lib}_${_variant})
    add_library(${_t} MODULE ${CMAKE_CURRENT_LIST_DIR}/${_lib}_stand_in.cpp)
    target_include_directories(${_t} PRIVATE ${CMAKE_SOURCE_DIR})
    set_target_properties(${_t} PROPERTIES OUTPUT_NAME ${_lib} PREFIX "lib" SUFFIX ".so"
      LIBRARY_OUTPUT_DIRECTORY ${_dir} CXX_VISIBILITY_PRESET hidden)
    if(_variant STREQUAL "partial")
      target_compile_definitions(${_t} PRIVATE WAX_STAND_IN_PARTIAL)
    endif()
  endforeach()
endforeach()
