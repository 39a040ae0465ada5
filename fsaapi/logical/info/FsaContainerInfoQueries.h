// The public calls that describe one logical drive, or the next one after a
// given number, and the partition at a given place on a drive.
//
// Every call runs the API frame for a reading call (9 unknown handle, 123
// open mode outside 0 to 6, 129 while paused); a status raised inside is
// returned.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <cstdint>

// The logical drive `address` (next 0), or the first one after it (next 1;
// from 0 when `address` is null or its number is -1), then its operating-
// system device name. 1, 5, 6, 7, 11, 17 or 61 as FsaGetMostContainerInfo2.
FSA_STATUS FsaGetContainerInfo2(FSA_HANDLE handle, uint32_t next, const tag_FSA_CONTAINER* address,
                                FSA_CONTAINER_INFO_EXTND* info, uint32_t size);
// The same in the older form.
FSA_STATUS FsaGetContainerInfo(FSA_HANDLE handle, uint32_t next, const tag_FSA_CONTAINER* address,
                               FSA_CONTAINER_INFO* info, uint32_t size);

// 1; 5 (buffer below 656 bytes or too small for the members); 6; 7 (no
// address and next 0); 11 (no such logical drive); 17 (no further one); 61
// (a firmware type it cannot describe).
FSA_STATUS FsaGetMostContainerInfo2(FSA_HANDLE handle, uint32_t next, const tag_FSA_CONTAINER* address,
                                    FSA_CONTAINER_INFO_EXTND* info, uint32_t size);
// 1; 5 (below 560 bytes, or too small for the members: the head is
// filled); 91; any status of FsaGetMostContainerInfo2.
FSA_STATUS FsaGetMostContainerInfo(FSA_HANDLE handle, uint32_t next, const tag_FSA_CONTAINER* address,
                                   FSA_CONTAINER_INFO* info, uint32_t size);
// From the configuration snapshot: 1, 5, 7, 17.
FSA_STATUS FsaNewGetMostContainerInfo2(FSA_HANDLE handle, uint32_t next, const tag_FSA_CONTAINER* address,
                                       FSA_CONTAINER_INFO_EXTND* info, uint32_t size);

// Fill `osDeviceName` of the record's logical drive (empty when it has no
// disk). 1.
FSA_STATUS FsaGetExtendedInfo2(FSA_HANDLE handle, uint32_t next, const tag_FSA_CONTAINER* address,
                               FSA_CONTAINER_INFO_EXTND* info, uint32_t size);
FSA_STATUS FsaGetExtendedInfo(FSA_HANDLE handle, uint32_t next, const tag_FSA_CONTAINER* address,
                              FSA_CONTAINER_INFO* info, uint32_t size);

// The partition at `address` (next 0; a memberStart of 0 gives the drive's
// first one), or the one after it (next 1; the first of all when `address`
// is null). 1, 7 (no address and next 0), 13 (no such or no further partition).
FSA_STATUS FsaGetFsaPartitionInfo(FSA_HANDLE handle, uint32_t next, const FSA_PARTITION* address,
                                  FSA_PARTITION_INFO* info);
// From the configuration snapshot: 1, or 13 (also for next 1).
FSA_STATUS FsaNewGetFsaPartitionInfo(FSA_HANDLE handle, uint32_t next, const FSA_PARTITION* address,
                                     FSA_PARTITION_INFO* info);
