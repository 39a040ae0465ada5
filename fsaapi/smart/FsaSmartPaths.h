// The two ways a drive's SMART record is filled, both inside the caller's
// frame: from the drive's configuration-snapshot entry, or by asking the
// drive with device control requests (adapters without the snapshot).
#pragma once

#include "fsaapi/smart/FsaSmartInfo.h"

class FSAAPI_CONTEXT;

// The first reading's flag-byte bits and the status nibble.
void FsaSmartTakeFirstReading(FSA_SMART_DATA* data, uint8_t flags, uint8_t status);

FSA_STATUS FsaSmartFromSnapshot(FSAAPI_CONTEXT* context, int next, const FSA_STORAGE_DEVICE* device,
                                FSA_SMART_DATA* data);
FSA_STATUS FsaSmartFromDrive(FSAAPI_CONTEXT* context, int next, const FSA_STORAGE_DEVICE* device,
                             FSA_SMART_DATA* data);
