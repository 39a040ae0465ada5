// Pass-through (JBOD) drives: a drive handed to the host as it is, outside
// every logical drive.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

enum : uint32_t {
    CT_CREATE_JBOD = 242,
    CT_DELETE_JBOD = 243,
};

// Makes `device` a pass-through drive: 1; 31 on adapters without
// pass-through drives, 12 for a drive without slice, 6 when the firmware
// refuses.
FSA_STATUS FsaCreateJBOD(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device);
// Takes `device` back from the host as a pass-through drive; as above.
FSA_STATUS FsaDeleteJBOD(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device);
// The node of the disk the host presents for `device` ("/dev/sdg") in
// `name` (`size` bytes): 1, the text empty when the host presents none;
// 7 without a device or room for a name.
FSA_STATUS FsaGetJBODDiskName(FSA_HANDLE handle, const FSA_STORAGE_DEVICE* device, char* name, uint32_t size);
