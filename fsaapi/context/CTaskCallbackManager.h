// The job-progress callbacks of one adapter: who wants to hear about which
// task and how often (aif/TaskCallbackCalls.h calls them and waits for the
// end of one task).
#pragma once

#include "fsaapi/base/FsaStatus.h"

#include <atomic>
#include <cstdint>

class CMutexHandle;
class CSemaHandle;
struct FSA_TASK_INFO;

// Why a progress callback is called.
enum : uint32_t {
    FSA_TASK_CALLBACK_PROGRESS = 1,
    FSA_TASK_CALLBACK_ENDED = 99, // the last call for this entry
};

// A job-progress callback: (reason, the task, the caller's value).
typedef void (*FSA_TASK_PROGRESS_CALLBACK)(uint32_t reason, FSA_TASK_INFO* info, void* userValue);

struct ProgressCallbackInfo {
    uint32_t TaskId; // 0: every task
    FSA_TASK_PROGRESS_CALLBACK Callback;
    uint32_t Step; // thousandths of progress between two calls
    uint32_t LastProgress;
    void* UserValue;
};

class CTaskCallbackManager {
public:
    // An empty manager with its semaphore and mutex; throws 485 or 489.
    CTaskCallbackManager();
    // Removes every entry, then frees the semaphore and the mutex.
    ~CTaskCallbackManager();
    CTaskCallbackManager(const CTaskCallbackManager&) = delete;
    CTaskCallbackManager& operator=(const CTaskCallbackManager&) = delete;

    // Adds an entry; the array grows 5 entries at a time. Throws 91 when it
    // cannot grow, and the manager stays as it was.
    void AddCallback(const ProgressCallbackInfo& info);
    // Removes every entry of `taskId`; 0 removes all.
    void RemoveCallback(uint32_t taskId);
    uint32_t count();

    uint32_t Count = 0;
    uint32_t Capacity = 0;
    ProgressCallbackInfo* Entries = nullptr;
    CSemaHandle* Semaphore = nullptr;
    std::atomic<uint32_t> WaitedTaskId{0};
    CMutexHandle* Mutex = nullptr;

    static constexpr uint32_t GrowthStep = 5;

    // RemoveCallback with Mutex already held.
    void removeLocked(uint32_t taskId);
};
