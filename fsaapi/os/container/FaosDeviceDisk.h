// The kernel disk the aacraid driver presents for a physical device the
// adapter hands to the host as it is (a JBOD). The driver puts the
// adapter's containers on SCSI channel 0 and its physical buses on the
// channels after it (bus b is channel b + 1), the device's target and LUN
// unchanged.
#pragma once

#include "fsaapi/base/FsaTypes.h"

#include <cstddef>

class FSAAPI_CONTEXT;

// "/dev/<disk>" of the disk at the host's address of `device` in `buffer`
// (at least `bufferSize` bytes): the sd node that gives that address, else
// the disk sysfs lists below the SCSI device. An empty text when the
// adapter has no SCSI host or the host presents no disk there.
char* faos_DeviceSpecialFile(FSAAPI_CONTEXT* context, const FSA_STORAGE_DEVICE& device, char* buffer,
                             size_t bufferSize);
