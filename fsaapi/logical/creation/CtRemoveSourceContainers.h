// Checking the source drives of a new composite logical drive and taking
// them out of the operating system's view to build it from them.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

class FSAAPI_CONTEXT;

// 1 when each of the `count` logical drives at `addresses` exists and may
// become part of a drive of type `newType`; 421 for the first that may
// not; a raised status as it is.
FSA_STATUS VerifySourceContainers(FSAAPI_CONTEXT* context, uint32_t newType, uint32_t count,
                                  const tag_FSA_CONTAINER* addresses);
