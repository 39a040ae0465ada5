// Finding and using the SCSI generic node (/dev/sgN) of a device.
#pragma once

#include "fsaapi/os/FaosScsiCommand.h"

#include <string>

struct FauxScsiAddress {
    int host;
    int channel;
    int target;
    int lun;
};

// The generic node of the device at `address`: through sysfs, else by
// asking every /dev/sgN its address; "" when there is none.
std::string faux_FindScsiGenericNode(const FauxScsiAddress& address);

// Sends the command through the node with SG_IO: false when SG_IO failed
// (the caller then sends it through the adapter).
bool faux_SendScsiGeneric(const std::string& node, const FSA_SCSI_COMMAND& command);
