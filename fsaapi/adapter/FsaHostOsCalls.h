// The adapter calls whose work belongs to the host: a device handle's bus,
// target and LUN, the user-interface callback (kept, never called), the
// exposure of a grown logical drive, drive letters, operating-system links
// of logical drives and the plug-and-play wait. On Linux the host's disk
// layer answers drive letters and links with 514
// (FSA_STS_NOT_AVAILABLE_ON_OS).
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Operating-system links of logical drives are refused on this host kind.
constexpr FSA_STATUS FSA_STS_LINK_REFUSED = 533;

// Bus, target and LUN of device handle `deviceHandle`; 7 for a null output.
FSA_STATUS FsaGetBusTargetLunFromDevHandle(FSA_HANDLE handle, uint32_t deviceHandle, uint32_t* bus,
                                           uint32_t* target, uint32_t* lun);

// Stores the callback values and option for every adapter of the handle's
// adapter list, stopping at the first failure. Nothing in the API calls it.
FSA_STATUS FsaSetUiThreadCallBack(FSA_HANDLE handle, uintptr_t first, uintptr_t second, uint32_t option);
struct FSA_UI_THREAD_CALLBACK {
    uintptr_t first;
    uintptr_t second;
    uint32_t option;
};
// The values last stored for `handle`; false when none were stored.
bool FsaGetUiThreadCallBack(FSA_HANDLE handle, FSA_UI_THREAD_CALLBACK* out);

// Lets the host see the grown size of logical drive `ctr`; 1.
FSA_STATUS FsaExposeNewPhysicalSpace(FSA_HANDLE handle, uint32_t ctr);

// The host's drive-letter usage: 514 here (`*usage` untouched).
FSA_STATUS FsaGetDriveLetterUsage(FSA_HANDLE handle, uint32_t* usage);
FSA_STATUS FsaGetDriveLetterUsageEx(FSA_HANDLE handle, uint32_t index, uint32_t* usage);

// Asks the host to link or unlink a logical drive: 514 here when the open
// mode permits the operation, 122 when it does not.
FSA_STATUS FsaNTLinkForContainer(FSA_HANDLE handle, uint32_t operation, uintptr_t first, uintptr_t second);
// The same on the adapter of the handle's list whose serial is `serial`.
FSA_STATUS FsaLinkForContainerExInternal(FSA_HANDLE handle, uint32_t serial, uint32_t operation, uintptr_t first,
                                         uintptr_t second);

// Waits for the host to report a disk's removal or arrival. It waits only
// when made for a host that notifies (operating-system type 10) or when
// asked to; here the notifications arrive at once.
class PnPWindowGrabber {
public:
    explicit PnPWindowGrabber(const FSAAPI_CONTEXT* context);
    explicit PnPWindowGrabber(bool wait);
    ~PnPWindowGrabber() = default;
    PnPWindowGrabber(const PnPWindowGrabber&) = delete;
    PnPWindowGrabber& operator=(const PnPWindowGrabber&) = delete;

    bool waits() const { return wait_; }
    bool hasWindow() const { return window_; }
    void WaitForRemoval(const char* name, unsigned timeoutMilliseconds);
    void WaitForArrival(const char* name, unsigned timeoutMilliseconds);

private:
    bool wait_;
    bool window_;
};
