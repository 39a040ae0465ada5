// The software drive blink: a worker thread per blinking drive reads
// random blocks of the drive three times a second, so that its activity
// light shows where it sits, for a number of seconds or until stopped.
// One manager per open adapter (FSAAPI_CONTEXT::m_blinkManager).
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class CMutexHandle;
class FSAAPI_CONTEXT;

// One blinking drive.
struct tag_Blinker_Control_Entry {
    tag_Blinker_Control_Entry* Next;
    tag_Blinker_Control_Entry* Previous;
    // One-second cycles still to run: -1 until stopped, 0 stop.
    int32_t Remaining;
    FSA_STORAGE_DEVICE Device;
};

class FSA_BLINK_MANAGER {
public:
    FSA_BLINK_MANAGER();
    // Stops every worker and waits until all of them have ended. The
    // adapter context must outlive the manager.
    ~FSA_BLINK_MANAGER();
    FSA_BLINK_MANAGER(const FSA_BLINK_MANAGER&) = delete;
    FSA_BLINK_MANAGER& operator=(const FSA_BLINK_MANAGER&) = delete;

    // Starts blinking `device` for `count` seconds (-1 until stopped), or
    // changes the count of a drive already blinking (0 stops it). Returns 1;
    // raises the status of the drive lookup, 91 or 493.
    int BlinkDrive(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, int count);
    // Whether a worker still blinks `device` (same bus, target and LUN).
    bool IsDriveBlinking(const FSA_STORAGE_DEVICE* device);

    tag_Blinker_Control_Entry* LocateDeviceEntry(const FSA_STORAGE_DEVICE* device);
    void AddDeviceEntry(tag_Blinker_Control_Entry* entry);
    void UnlinkAndFreeEntry(tag_Blinker_Control_Entry* entry);

    // The worker thread's body; `argument` is a heap-allocated
    // FSA_BLINK_WORKER_ARGUMENT, freed by the worker.
    static void* FAB_WorkerRoutine(void* argument);

    // UnlinkAndFreeEntry for a caller that already holds Mutex.
    void unlinkAndFreeOnWorker(tag_Blinker_Control_Entry* entry);

    // Workers still running, under Mutex.
    uint32_t WorkerCount = 0;
    tag_Blinker_Control_Entry* Head = nullptr;
    CMutexHandle* Mutex = nullptr;
    FSAAPI_CONTEXT* Context = nullptr;
};

struct FSA_BLINK_WORKER_ARGUMENT {
    FSA_BLINK_MANAGER* manager;
    tag_Blinker_Control_Entry* entry;
};
