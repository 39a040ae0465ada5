// Device handles: the firmware's 32-bit name of a physical device, built
// from its bus, target and LUN in a wide or a narrow packing.
#pragma once

#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

constexpr uint32_t FSA_NO_DEVICE_HANDLE = 0xFFFFFFFFu;
constexpr uint32_t FSA_NO_BUS = 255;
constexpr uint32_t FSA_NO_TARGET = 0xFFFF;
constexpr uint32_t FSA_NO_LUN = 255;

// True when the adapter names its devices with wide handles.
bool FsaApiUsesWideHandles(const FSAAPI_CONTEXT* context);

uint32_t FsaApiGetBusFromDeviceHandle(const FSAAPI_CONTEXT* context, uint32_t handle);
uint32_t FsaApiGetTargetFromDeviceHandle(const FSAAPI_CONTEXT* context, uint32_t handle);
uint32_t FsaApiGetLunFromDeviceHandle(const FSAAPI_CONTEXT* context, uint32_t handle);
uint32_t FsaApiGetDevtFromBLT(const FSAAPI_CONTEXT* context, uint32_t bus, uint32_t target, uint32_t lun);

// The caller's address of the device `handle` names.
void SCSI_GetStandardID(const FSAAPI_CONTEXT* context, FSA_STORAGE_DEVICE* out, uint32_t handle);
// The handle of `device`, or -1 for a device the adapter cannot name.
uint32_t SCSI_GetInternalID(const FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device);

// The handle of the other open adapter that owns `device` (by the serial
// number in its word 12), through which a device call is made instead;
// null when the device belongs to this adapter or to none known.
FSA_HANDLE FsaApiOwningAdapterHandle(const FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device);

// One forwarded device call on this thread. Handle tables that send a device
// on from adapter to adapter without end are cut off: past as many nested
// forwards as the table has entries, `allowed()` is false.
class FsaForwardScope {
public:
    FsaForwardScope();
    ~FsaForwardScope();
    FsaForwardScope(const FsaForwardScope&) = delete;
    FsaForwardScope& operator=(const FsaForwardScope&) = delete;
    bool allowed() const { return entered_; }

private:
    bool entered_;
};
