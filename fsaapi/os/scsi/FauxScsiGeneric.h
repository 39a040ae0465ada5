// Finding and using the SCSI generic node (/dev/sgN) of a device.
#pragma once

#include "fsaapi/os/scsi/FaosScsiCommand.h"

#include <string>

struct FauxScsiAddress {
    int host;
    int channel;
    int target;
    int lun;
};

// Appends the address as "host:channel:target:lun", each part in decimal.
void faux_AppendScsiAddress(std::string& text, const FauxScsiAddress& address);

// What a walk of the /dev/sgN nodes learns, kept by a caller that looks up
// many devices in one discovery so that each node is asked once: `recall`
// gives what `keep` kept under a key, false when nothing is kept.
class FauxScsiNodeFacts {
public:
    virtual ~FauxScsiNodeFacts() = default;
    virtual bool recall(const std::string& key, std::string& value) = 0;
    virtual void keep(const std::string& key, const std::string& value) = 0;
};

// The generic node of the device at `address`: through sysfs, else by
// asking every /dev/sgN its address (what `facts` kept of earlier walks
// standing for the nodes' answers); "" when there is none.
std::string faux_FindScsiGenericNode(const FauxScsiAddress& address, FauxScsiNodeFacts* facts = nullptr);

// Sends the command through the node with SG_IO: false when SG_IO failed
// (the caller then sends it through the adapter).
bool faux_SendScsiGeneric(const std::string& node, const FSA_SCSI_COMMAND& command);
