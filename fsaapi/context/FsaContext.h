// The state of one open adapter, behind its adapter handle.
#pragma once

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/context/FsaQorIoContainerLists.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <vector>

class CMutexHandle;
class CSemaHandle;
class CTaskCallbackManager;
class FSA_BLINK_MANAGER;
class FsaQorIoAdapterConfig;
struct FsaPartitionCache;
struct CtReadMemo;
struct FAUX_AIF_CHANNEL;
struct FAUX_COMM_CONTEXT;

// The general event callback: (handle, event code, the event's details or
// null, the caller's value). Returning 0 unsubscribes it from that event.
typedef int (*FSA_EVENT_CALLBACK)(FSA_HANDLE handle, uint32_t event, void* details, void* argument);

struct FSA_HANDLE_TABLE_ENTRY {
    FSA_HANDLE handle;
    uint32_t serial0; // first word of adapterSerial
    uint32_t serial1; // second word of adapterSerial
};

// The cache-change notification: called when the adapter's partition and
// logical-drive caches were marked stale.
typedef void (*FSA_CACHE_CHANGE_CALLBACK)(FSA_HANDLE handle, uint64_t value);

// One entry of the cache of logical-drive unique identifiers.
struct FSA_CONTAINER_UID {
    uint32_t containerNumber;
    uint32_t uniqueId;
    uint32_t adapterSerial;
};

class FSAAPI_CONTEXT {
public:
    FSAAPI_CONTEXT();
    virtual ~FSAAPI_CONTEXT();
    FSAAPI_CONTEXT(const FSAAPI_CONTEXT&) = delete;
    FSAAPI_CONTEXT& operator=(const FSAAPI_CONTEXT&) = delete;

    // Frees the per-call scratch buffer under its own mutex.
    void releaseScratch();

    uint32_t m_openState = 0;
    FSA_HANDLE m_hAdapter = nullptr;
    FSA_ACCESS m_access = FSA_ACC_READ_ONLY;

    // The general event callback, the events it wants and its value; the
    // event thread reads them while a caller may register anew.
    std::atomic<FSA_EVENT_CALLBACK> m_eventCallback{nullptr};
    std::atomic<uint32_t> m_eventMask{0}; // bit 1: deliver the adapter-closed event
    std::atomic<void*> m_eventCallbackArg{nullptr};

    uint32_t m_scsiMethod = 0;
    uint32_t m_callerApiBuild = 0;

    uint32_t m_cacheChanged = 0;
    uint64_t m_cacheChangeValue = 0;
    FSA_CACHE_CHANGE_CALLBACK m_cacheChangeCallback = nullptr;
    // Non-zero while the cached partitions and logical drives may be trusted.
    // (The event thread clears it while callers read and set it.)
    std::atomic<uint32_t> m_cacheValid{0};
    // Set once the read-write open was announced to the adapter.
    uint32_t m_updateEventsSent = 0;

    static constexpr unsigned HandleTableCapacity = 16;
    FSA_HANDLE_TABLE_ENTRY m_handleTable[HandleTableCapacity] = {};
    uint32_t m_handleTableCount = 0;

    // Event-thread state, shared between the caller and the event thread.
    std::atomic<uint32_t> m_threadStarted{0};
    // The AIF channels of FsaPollForEvent and of the event thread.
    std::atomic<FAUX_AIF_CHANNEL*> m_pollChannel{nullptr};
    std::atomic<FAUX_AIF_CHANNEL*> m_threadChannel{nullptr};
    std::atomic<uint32_t> m_threadWaiting{0};
    uint64_t m_threadId = 0;
    std::atomic<uint32_t> m_threadStopRequested{0};
    CSemaHandle* m_stopSemaphore = nullptr;
    CSemaHandle* m_threadDoneSemaphore = nullptr;
    CSemaHandle* m_threadStartedSemaphore = nullptr;
    uint32_t m_callerOwnsEventThread = 0;

    // Non-zero while the controller's I/O is paused.
    // (Read by the status query without the API mutex.)
    std::atomic<uint32_t> m_paused{0};

    FSA_GENERAL_INFO2 m_generalInfo;

    // Held for the whole of a public call (open modes other than 2 and 6).
    CMutexHandle* m_apiMutex = nullptr;
    // Non-zero while a call is inside the adapter. Written by every call
    // (busy-only modes take no mutex, and a job wait lets other calls in)
    // and read by the partition cache: atomic.
    std::atomic<uint32_t> m_busy{0};

    FAUX_COMM_CONTEXT* m_osComm = nullptr;

    // The cache of logical-drive unique identifiers, under its own mutex.
    std::vector<FSA_CONTAINER_UID> m_containerUids;
    CMutexHandle* m_containerUidMutex = nullptr;

    // Adapter-initiated FIBs waiting for the event machinery, under their mutex.
    std::list<std::vector<unsigned char>> m_aifQueue;
    uint64_t m_aifQueueWord = 0;
    CMutexHandle* m_aifQueueMutex = nullptr;

    // A malloc'ed buffer any call may leave here; freed at the end of every
    // public call. Atomic so that the end of a call that left none (nearly
    // every call) sees so without taking the mutex.
    std::atomic<void*> m_scratch{nullptr};
    CMutexHandle* m_scratchMutex = nullptr;

    // Always 0 here; a remote context cannot be closed.
    uint32_t m_remote = 0;
    // 1 when no host driver presents the adapter's logical drives; the open
    // leaves it 0 and nothing here sets it.
    uint32_t m_noHostDriver = 0;

    uint8_t m_raid6Options[340] = {};

    // Per bus: 0 absent, 1 present, 2 an expander bus (set at open).
    uint32_t m_busMode[10] = {};

    // The adapter's device table: drives by their partitions' device-table
    // key, in the adapter's order (empty until an information call fills it).
    struct DeviceTableEntry {
        uint32_t key;
        uint32_t bus;
        uint32_t target;
        uint32_t lun;
    };
    std::vector<DeviceTableEntry> m_deviceTable;

    unsigned char* m_connectorMap = nullptr; // malloc'ed
    uint32_t m_connectorMapLength = 0;
    uint32_t m_driverSupportsJbod = 0;

    // The logical-device lists and the configuration snapshot built on them.
    FsaQorIoContainerLists m_qorIoLists;
    // The configuration snapshot (ctrequests/adapter/FsaQorIoConfig.h),
    // made on first use.
    std::shared_ptr<FsaQorIoAdapterConfig> m_qorIoConfig;

    // The dynamic adapter properties as they arrived (word 44 re-encoded).
    uint8_t m_dynAdapterProps[480] = {};

    // The job-progress callbacks, made with the context.
    std::shared_ptr<CTaskCallbackManager> m_taskCallbacks;
    // The software drive blink of this adapter, made by the open.
    std::shared_ptr<FSA_BLINK_MANAGER> m_blinkManager;
    // The sorted partitions, free stretches and logical-drive identifiers,
    // made on first use; trusted while m_cacheValid is set.
    std::shared_ptr<FsaPartitionCache> m_partitionCache;
    // The kept answers of repeated configuration reads (CtReadMemoStore.h),
    // made on first use.
    std::shared_ptr<CtReadMemo> m_readMemo;
};
