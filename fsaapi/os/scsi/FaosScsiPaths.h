// The ways a raw SCSI command of the firmware API reaches its device, in
// the order they are tried (their routing is in FaosScsiCommand.cpp).
#pragma once

#include "fsaapi/os/scsi/FaosScsiCommand.h"
#include "fsaapi/os/scsi/FauxScsiGeneric.h"

#include <cstdint>
#include <vector>

// Where a command goes: the OS address of its device (the host and the OS
// channel, target and LUN) and the address the adapter knows it by.
struct FaosScsiAddress {
    FauxScsiAddress os;
    uint32_t channel;
    uint32_t target;
    uint32_t lun;
};

// One way a command reaches its device. `carry` sends the command and
// puts the result in `status`, or declines it (false, nothing sent) when
// the path cannot carry it.
struct FaosScsiPath {
    const char* name;
    bool (*carry)(FSAAPI_CONTEXT* context, const FSA_SCSI_COMMAND& command, const FaosScsiAddress& address,
                  FSA_STATUS& status);
};

// The paths in the order a command tries them: the first that carries it
// is its path.
const std::vector<FaosScsiPath>& faosScsiPaths();
