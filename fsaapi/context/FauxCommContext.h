// The OS communication record of an open adapter: the descriptor of its
// device node, its short name, the "aif" mutex of its event channels, the
// three event-channel entries and the SCSI host number the aacraid driver
// gave it.
#pragma once

#include "fsaapi/base/sync/FaosMutex.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

class CSemaHandle;

// One AIF channel entry: an event channel the driver keeps for this process.
// Changed under the record's "aif" mutex; a closer reads Busy after leaving it.
struct FAUX_AIF_CHANNEL {
    uint32_t Index = 0; // for traces, from a process-wide counter 0..9999
    std::atomic<std::thread::id> OwnerThread{}; // none until opened
    std::atomic<uint32_t> InUse{0};
    std::atomic<uint32_t> DriverChannelId{0};
    std::atomic<uint32_t> Busy{0};     // a get is in progress
    std::atomic<uint32_t> WaitFlag{0}; // the get in progress waits
    std::atomic<uint32_t> CloseRequested{0};
    CSemaHandle* WakeSemaphore = nullptr; // posted by a closer to release a get
    CSemaHandle* DoneSemaphore = nullptr; // posted by the get once it let go
};

// The record owns the descriptor: it is closed with the record.
struct FAUX_COMM_CONTEXT {
    static constexpr unsigned AifChannelCount = 3;

    int fd = -1;
    std::string shortName; // lower case, for example aac0
    CMutexHandle* aifMutex = nullptr;
    FAUX_AIF_CHANNEL aifChannels[AifChannelCount];
    int scsiHostNumber = -1;

    // Throws the status of a mutex or semaphore that cannot be made,
    // leaving nothing behind.
    FAUX_COMM_CONTEXT();
    ~FAUX_COMM_CONTEXT();
    FAUX_COMM_CONTEXT(const FAUX_COMM_CONTEXT&) = delete;
    FAUX_COMM_CONTEXT& operator=(const FAUX_COMM_CONTEXT&) = delete;

private:
    void release();
};
