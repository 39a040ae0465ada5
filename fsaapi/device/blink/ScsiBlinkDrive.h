// The software blink of a drive, through the adapter's blink manager.
#pragma once

#include "fsaapi/base/FsaTypes.h"

class FSAAPI_CONTEXT;

// Blinks `device` for `seconds` (-1 until stopped, 0 stops it); raises the
// blink manager's failures, and 6 for a context without a blink manager.
void SCSI_BlinkDrive(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE* device, int seconds);
