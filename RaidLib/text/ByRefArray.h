// A growable array of elements of one type kept by value in one block of
// raw storage that grows in fixed steps. Sizes given to its own operations
// are in bytes; users multiply element counts by the element size.
//
// The array never runs an element's constructor or destructor: an element
// is copied in by assignment over raw bytes at insertion, moved as raw
// bytes when the storage grows or an insertion shifts the others, and left
// as it is when the array goes. It serves element types that may be moved
// byte for byte and need no destruction.
//
// The members are public: users reach element i at storage[i] for
// i < count and may set count to 0 to empty the array.
#pragma once

#include "RaidLib/text/DynamicBuffer.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <class T> class ByRefArray_TC {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "elements are moved as raw bytes and never destroyed");

public:
    static constexpr uint64_t ElementSize = sizeof(T);

    ByRefArray_TC(unsigned long initialBytes, unsigned long growBytes)
    {
        SetGrowBy(growBytes);
        AllocTo(initialBytes);
    }
    ~ByRefArray_TC() { std::free(storage); }
    ByRefArray_TC(const ByRefArray_TC&) = delete;
    ByRefArray_TC& operator=(const ByRefArray_TC&) = delete;

    // The step raised to a whole number of elements; 0 gives one element.
    void SetGrowBy(unsigned long bytes)
    {
        growBy = bytes == 0 ? ElementSize : (bytes + ElementSize - 1) / ElementSize * ElementSize;
    }

    // Resizes the storage to `bytes` raised to whole growth steps, but never
    // below the bytes of the elements held. Throws DynamicBufferException
    // code 1, the array unchanged, when memory runs out.
    unsigned long AllocTo(unsigned long bytes)
    {
        uint64_t need = bytes > count * ElementSize ? bytes : count * ElementSize;
        uint64_t wanted = (need + growBy - 1) / growBy * growBy;
        if (wanted == capacity)
            return capacity;
        if (storage != nullptr && count == 0) {
            std::free(storage);
            storage = nullptr;
            capacity = 0;
        }
        if (wanted > 0) {
            void* fresh = std::malloc(wanted);
            if (fresh == nullptr)
                throw DynamicBufferException(DynamicBufferException::AllocationFailed);
            if (storage != nullptr) {
                std::memcpy(fresh, storage, count * ElementSize);
                std::free(storage);
            }
            storage = static_cast<T*>(fresh);
            capacity = wanted;
        }
        return capacity;
    }

    // Stores a copy at `position`, shifting the elements from there up, or
    // after the last element when `position` is negative or not below
    // count. False, nothing changed, when there is no room.
    bool Insert(long position, const T& element)
    {
        if (capacity - count * ElementSize < ElementSize)
            AllocTo(capacity + ElementSize);
        if (capacity - count * ElementSize < ElementSize)
            return false;
        uint64_t at = count;
        if (position >= 0 && static_cast<uint64_t>(position) < count) {
            at = static_cast<uint64_t>(position);
            std::memmove(storage + at + 1, storage + at, (count - at) * ElementSize);
        }
        std::memcpy(static_cast<void*>(storage + at), &element, ElementSize);
        ++count;
        return true;
    }

    uint64_t capacity = 0; // bytes of storage, whole growth steps
    uint64_t growBy = 0;   // bytes, whole elements
    uint64_t count = 0;    // elements
    T* storage = nullptr;
};
