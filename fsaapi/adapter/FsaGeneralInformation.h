// The public calls that refresh and copy an adapter's general information,
// the RAID-limit refresh, the dynamic-properties read, and the requests
// that fill the record, shared with the adapter open.
#pragma once

#include "fsaapi/context/FsaGeneralInfo.h"
#include "fsaapi/adapter/FsaGeneralInfoAnswers.h"
#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

class FSAAPI_CONTEXT;

// Refreshes the record (only its dynamic part when `dynamicOnly` is
// non-zero) and copies it to `out`. No frame, no API mutex; an unknown
// handle gives the record of no adapter.
void FsaGetGeneralInformation2(FSA_HANDLE handle, FSA_GENERAL_INFO2* out, int dynamicOnly);
// The same, copying the leading part only.
void FsaGetGeneralInformation(FSA_HANDLE handle, FSA_GENERAL_INFO* out);
// The public form: a read call on `handle`, reading the adapter at `index`
// of its handle table.
FSA_STATUS FsaGetGeneralInformation2Ex(FSA_HANDLE handle, uint32_t index, FSA_GENERAL_INFO2* out, int dynamicOnly);
// Recomputes the RAID limits and the logical-drive counts.
void FsaRefreshSupportedRAIDFeatures(FSA_HANDLE handle);

// Reads the dynamic adapter properties into `properties`: 1, 31 without
// the option, the transport's status after one retry, or 72.
FSA_STATUS SendGetDynamicAdapterPropertiesFib(FSAAPI_CONTEXT* context, unsigned char (&properties)[FSA_DYN_PROPS_SIZE]);

// A 512-byte information FIB of `command` with `payloadSize` in its Size
// word, its payload cleared; the answer is left in `fib`.
FSA_STATUS FsaSendInformationFib(FSAAPI_CONTEXT* context, uint16_t command, uint16_t payloadSize, void* fib,
                                 int throwOnError);
// GetMfgPcbaSN when fsaSupportedOptions2 bit 25 is set: the serial words
// and the long serial on success; bit 25 and the long serial cleared
// otherwise. True when it gave a serial number.
bool FsaInternalReadMfgSerial(FSAAPI_CONTEXT* context);
// The adapter's identity at open: RequestAdapterInfo and, when offered,
// RequestSupplementAdapterInfo (both raise their failure), the extended
// supplement, and the record's fields from them; the OEM kind and the FIB
// limits this OS reports.
void FsaInternalReadAdapterInformation(FSAAPI_CONTEXT* context);
// AdapterEnvironmentInfo when offered; a failure withdraws the option.
void FsaInternalReadEnvironmentInfo(FSAAPI_CONTEXT* context);
// FIB 916 when fsaSupportedOptions4 bit 5 is set: the power-backup fields.
void FsaInternalReadPowerBackup(FSAAPI_CONTEXT* context);
// The serial-number rule at open: GetMfgPcbaSN, else words 24 and 28 of
// the miscellaneous status.
void FsaInternalApplySerialAtOpen(FSAAPI_CONTEXT* context, const FsaByteReader& miscStatus);

// The RAID limits from fresh container options (raises the request's
// failure): false when the adapter reports more than 128 members.
bool FsaInternalReadRaidLimits(FSAAPI_CONTEXT* context);
// The logical-drive counts (raises the request's failure): false for a
// count outside what the record can hold.
bool FsaInternalReadContainerCount(FSAAPI_CONTEXT* context);
