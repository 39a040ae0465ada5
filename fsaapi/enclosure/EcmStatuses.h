// The statuses of enclosure management that its code names.
#pragma once

#include "fsaapi/base/FsaStatus.h"

enum : FSA_STATUS {
    FSA_STS_EM_FAILED = 257,          // the enclosure failed the request or answered out of turn
    FSA_STS_EM_BAD_SUBCOMMAND = 262,  // a subcommand past the last one
    FSA_STS_EM_BAD_COMMAND = 264,     // a command past the last one
};
