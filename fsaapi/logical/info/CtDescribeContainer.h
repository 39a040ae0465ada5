// Describing a logical drive the container layer knows, from its
// description record and the partitions of its members.
#pragma once

#include "fsaapi/logical/info/FsaContainerInfo.h"

#include <cstdint>

class FSAAPI_CONTEXT;
struct cttype;

enum class CtDescribeResult {
    Described,   // the record is filled
    NotReported, // the drive conflicts, or is a half of a mirror that is not shown
};

// Fills `info` (a buffer of `size` bytes) for logical drive `number` of
// firmware type `typeCode` described by `record`. Raises 5 when the buffer
// cannot hold the members, 61 for a firmware type it cannot describe, and
// the failures of the container layer.
CtDescribeResult CtDescribeContainer(FSAAPI_CONTEXT* context, uint32_t number, uint32_t typeCode, const cttype& record,
                                     FSA_CONTAINER_INFO_EXTND* info, uint32_t size);
