# Helpers that give every deliverable the same shape.

# zelv_sources(<var> <dir>...): every .cpp/.c under the folders, so that parallel work
# on one library never has to edit a source list.
function(zelv_sources var)
  set(out)
  foreach(dir ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
    list(APPEND out ${found})
  endforeach()
  set(${var} ${out} PARENT_SCOPE)
endfunction()

# zelv_deliverable(<Name> SOURCES ... LIBS ...): a shared library named exactly <Name>.so
# (no "lib" prefix) in the program's folder.
function(zelv_deliverable name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} SHARED ${A_SOURCES})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so" OUTPUT_NAME ${name})
  target_link_libraries(${name} PRIVATE zelv_include ${A_LIBS})
  target_link_options(${name} PRIVATE -Wl,--no-undefined)
endfunction()
