// The OS layer's small services: OS and OEM type, time of day, sleeping,
// the host name, the driver's feature probes, and the calls that only
// exist for other operating systems.
#pragma once

#include "fsaapi/core/FsaStatus.h"
#include "common/records/aacraid/AacIoctlNumbers.h"

#include <cstdint>
#include <cwchar>

class FSAAPI_CONTEXT;

struct FAOS_TIME_INFO {
    uint16_t year;
    uint16_t month;     // 1 to 12
    uint16_t dayOfWeek; // 0 = Sunday
    uint16_t day;
    uint16_t hour;
    uint16_t minute;
    uint16_t second;
    uint16_t millisecond;
};

constexpr uint32_t FSA_OS_TYPE_THIS_OS = 5;
constexpr uint32_t FSA_OEM_GENERIC = 1;

uint32_t faos_GetOSType();
uint32_t faos_GetOEMWithNoContext();
// The current time, in UTC when `utc` is non-zero, else local time.
void faos_GetTime(int utc, FAOS_TIME_INFO* time);
// Seconds since 1970 (plus the bias for local time) and the local offset
// from UTC in minutes: 0, or -1 when the clock cannot be read.
int faos_GetEpochTimeAndBias(int utc, int64_t* seconds, int32_t* biasMinutes);
void faos_Sleep(uint32_t milliseconds);
// How many times the API has waited through faos_Sleep: a caller that
// sleeps waits for the adapter to change, so no answer kept from before a
// sleep stands for one after it.
uint64_t faos_SleepCount();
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
