#include "fsaapi/handles/FsaHandleTable.h"
#include "fsaapi/base/sync/FaosMutex.h"

#include "fsaapi/base/FsaStatus.h"

#include <atomic>
#include <cstdlib>
#include <mutex>

namespace {

struct HandleEntry {
    uint64_t number;
    FSAAPI_CONTEXT* context;
};

struct HandleTable {
    HandleEntry* entries = nullptr;
    uint32_t capacity = 0;
    uint32_t count = 0;
    uint64_t nextNumber = FSA_FIRST_HANDLE_NUMBER;
    // Set under tableMutexGuard; read without it once it is made.
    std::atomic<CMutexHandle*> mutex{nullptr};
};

HandleTable table;
// Guards only the lazy creation and the destruction of the table mutex.
std::mutex tableMutexGuard;

// Holds the table mutex (created on first use) for one table operation.
class TableLock {
public:
    TableLock()
    {
        // Every API call looks its handle up: the guard is taken only
        // while the mutex is not made.
        mutex_ = table.mutex.load(std::memory_order_acquire);
        if (mutex_ == nullptr) {
            std::lock_guard<std::mutex> guard(tableMutexGuard);
            if (table.mutex.load(std::memory_order_relaxed) == nullptr)
                table.mutex.store(faos_CreateMutex("FsaHandleTable"), std::memory_order_release);
            mutex_ = table.mutex.load(std::memory_order_relaxed);
        }
        mutex_->waitForAndGetMutex();
    }
    ~TableLock() { mutex_->releaseMutex(); }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

private:
    CMutexHandle* mutex_;
};

} // namespace

uint64_t UtilCreateHandle(FSAAPI_CONTEXT* context)
{
    TableLock lock;
    if (table.count == table.capacity) {
        const uint32_t capacity = table.capacity + 10;
        void* grown = std::realloc(table.entries, capacity * sizeof(HandleEntry));
        if (grown == nullptr)
            return 0;
        table.entries = static_cast<HandleEntry*>(grown);
        table.capacity = capacity;
    }
    const uint64_t number = table.nextNumber++;
    table.entries[table.count++] = HandleEntry{number, context};
    return number;
}

void UtilDeleteHandle(FSA_HANDLE handle)
{
    const uint64_t number = FsaNumberFromHandle(handle);
    TableLock lock;
    for (uint32_t i = 0; i < table.count; ++i) {
        if (table.entries[i].number == number) {
            table.entries[i] = table.entries[table.count - 1];
            --table.count;
            return;
        }
    }
}

FSAAPI_CONTEXT* UtilGetContextFromHandle(FSA_HANDLE handle)
{
    const uint64_t number = FsaNumberFromHandle(handle);
    TableLock lock;
    FSAAPI_CONTEXT* found = nullptr;
    for (uint32_t i = 0; i < table.count; ++i)
        if (table.entries[i].number == number)
            found = table.entries[i].context;
    return found;
}

uint32_t UtilHandleTableCapacity()
{
    TableLock lock;
    return table.capacity;
}

int UtilFreeHandleResources()
{
    CMutexHandle* mutex = nullptr;
    {
        TableLock lock;
        std::free(table.entries);
        table.entries = nullptr;
        table.capacity = 0;
        table.count = 0;
        table.nextNumber = FSA_FIRST_HANDLE_NUMBER;
    }
    {
        std::lock_guard<std::mutex> guard(tableMutexGuard);
        mutex = table.mutex.exchange(nullptr);
    }
    try {
        faos_DestroyMutex(mutex);
    } catch (FSA_STATUS) {
    }
    return 1;
}
