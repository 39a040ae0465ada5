# The heap allocator the programs link.
#
# A listing builds and drops hundreds of thousands of small objects (device
# attributes, texts, list nodes), and the C library's allocator is about a
# quarter of its instructions. The programs (veldran, veldran-sim and
# veldran-bench, so that the benchmark measures what ships) link mimalloc,
# which takes the place of malloc, free and operator new for the whole
# process. A sanitizer or fuzz build keeps the sanitizer's own allocator.
#
#   -DVELDRAN_ALLOCATOR=mimalloc   the default; the system allocator, with a
#                                  note, where the library is not installed
#   -DVELDRAN_ALLOCATOR=system     the C library's allocator
set(VELDRAN_ALLOCATOR "mimalloc" CACHE STRING "Heap allocator of the programs: mimalloc or system")
set_property(CACHE VELDRAN_ALLOCATOR PROPERTY STRINGS mimalloc system)
if(NOT VELDRAN_ALLOCATOR MATCHES "^(mimalloc|system)$")
  message(FATAL_ERROR "VELDRAN_ALLOCATOR must be mimalloc or system, not '${VELDRAN_ALLOCATOR}'")
endif()

set(veldran_allocator_target "")
if(VELDRAN_ALLOCATOR STREQUAL "mimalloc")
  if(VELDRAN_SANITIZE OR VELDRAN_TSAN OR VELDRAN_FUZZ)
    message(STATUS "Allocator: the sanitizer's (a sanitized build replaces malloc itself)")
  else()
    find_package(mimalloc CONFIG QUIET)
    if(TARGET mimalloc)
      set(veldran_allocator_target mimalloc)
      message(STATUS "Allocator: mimalloc ${mimalloc_VERSION}")
      # Its settings, compiled once for every program: three compiles of
      # one source make three identical objects, which a compiler cache
      # that hard-links its results makes one file, and each compile then
      # dates the other programs' object anew, so that none is ever up to
      # date.
      add_library(heap_setup OBJECT ${CMAKE_SOURCE_DIR}/frontend/main/HeapSetUp.cpp)
      target_link_libraries(heap_setup PRIVATE mimalloc)
    else()
      message(STATUS "Allocator: the system's (mimalloc is not installed: apt-get install libmimalloc-dev)")
    endif()
  endif()
else()
  message(STATUS "Allocator: the system's")
endif()

# veldran_link_allocator(TARGET): the program TARGET allocates through the
# chosen allocator. The library comes first among the program's shared
# libraries, so its malloc and free are the ones every library calls.
function(veldran_link_allocator target)
  if(veldran_allocator_target)
    target_link_libraries(${target} PRIVATE ${veldran_allocator_target})
    # Its settings, made as the program is loaded.
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:heap_setup>)
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
  endif()
endfunction()
