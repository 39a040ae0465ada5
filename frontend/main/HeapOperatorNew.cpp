// The programs' operator new and delete, over the heap allocator. Linked
// into each program that allocates through mimalloc (see
// cmake/Allocator.cmake), in place of the allocator's own.
//
// The allocator's library is built as C: its operator new cannot throw,
// and when memory runs out with no new-handler set it ends the process
// with abort(). These do what the language asks of operator new: a failed
// allocation calls the new-handler, when one is set, and tries again; with
// none set it throws std::bad_alloc, and the nothrow forms answer null. So
// a guard of a failed allocation (the buffer of a saved configuration, a
// firmware image) runs in the programs as it does under the C++ runtime's
// own operator new.
#include <cstddef>
#include <mimalloc.h>
#include <new>

namespace {

void* fromAllocator(std::size_t size, std::size_t alignment)
{
    return alignment <= alignof(std::max_align_t) ? mi_malloc(size) : mi_malloc_aligned(size, alignment);
}

// The block, or throws std::bad_alloc when memory is not to be had.
void* allocate(std::size_t size, std::size_t alignment)
{
    for (;;) {
        if (void* block = fromAllocator(size, alignment))
            return block;
        const std::new_handler handler = std::get_new_handler();
        if (handler == nullptr)
            throw std::bad_alloc();
        handler();
    }
}

// The block, or null; a new-handler may throw std::bad_alloc.
void* allocateOrNull(std::size_t size, std::size_t alignment) noexcept
{
    try {
        return allocate(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

std::size_t alignmentOf(std::align_val_t alignment)
{
    return static_cast<std::size_t>(alignment);
}

} // namespace

void* operator new(std::size_t size)
{
    return allocate(size, 0);
}

void* operator new[](std::size_t size)
{
    return allocate(size, 0);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, 0);
}

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, 0);
}

void* operator new(std::size_t size, std::align_val_t alignment)
{
    return allocate(size, alignmentOf(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment)
{
    return allocate(size, alignmentOf(alignment));
}

void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, alignmentOf(alignment));
}

void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept
{
    return allocateOrNull(size, alignmentOf(alignment));
}

// The allocator frees any block it gave, aligned or not, whatever its size.
void operator delete(void* block) noexcept
{
    mi_free(block);
}

void operator delete[](void* block) noexcept
{
    mi_free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    mi_free(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    mi_free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept
{
    mi_free(block);
}

void operator delete[](void* block, const std::nothrow_t&) noexcept
{
    mi_free(block);
}

void operator delete(void* block, std::align_val_t) noexcept
{
    mi_free(block);
}

void operator delete[](void* block, std::align_val_t) noexcept
{
    mi_free(block);
}

void operator delete(void* block, std::size_t, std::align_val_t) noexcept
{
    mi_free(block);
}

void operator delete[](void* block, std::size_t, std::align_val_t) noexcept
{
    mi_free(block);
}

void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    mi_free(block);
}

void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept
{
    mi_free(block);
}
