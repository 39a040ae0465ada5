// How many partitions the adapter already keeps on one drive.
#pragma once

#include "fsaapi/events/FsaEventRecords.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// The partitions of this adapter's logical drives that the (refreshed)
// partition cache holds on the drive at `device`'s bus, target and LUN,
// counting only those with a start sector. Partitions that a morph links
// together (record byte 106 set) count as one. 0 for a null device. Raises
// the failure of the cache refresh.
uint32_t CT_GetNumberOfPartitionsAlreadyOnDevice(FSAAPI_CONTEXT* context, const FSA_SCSI_DEVICE* device);
