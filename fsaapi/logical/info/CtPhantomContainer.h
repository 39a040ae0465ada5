// Phantom logical drives: container numbers the controller does not report
// while partitions that name them as their owner are still on the drives
// (a drive half moved in from another adapter, a morph or snapshot half
// built, a drive whose container was lost). They are described from their
// partitions alone, in the ordinary extended record.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/logical/info/FsaContainerInfo.h"
#include "fsaapi/partitions/FsaPartitionRecords.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// Describes phantom logical drive `container` into `info`, a buffer of
// `size` bytes (at least the 656-byte head and one member). True when the
// number is a phantom; false otherwise, with the record's number -1 or the
// whole record cleared (a drive that is a member of a real multilevel
// drive). Raises 5 (the buffer cannot hold the members), 91, or the
// failure of the RAID 6 size request.
bool CT_GetPhantomContainer2(FSAAPI_CONTEXT* context, uint32_t container, FSA_CONTAINER_INFO_EXTND* info,
                             uint32_t size);

// True when the controller reports `container` without conflict, or a
// cached partition names it as an owner (first owner with members, second
// owner with members, a snapshot-link byte), or a cached partition carries
// the unique identifier `uid` (when non-zero). With `drivePartitionsOnly`
// set, only partitions with a start sector or of pass-through kind count.
bool CT_PhantomOrRealExists(FSAAPI_CONTEXT* context, uint32_t container, uint32_t drivePartitionsOnly, uint32_t uid);

// The first number neither real nor phantom: upward from 0 to the adapter's
// highest container number, or downward from it with `downward` set.
// Raises 17 when every number is taken.
uint32_t CT_GetNextFreeContainer(FSAAPI_CONTEXT* context, uint32_t downward, uint32_t drivePartitionsOnly);

// The unique identifier of logical drive `container` as the partitions of
// the same configuration as `reference` record it (same age and owner with
// `sameAge` set, then, failing that, the same snapshot link). `*uid` is 0
// when nothing gives one.
void CT_FindUidForCtrWithPartition(FSAAPI_CONTEXT* context, uint32_t container, const Partition* reference,
                                   uint32_t* uid, uint32_t sameAge);
