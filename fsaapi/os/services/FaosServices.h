// The OS layer's small services: OS and OEM type,
// the host name, the driver's feature probes, and the calls that only
// exist for other operating systems.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/clock/FaosTime.h"
#include "common/records/aacraid/AacIoctlNumbers.h"

#include <cstdint>
#include <cwchar>

class FSAAPI_CONTEXT;

constexpr uint32_t FSA_OS_TYPE_THIS_OS = 5;
constexpr uint32_t FSA_OEM_GENERIC = 1;

uint32_t faos_GetOSType();
uint32_t faos_GetOEMWithNoContext();
// The host name as wide characters; `length` gives the capacity on entry
// and the name's length on return. Returns 1.
int faos_GetHostName(wchar_t* buffer, uint32_t* length);
int faos_GetLastError();
int faos_IsThereOCE(FSAAPI_CONTEXT* context);
// Whether the driver's version matches the API's: 9 without an OS channel.
FSA_STATUS faos_GetVersionStatus(FSAAPI_CONTEXT* context, uint32_t* status);
// Always 1; records whether the driver offers JBOD devices.
int faos_OsAndDriverSupport64BitLBA(FSAAPI_CONTEXT* context);
// Stops the process at once (for a debugger).
[[noreturn]] void faos_BreakInDebugger();

int faos_W2kOpenPnPRegistrationWindow();
void faos_W2kClosePnPRegistrationWindow();
int faos_W2kWaitOnRemovalPnPRegistrationNotification(const char* name, uint32_t timeout);
int faos_W2kWaitOnArrivalPnPRegistrationNotification(const char* name, uint32_t timeout);

// The driver's version-matching ioctl.
constexpr unsigned long FSACTL_GET_VERSION_MATCHING = StructureLayouts::AacLayout::GetVersionMatching;
