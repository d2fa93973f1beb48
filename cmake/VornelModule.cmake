# vornel_module(NAME <target> OUTPUT_NAME <file name without .so> DESTINATION <folder under bin/Modules> SOURCES ...)
# A run-time module: loaded with dlopen, only its entry symbols exported.
function(vornel_module target)
  cmake_parse_arguments(M "" "OUTPUT_NAME;DESTINATION" "SOURCES" ${ARGN})
  add_library(${target} MODULE ${M_SOURCES})
  set(out ${VORNEL_MODULES_DIR})
  if(M_DESTINATION)
    set(out ${VORNEL_MODULES_DIR}/${M_DESTINATION})
  endif()
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${out}
    CXX_VISIBILITY_PRESET hidden
    C_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(M_OUTPUT_NAME)
    set_target_properties(${target} PROPERTIES OUTPUT_NAME ${M_OUTPUT_NAME})
  endif()
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()
