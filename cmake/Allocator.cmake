# The heap allocator the programs link.
#
# A listing builds and drops hundreds of thousands of small objects (device
# attributes, texts, list nodes), and the C library's allocator is about a
# quarter of its instructions. The programs (veldran, veldran-sim and
# veldran-bench, so that the benchmark measures what ships) link mimalloc,
# which takes the place of malloc and free for the whole process, and an
# operator new of their own over it. A sanitizer or fuzz build keeps the
# sanitizer's own allocator; there only the heap's test program
# (tests/heap/) links mimalloc.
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
  find_package(mimalloc CONFIG QUIET)
  if(TARGET mimalloc)
    # Its settings and the programs' operator new and delete over it
    # (mimalloc's own, built as C, aborts where new is to throw
    # std::bad_alloc), compiled once for every program: three compiles of
    # one source make three identical objects, which a compiler cache
    # that hard-links its results makes one file, and each compile then
    # dates the other programs' object anew, so that none is ever up to
    # date.
    add_library(heap_setup OBJECT ${CMAKE_SOURCE_DIR}/frontend/main/HeapSetUp.cpp
                                  ${CMAKE_SOURCE_DIR}/frontend/main/HeapOperatorNew.cpp)
    target_link_libraries(heap_setup PRIVATE mimalloc)
    if(VELDRAN_SANITIZE OR VELDRAN_TSAN OR VELDRAN_FUZZ)
      # Only the heap's own test program links it here, built as the
      # programs of a release build are.
      target_compile_options(heap_setup PRIVATE -fno-sanitize=all)
      message(STATUS "Allocator: the sanitizer's (a sanitized build replaces malloc itself)")
    else()
      set(veldran_allocator_target mimalloc)
      message(STATUS "Allocator: mimalloc ${mimalloc_VERSION}")
    endif()
  elseif(VELDRAN_SANITIZE OR VELDRAN_TSAN OR VELDRAN_FUZZ)
    message(STATUS "Allocator: the sanitizer's (a sanitized build replaces malloc itself)")
  else()
    message(STATUS "Allocator: the system's (mimalloc is not installed: apt-get install libmimalloc-dev)")
  endif()
else()
  message(STATUS "Allocator: the system's")
endif()

# veldran_link_heap(TARGET): TARGET allocates through mimalloc, with the
# programs' settings and operator new, whatever the build; nothing where
# mimalloc is not installed. The library comes first among the program's
# shared libraries, so its malloc and free are the ones every library
# calls.
function(veldran_link_heap target)
  if(TARGET heap_setup)
    target_link_libraries(${target} PRIVATE mimalloc)
    # Its settings, made as the program is loaded.
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:heap_setup>)
    target_link_options(${target} PRIVATE "LINKER:--no-as-needed")
  endif()
endfunction()

# veldran_link_allocator(TARGET): the program TARGET allocates through the
# chosen allocator.
function(veldran_link_allocator target)
  if(veldran_allocator_target)
    veldran_link_heap(${target})
  endif()
endfunction()
