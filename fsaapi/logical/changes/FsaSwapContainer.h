// Renumbering a logical drive to number 0.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

// Write call (modes 1, 3, 6; else 122). Makes `containerNumber` number 0
// and gives the former number 0 the number `containerNumber`, passing
// through the highest free number. 1; 37 for any failure, the moves
// already made staying in place.
FSA_STATUS FsaContainerSwapDrives(FSA_HANDLE handle, uint32_t containerNumber);
