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
  # With clang's sanitizers the runtime comes with the program that loads the library.
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND (ZELV_SANITIZE OR ZELV_FUZZ)))
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  endif()
endfunction()

# zelv_control(<Name> SOURCES ... LIBS ...): a control plug-in loaded by its tag: a
# deliverable with the common control code linked in, whose dynamic symbols are only its
# two exports and the type information of the shared interfaces (controls/CtlExports.map).
# Hidden visibility alone leaves unique-binding copies from the standard headers exported.
function(zelv_control name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  zelv_deliverable(${name} SOURCES ${A_SOURCES} LIBS zctl_common ${A_LIBS})
  set(map ${PROJECT_SOURCE_DIR}/controls/CtlExports.map)
  target_link_options(${name} PRIVATE -Wl,--version-script=${map})
  set_property(TARGET ${name} APPEND PROPERTY LINK_DEPENDS ${map})
endfunction()

# zelv_composite(<Name> PREFIX <prefix> PARTS <sub>... LIBS ...): a deliverable made of
# part folders. Each part folder that has a CMakeLists.txt defines a static library
# <prefix>_<sub> (tests link it directly); the sources at the top of the folder and every
# part are linked whole into <Name>.so.
function(zelv_composite name)
  cmake_parse_arguments(A "" "PREFIX" "PARTS;LIBS" ${ARGN})
  set(parts)
  foreach(sub ${A_PARTS})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/CMakeLists.txt)
      add_subdirectory(${sub})
      list(APPEND parts ${A_PREFIX}_${sub})
    endif()
  endforeach()
  file(GLOB top CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # Every object of every part goes in (as a whole archive would), while the parts stay
  # ordinary link items, so that parts may link each other; their archives then add nothing.
  set(objs)
  foreach(part ${parts})
    list(APPEND objs $<TARGET_OBJECTS:${part}>)
  endforeach()
  if(top OR parts)
    if(NOT top)
      # A shared library needs one source of its own even when its parts hold all the code.
      # Written only when its text changes: a new time stamp would relink the library at
      # every configure.
      set(top ${CMAKE_CURRENT_BINARY_DIR}/${name}_parts.cpp)
      file(CONFIGURE OUTPUT ${top} CONTENT "// ${name}: all code comes from its part libraries.\n")
    endif()
    zelv_deliverable(${name} SOURCES ${top} ${objs} LIBS ${parts} zelv_shared ${A_LIBS})
  endif()
endfunction()
