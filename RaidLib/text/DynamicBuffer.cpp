#include "RaidLib/text/DynamicBuffer.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
void* allocate(unsigned long size)
{
    void* storage = ::operator new(size, std::nothrow);
    if (storage == nullptr)
        throw DynamicBufferException(DynamicBufferException::AllocationFailed);
    return storage;
}
} // namespace

DynamicBuffer::DynamicBuffer(unsigned long size)
{
    if (size > 0)
        Alloc(size);
}

DynamicBuffer::DynamicBuffer(void* storage, unsigned long size)
{
    if (storage != nullptr && size > 0)
        Attach(storage, size);
}

DynamicBuffer::~DynamicBuffer() { Free(); }

void DynamicBuffer::dropStorage()
{
    if (owned != 0 && data != nullptr)
        ::operator delete(data);
    data = nullptr;
    capacity = 0;
    owned = 0;
}

// Re-attaching the buffer's own storage keeps it as it is: releasing it
// first would leave the buffer on freed memory, and it may never claim more
// bytes than it has.
void DynamicBuffer::keepOwnStorage(unsigned long size)
{
    capacity = std::min<uint64_t>(capacity, size);
}

void DynamicBuffer::Free() { dropStorage(); }

void* DynamicBuffer::Attach(void* storage, unsigned long size)
{
    if (storage != nullptr && storage == data) {
        keepOwnStorage(size);
        return data;
    }
    dropStorage();
    if (storage != nullptr && size > 0) {
        data = storage;
        capacity = size;
    }
    return data;
}

void* DynamicBuffer::Alloc(unsigned long size)
{
    dropStorage();
    if (size == 0)
        return nullptr;
    data = allocate(size);
    capacity = size;
    owned = 1;
    return data;
}

uint64_t DynamicBuffer::bytesToKeep(unsigned long size, unsigned long keep) const
{
    uint64_t k = data == nullptr ? 0 : std::min<uint64_t>(capacity, keep);
    if (size < k)
        throw DynamicBufferException(DynamicBufferException::TooSmall);
    return k;
}

void* DynamicBuffer::AllocAndPreserve(unsigned long size, unsigned long keep)
{
    if (size == 0) {
        refuseToLose(keep);
        Free();
        return nullptr;
    }
    uint64_t k = bytesToKeep(size, keep);
    moveTo(allocate(size), size, k, 1);
    return data;
}

void DynamicBuffer::refuseToLose(unsigned long keep) const
{
    if (keep > 0 && data != nullptr && capacity > 0)
        throw DynamicBufferException(DynamicBufferException::TooSmall);
}

void DynamicBuffer::moveTo(void* storage, unsigned long size, uint64_t keep, int32_t own)
{
    if (keep > 0)
        std::memmove(storage, data, keep);
    dropStorage();
    data = storage;
    capacity = size;
    owned = own;
}

void* DynamicBuffer::AttachAndPreserve(void* storage, unsigned long size, unsigned long keep)
{
    if (storage == nullptr || size == 0) {
        refuseToLose(keep);
        return nullptr;
    }
    uint64_t k = bytesToKeep(size, keep);
    if (storage == data)
        keepOwnStorage(size);
    else
        moveTo(storage, size, k, 0);
    return nullptr;
}
