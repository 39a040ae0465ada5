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

# The headers and fragments the sources include, every name the compilers
# take as C or C++ to read (scripts/cxx_source.py).
set(VELDRAN_HEADER_GLOBS *.h *.hh *.hp *.hpp *.hxx *.h++ *.H *.HPP *.inc *.inl *.ipp *.tcc *.tpp *.txx)

# The targets of a folder and of every folder below it that the build
# reads, in VAR.
function(veldran_targets_below dir var)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subs)
    veldran_targets_below(${sub} below)
    list(APPEND targets ${below})
  endforeach()
  set(${var} ${targets} PARENT_SCOPE)
endfunction()

function(veldran_json_string var text)
  string(REPLACE "\\" "\\\\" text "${text}")
  string(REPLACE "\"" "\\\"" text "${text}")
  set(${var} "\"${text}\"" PARENT_SCOPE)
endfunction()

function(veldran_json_list var)
  set(items "")
  foreach(item IN LISTS ARGN)
    veldran_json_string(quoted "${item}")
    list(APPEND items "${quoted}")
  endforeach()
  list(JOIN items ", " joined)
  set(${var} "[${joined}]" PARENT_SCOPE)
endfunction()

# The build's own list of what it compiles, written once every folder is
# read: BUILD/veldran-sources.json names each target, its type and folder,
# whether it is a test program (a program that links GoogleTest), its
# sources and the headers below its folder, hidden folders included, all
# as absolute paths. The tree's checks read it (scripts/build_sources.py).
function(veldran_write_source_list)
  veldran_targets_below(${CMAKE_SOURCE_DIR} targets)
  set(entries "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(dir ${target} SOURCE_DIR)
    get_target_property(srcs ${target} SOURCES)
    get_target_property(links ${target} LINK_LIBRARIES)
    set(sources "")
    foreach(src IN LISTS srcs)
      # A generator expression ($<TARGET_OBJECTS:...>) names another
      # target's objects, listed with that target.
      if(src MATCHES "^\\$<" OR src STREQUAL "srcs-NOTFOUND")
        continue()
      endif()
      if(NOT IS_ABSOLUTE "${src}")
        set(src "${dir}/${src}")
      endif()
      list(APPEND sources "${src}")
    endforeach()
    # A target the top folder makes has the headers beside its sources;
    # below the top lie every folder and the build folders.
    if(dir STREQUAL CMAKE_SOURCE_DIR)
      set(beside "")
      foreach(src IN LISTS sources)
        get_filename_component(folder "${src}" DIRECTORY)
        foreach(glob IN LISTS VELDRAN_HEADER_GLOBS)
          list(APPEND beside ${folder}/${glob})
        endforeach()
      endforeach()
      file(GLOB headers CONFIGURE_DEPENDS ${beside})
    else()
      set(globs "")
      foreach(glob IN LISTS VELDRAN_HEADER_GLOBS)
        list(APPEND globs ${dir}/${glob})
      endforeach()
      file(GLOB_RECURSE headers CONFIGURE_DEPENDS ${globs})
    endif()
    list(REMOVE_DUPLICATES headers)
    list(SORT headers)
    set(test false)
    if(type STREQUAL "EXECUTABLE" AND links MATCHES "(^|;)GTest::")
      set(test true)
    endif()
    veldran_json_string(name_json "${target}")
    veldran_json_string(type_json "${type}")
    veldran_json_string(dir_json "${dir}")
    veldran_json_list(sources_json ${sources})
    veldran_json_list(headers_json ${headers})
    list(APPEND entries "  {\"name\": ${name_json}, \"type\": ${type_json}, \"folder\": ${dir_json}, \"test\": ${test},\n   \"sources\": ${sources_json},\n   \"headers\": ${headers_json}}")
  endforeach()
  list(JOIN entries ",\n" joined)
  veldran_json_string(top_json "${CMAKE_SOURCE_DIR}")
  file(WRITE ${CMAKE_BINARY_DIR}/veldran-sources.json
       "{\"top\": ${top_json},\n \"targets\": [\n${joined}\n]}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL veldran_write_source_list)
