// The heap allocator's settings, made before anything in the process has
// allocated. Linked into each program that allocates through mimalloc (see
// cmake/Allocator.cmake).
//
// A listing of a large controller keeps megabytes of small objects (device
// attributes, texts, list nodes) in fresh heap; with 4 KiB pages every
// first touch of a page is a page fault, thousands per listing and a good
// part of the command's system time. The allocator's segments are 2 MiB
// aligned, so asking it for large OS pages lets the kernel back them with
// transparent huge pages (in the kernel's "madvise" mode too): one fault per
// 2 MiB. Where the kernel has no huge pages to give, ordinary pages serve.
//
// The allocator maps its first segment at the first allocation, which the
// C++ runtime makes while its shared library initialises, before any
// constructor of the program runs; only the program's pre-initialisers run
// earlier. Setting an option there allocates nothing. A
// MIMALLOC_LARGE_OS_PAGES setting in the environment still decides.
#include <cstring>
#include <mimalloc.h>

namespace {

constexpr char LargePagesSetting[] = "MIMALLOC_LARGE_OS_PAGES=";

bool environmentNames(char** environment, const char* setting)
{
    const std::size_t length = std::strlen(setting);
    for (char** entry = environment; entry != nullptr && *entry != nullptr; ++entry)
        if (std::strncmp(*entry, setting, length) == 0)
            return true;
    return false;
}

void setUpHeap(int, char**, char** environment)
{
    if (!environmentNames(environment, LargePagesSetting))
        mi_option_set(mi_option_large_os_pages, 1);
}

__attribute__((section(".preinit_array"), used)) void (*const heapSetUp)(int, char**, char**) = setUpHeap;

} // namespace
