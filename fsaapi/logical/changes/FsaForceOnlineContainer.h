// Forcing a failed logical drive back online.
#pragma once

#include "fsaapi/base/FsaStatus.h"
#include "fsaapi/base/FsaTypes.h"

#include <cstdint>

enum : uint32_t {
    CT_ENABLE_RAID_ENHANCED = 224,
};

enum : FSA_STATUS {
    FSA_STS_FORCE_ONLINE_NO_FIRST_FAILED = 612,
    FSA_STS_FORCE_ONLINE_613 = 613,
    FSA_STS_FORCE_ONLINE_614 = 614,
    FSA_STS_FORCE_ONLINE_615 = 615,
    FSA_STS_FORCE_ONLINE_ALREADY_ONLINE = 616,
    FSA_STS_FORCE_ONLINE_617 = 617,
    FSA_STS_FORCE_ONLINE_618 = 618,
};

// Write call (modes 1, 3, 6; else 122). Sends force-online `command`
// (non-zero, else 7 and nothing is sent) with `value` for the logical
// drive at `address` (7 when null). 1 when the controller did it; 37 for a
// VM failure or a failed exchange; 38 for a wrong echo; the controller's
// refusal as 11 or 612 to 618; 6 for any other answer; a transport
// failure as it is.
FSA_STATUS FsaContainerForceOnline(FSA_HANDLE handle, const tag_FSA_CONTAINER* address, uint32_t command,
                                   uint32_t value);
