#include "fsaapi/device/blink/FsaBlinkManager.h"

#include "fsaapi/ctrequests/logical/CtFailoverRequests.h"
#include "fsaapi/base/tracing/FsaApiEntryExit.h"
#include "fsaapi/context/FsaContext.h"
#include "fsaapi/devicehandles/CtSliceFromDriveHandle.h"
#include "fsaapi/device/info/FsaStorageDeviceInfo.h"
#include "fsaapi/devicehandles/ScsiDeviceHandle.h"
#include "fsaapi/devicerequest/ScsiSendFib.h"
#include "fsaapi/base/sync/FaosMutex.h"
#include "fsaapi/base/sync/FaosSemaphore.h"
#include "fsaapi/os/services/FaosServices.h"
#include "fsaapi/base/fib/FsaBytes.h"

#include <cstdlib>
#include <new>

namespace {

constexpr uint32_t READS_PER_CYCLE = 3;
constexpr uint32_t READ_PAUSE_MILLISECONDS = 333;
constexpr uint32_t STOP_POLL_MILLISECONDS = 400;
constexpr uint32_t BLINK_READ_SIZE = 512;
constexpr uint32_t CAPACITY_RECORD_SIZE = 24;
constexpr int32_t BLINK_FOREVER = -1;

// Holds a CMutexHandle for one scope.
class MutexHold {
public:
    explicit MutexHold(CMutexHandle* mutex) : mutex_(mutex) { faos_WaitForAndGetMutex(mutex_); }
    ~MutexHold() { faos_ReleaseMutex(mutex_); }
    MutexHold(const MutexHold&) = delete;
    MutexHold& operator=(const MutexHold&) = delete;

private:
    CMutexHandle* mutex_;
};

// Takes `mutex` where nothing may be raised (a worker thread, the
// destructor): a wait that runs out is tried again.
class PatientMutexHold {
public:
    explicit PatientMutexHold(CMutexHandle* mutex) : mutex_(mutex)
    {
        for (;;) {
            try {
                faos_WaitForAndGetMutex(mutex_);
                return;
            } catch (...) {
            }
        }
    }
    ~PatientMutexHold()
    {
        try {
            faos_ReleaseMutex(mutex_);
        } catch (...) {
        }
    }
    PatientMutexHold(const PatientMutexHold&) = delete;
    PatientMutexHold& operator=(const PatientMutexHold&) = delete;

private:
    CMutexHandle* mutex_;
};

// One blink read of `slice` at a random block below `bound`. The read runs
// under the adapter's API mutex, as the container exchange needs, and is
// left out while a call holds that mutex: a blink read is worth less than
// a caller kept waiting, and a close that holds the mutex while it stops
// the workers must not wait for them in turn.
void blinkRead(FSAAPI_CONTEXT* context, uint32_t slice, uint32_t bound)
{
    const uint32_t block = static_cast<uint32_t>(std::rand()) % bound;
    unsigned char data[BLINK_READ_SIZE];
    try {
        CMutexHandle* apiMutex = context->m_apiMutex;
        if (apiMutex == nullptr) {
            CT_ReadData(context, data, sizeof data, slice, block);
            return;
        }
        if (faux_locked(apiMutex) != 0)
            return;
        MutexHold hold(apiMutex);
        CT_ReadData(context, data, sizeof data, slice, block);
    } catch (...) {
        // The read's outcome does not matter to the blink.
    }
}

} // namespace

FSA_BLINK_MANAGER::FSA_BLINK_MANAGER()
{
    FsaApiEntryExit trace("FSA_BLINK_MANAGER::FSA_BLINK_MANAGER");
    Mutex = faos_CreateMutex("FSA_BLINK_MANAGER");
}

FSA_BLINK_MANAGER::~FSA_BLINK_MANAGER()
{
    FsaApiEntryExit trace("FSA_BLINK_MANAGER::~FSA_BLINK_MANAGER");
    // The workers use this manager to the end: it is not freed while one
    // runs, however long a mutex wait takes.
    {
        PatientMutexHold hold(Mutex);
        for (tag_Blinker_Control_Entry* entry = Head; entry != nullptr; entry = entry->Next)
            entry->Remaining = 0;
    }
    for (;;) {
        {
            PatientMutexHold hold(Mutex);
            if (WorkerCount == 0)
                break;
        }
        faos_Sleep(STOP_POLL_MILLISECONDS);
    }
    try {
        faos_DestroyMutex(Mutex);
    } catch (...) {
        // A destructor raises nothing.
    }
}

int FSA_BLINK_MANAGER::BlinkDrive(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, int count)
{
    FsaApiEntryExit trace("FSA_BLINK_MANAGER::BlinkDrive");
    if (context == nullptr || device == nullptr)
        FsaThrow(FSA_STS_BAD_PARAMETER);
    if (Context == nullptr)
        Context = context;

    FSA_STORAGE_DEVICE_INFO info{};
    const FSA_STATUS found = FsaGetStorageDeviceInfo(context->m_hAdapter, 0, device, &info);
    if (found != FSA_STS_SUCCESS)
        FsaThrow(found);

    bool startFailed = false;
    {
        MutexHold hold(Mutex);
        tag_Blinker_Control_Entry* entry = LocateDeviceEntry(device);
        if (entry != nullptr) {
            entry->Remaining = count;
        } else if (count != 0) {
            entry = new (std::nothrow) tag_Blinker_Control_Entry{};
            FSA_BLINK_WORKER_ARGUMENT* argument = new (std::nothrow) FSA_BLINK_WORKER_ARGUMENT{this, entry};
            if (entry == nullptr || argument == nullptr) {
                delete entry;
                delete argument;
                FsaThrow(FSA_STS_OUT_OF_MEMORY);
            }
            entry->Device = *device;
            entry->Remaining = count;
            AddDeviceEntry(entry);
            ++WorkerCount;
            try {
                faos_CreateThread(&FSA_BLINK_MANAGER::FAB_WorkerRoutine, argument);
            } catch (...) {
                delete argument;
                UnlinkAndFreeEntry(entry);
                --WorkerCount;
                startFailed = true;
            }
        }
    }
    if (startFailed)
        FsaThrow(FSA_STS_UX_THREAD_CREATE);
    return 1;
}

bool FSA_BLINK_MANAGER::IsDriveBlinking(const FSA_STORAGE_DEVICE* device)
{
    if (device == nullptr)
        return false;
    return LocateDeviceEntry(device) != nullptr;
}

tag_Blinker_Control_Entry* FSA_BLINK_MANAGER::LocateDeviceEntry(const FSA_STORAGE_DEVICE* device)
{
    MutexHold hold(Mutex);
    for (tag_Blinker_Control_Entry* entry = Head; entry != nullptr; entry = entry->Next)
        if (FsaSameDevice(entry->Device, *device))
            return entry;
    return nullptr;
}

void FSA_BLINK_MANAGER::AddDeviceEntry(tag_Blinker_Control_Entry* entry)
{
    MutexHold hold(Mutex);
    entry->Previous = nullptr;
    entry->Next = Head;
    if (Head != nullptr)
        Head->Previous = entry;
    Head = entry;
}

void FSA_BLINK_MANAGER::UnlinkAndFreeEntry(tag_Blinker_Control_Entry* entry)
{
    MutexHold hold(Mutex);
    unlinkAndFreeOnWorker(entry);
}

void FSA_BLINK_MANAGER::unlinkAndFreeOnWorker(tag_Blinker_Control_Entry* entry)
{
    if (entry->Previous != nullptr)
        entry->Previous->Next = entry->Next;
    else if (Head == entry)
        Head = entry->Next;
    if (entry->Next != nullptr)
        entry->Next->Previous = entry->Previous;
    delete entry;
}

void* FSA_BLINK_MANAGER::FAB_WorkerRoutine(void* argument)
{
    FSA_BLINK_MANAGER* manager;
    tag_Blinker_Control_Entry* entry;
    {
        auto* given = static_cast<FSA_BLINK_WORKER_ARGUMENT*>(argument);
        manager = given->manager;
        entry = given->entry;
        delete given;
    }
    {
        FsaApiEntryExit trace("FAB_WorkerRoutine");
        FSAAPI_CONTEXT* context = manager->Context;
        bool running = false;
        uint32_t slice = 0;
        uint32_t bound = 0;
        try {
            const uint32_t handle = SCSI_GetInternalID(context, &entry->Device);
            slice = static_cast<uint32_t>(CT_GetSliceFromDriveHandle(context, static_cast<int>(handle), 1, nullptr));
            unsigned char capacity[CAPACITY_RECORD_SIZE] = {};
            if (SCSI_sendfib(context, handle, GetDeviceCapacity, capacity, sizeof capacity, 0) == FSA_STS_SUCCESS) {
                bound = FsaByteReader(capacity, sizeof capacity).u32(0);
                running = bound != 0;
            }
        } catch (...) {
            running = false; // no slice or no answer: nothing to blink
        }
        if (!running) {
            PatientMutexHold hold(manager->Mutex);
            manager->unlinkAndFreeOnWorker(entry);
        }
        while (running) {
            for (uint32_t read = 0; read < READS_PER_CYCLE; ++read) {
                faos_Sleep(READ_PAUSE_MILLISECONDS);
                blinkRead(context, slice, bound);
            }
            PatientMutexHold hold(manager->Mutex);
            if (entry->Remaining == 0) {
                manager->unlinkAndFreeOnWorker(entry);
                running = false;
            } else if (entry->Remaining != BLINK_FOREVER) {
                --entry->Remaining;
            }
        }
    }
    // The last touch of the manager: once the count is down its owner may
    // destroy it.
    PatientMutexHold hold(manager->Mutex);
    --manager->WorkerCount;
    return nullptr;
}
