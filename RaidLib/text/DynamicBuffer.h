// A byte area that either owns storage it allocated itself or uses storage
// its caller attached and keeps; it resizes with or without carrying its
// leading bytes over. The base of the formatting stream and the store of
// the event text.
//
// Failures throw DynamicBufferException: code 1 when storage cannot be
// allocated, code 2 when a resize would lose bytes that were to be kept.
// Attached storage is never released by the buffer.
#pragma once

#include <cstdint>

class DynamicBufferException {
public:
    enum : int32_t { AllocationFailed = 1, TooSmall = 2 };
    explicit DynamicBufferException(int32_t c) : code(c) {}

    int32_t code;
};

class DynamicBuffer {
public:
    // Empty; a size > 0 then allocates it (may throw).
    explicit DynamicBuffer(unsigned long size = 0);
    // Empty; attaches `storage` when it is given with a size > 0.
    DynamicBuffer(void* storage, unsigned long size);
    ~DynamicBuffer();
    DynamicBuffer(const DynamicBuffer&) = delete;
    DynamicBuffer& operator=(const DynamicBuffer&) = delete;

    // Releases owned storage; everything 0.
    void Free();
    // Drops the current storage (not carried over) and uses the caller's;
    // Free() when `storage` is null or `size` is 0. Returns data.
    void* Attach(void* storage, unsigned long size);
    // New owned storage of `size` bytes, content undefined; Free() for 0.
    void* Alloc(unsigned long size);
    // New owned storage of `size` bytes holding the first min(capacity,
    // keep) bytes of the old.
    void* AllocAndPreserve(unsigned long size, unsigned long keep);
    // Uses the caller's storage, moving the first min(capacity, keep)
    // bytes of the old storage to its start. Returns 0.
    void* AttachAndPreserve(void* storage, unsigned long size, unsigned long keep);

    uint64_t getCapacity() const { return capacity; }
    void* getData() const { return data; }
    bool isOwned() const { return owned != 0; }

protected:
    uint64_t capacity = 0;
    void* data = nullptr;
    int32_t owned = 0;

private:
    void dropStorage();
    void keepOwnStorage(unsigned long size);
    // The number of bytes to carry over into `size` new bytes; throws
    // code 2 when they would not fit.
    uint64_t bytesToKeep(unsigned long size, unsigned long keep) const;
    // Throws code 2 when there are bytes to keep and no new storage.
    void refuseToLose(unsigned long keep) const;
    // Carries `keep` bytes into `storage`, drops the old storage and takes
    // the new one with the given ownership.
    void moveTo(void* storage, unsigned long size, uint64_t keep, int32_t own);
};
