# veldran_layer(NAME [DEPS lib...] [SYSTEM_LIBS lib...])
# One static library per folder, built from every .cpp/.c in that folder
# (recursively); dependencies point down the layers only.
function(veldran_layer name)
  cmake_parse_arguments(L "" "" "DEPS;SYSTEM_LIBS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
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
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} simulator sim_select GTest::gmock GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
                       WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       PROPERTIES TIMEOUT 300)
endfunction()
