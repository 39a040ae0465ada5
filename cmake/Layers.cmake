# The names of the files compiled as sources: every name the compilers
# take as C or C++ to compile, as scripts/cxx_source.py reads them. CMake
# knows only some of the C++ ones, so each is marked C++ (.c stays C).
set(VELDRAN_SOURCE_GLOBS *.c *.cc *.cp *.cpp *.cxx *.c++ *.C *.CPP)

# veldran_sources(VAR)
# Every source below the current folder (recursively), in VAR.
function(veldran_sources var)
  set(globs "")
  foreach(glob IN LISTS VELDRAN_SOURCE_GLOBS)
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${glob})
  endforeach()
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${globs})
  list(REMOVE_DUPLICATES srcs)
  foreach(src IN LISTS srcs)
    if(NOT src MATCHES "\\.c$")
      set_source_files_properties(${src} PROPERTIES LANGUAGE CXX)
    endif()
  endforeach()
  set(${var} ${srcs} PARENT_SCOPE)
endfunction()

# veldran_layer(NAME [DEPS lib...] [SYSTEM_LIBS lib...])
# One static library per folder, built from every source in that folder
# (recursively); dependencies point down the layers only.
function(veldran_layer name)
  cmake_parse_arguments(L "" "" "DEPS;SYSTEM_LIBS;EXCLUDE" ${ARGN})
  veldran_sources(srcs)
  foreach(ex IN LISTS L_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${ex}")
  endforeach()
  add_library(${name} STATIC ${srcs})
  target_link_libraries(${name} PUBLIC ${L_DEPS} ${L_SYSTEM_LIBS})
endfunction()

# veldran_floors(FLOOR name... [FLOOR name...]...)
# The floors of a large layer, lowest first, called once right after its
# veldran_layer(): each name is a first-level subfolder of the layer ("."
# names the files of the layer's own folder), and the names after one FLOOR
# are siblings. A file includes from its own subfolder and from the
# subfolders of lower floors only; scripts/check-layers enforces that from
# this call's text. Here only the names are checked.
function(veldran_floors)
  set(floor 0)
  foreach(word IN LISTS ARGN)
    if(word STREQUAL "FLOOR")
      math(EXPR floor "${floor} + 1")
    elseif(floor EQUAL 0)
      message(FATAL_ERROR "veldran_floors: ${word} comes before the first FLOOR")
    elseif(NOT word STREQUAL "." AND (word MATCHES "/" OR word MATCHES "^\\." OR
                                      NOT IS_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}/${word}"))
      message(FATAL_ERROR "veldran_floors: ${word} is no subfolder of ${CMAKE_CURRENT_SOURCE_DIR}")
    endif()
  endforeach()
endfunction()

# veldran_test(NAME SOURCES... LIBS lib...)
# One GoogleTest executable per test folder; it links the simulated platform.
function(veldran_test name)
  cmake_parse_arguments(T "" "" "LIBS" ${ARGN})
  veldran_sources(srcs)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} simulator sim_select GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES TIMEOUT 300)
endfunction()
