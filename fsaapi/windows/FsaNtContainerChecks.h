// Public calls that ask the host's disk layer what it keeps on a logical
// drive: fault-tolerant disk sets, dynamic disks and the host's partitions.
// This host has no such disk layer, so the drive never carries any of them.
//
// Each runs the API frame of a reading call (9 unknown handle, 123 open mode
// outside 0 to 6, 129 while paused).
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/windows/FsaWindowsHooks.h"

#include <cstdint>

// `*isFtDisk` is set to 0: no fault-tolerant disk set uses the drive. 1, or
// 7 for a null address or flag.
FSA_STATUS FsaNTCheckFTDiskOnContainer(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, int32_t* isFtDisk);

// All four answers are set to 0: no partitions of a dynamic disk, not a
// dynamic disk, not spanning other logical drives, no file system. 1, or 7
// for a null address or answer.
FSA_STATUS FsaNTCheckDynamicDiskOnContainer(FSA_HANDLE handle, const tag_FSA_CONTAINER* container,
                                            int32_t* partitionCount, int32_t* isDynamic, int32_t* spansContainers,
                                            int32_t* hasFileSystem);

// The host's partitions on the drive: 514, the host cannot list them;
// nothing is written.
FSA_STATUS FsaNTGetByContainer(FSA_HANDLE handle, const tag_FSA_CONTAINER* container, uint32_t size,
                               FSA_NT_PARTITION_INFO* info);
