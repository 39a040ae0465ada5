// The part of the logical-drive state checks that depends on how the drive
// is built: snapshot pairs, morphing drives, and drives on partitions or on
// other logical drives.
#pragma once

#include "fsaapi/ctrequests/logical/CtContainerRecord.h"
#include "fsaapi/base/FsaStatus.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// How deep the checks follow a snapshot drive to the drives it relates to;
// a record naming drives in a circle ends there as a broken answer.
constexpr uint32_t PCK_MAX_CONTAINER_DEPTH = 8;

// The state checks with the nesting depth of snapshot relations.
FSA_STATUS PckContainerIsAtDepth(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests, int* outFlag,
                                 uint32_t depth);

// The layout tests of drive `container` whose record `record` (type code
// `type`) has been read.
FSA_STATUS PckContainerLayersAre(FSAAPI_CONTEXT* context, uint32_t container, uint64_t tests, int* outFlag,
                                 uint32_t depth, const cttype& record, uint32_t type);
