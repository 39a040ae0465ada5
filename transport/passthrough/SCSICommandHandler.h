// One SCSI command (a CDB with optional data and sense buffers) sent through
// an opened node, by the path the adapter kind chooses: the cciss
// pass-through (kind 0), the aacraid raw SRB and its CSMI wrappers (kind 1),
// SG_IO for every other kind.
#pragma once

#include "transport/commands/CommandRequests.h"
#include "transport/commands/ExchangeOutcome.h"
#include "transport/passthrough/OpenDeviceNode.h"

#include <cstdint>
#include <string>

namespace Core {
namespace SysMod {

class SCSICommandHandler {
public:
    bool SendSCSICommand(OpenDeviceNode& node, uint16_t kind, const std::string& address,
                         const std::string& parentAddress, const std::string& deviceType,
                         Interface::SysMod::Command::EnTransferType transfer, const unsigned char* cdb,
                         uint8_t cdbLength, unsigned char* data, uint32_t& dataLength, uint32_t timeoutSeconds,
                         unsigned char* sense, uint32_t& senseLength, uint8_t& scsiStatus);

    // Asks the driver to register a new logical disk.
    bool SendRegNewDisk(OpenDeviceNode& node, uint16_t kind);

    // An SMP frame to an expander behind an aacraid controller.
    bool SendSMPCommand(OpenDeviceNode& node, uint16_t kind, const std::string& address,
                        const std::string& parentAddress, const std::string& deviceType,
                        Interface::SysMod::Command::SMPRequest& request);

    // Bus, target and LUN of a "SCSI:" address; what the text lacks is left.
    static void DecodeBTLFromAddress(const std::string& address, uint8_t& bus, uint8_t& target, uint8_t& lun);

    uint32_t error = 0;
    // The command status of the last send, in the cciss pass-through's
    // words (0 success, 2 under-run, 3 over-run, ...): the path's own on
    // cciss, the SRB status mapped on aacraid (the wrapper's, or the CSMI
    // return code of a wrapped command), 0 where SG_IO tells none.
    uint16_t commandStatus = 0;
    // The last exchange as its path reported it: whether it was sent, the
    // command status above, the SCSI status and the bytes moved of those
    // asked (also left in the data length of SendSCSICommand).
    Interface::SysMod::Command::ExchangeOutcome outcome;
    // The sense bytes the last send delivered into its sense buffer.
    uint32_t senseReturned = 0;

private:
    bool sendSgIo(OpenDeviceNode& node, Interface::SysMod::Command::EnTransferType transfer,
                  const unsigned char* cdb, uint8_t cdbLength, unsigned char* data, uint32_t& dataLength,
                  uint32_t timeoutSeconds, unsigned char* sense, uint32_t senseLength, uint8_t& scsiStatus);
    // A CSMI SSP pass-through wrapped in a BMIC write, sent as a raw SRB.
    bool sendWrappedSsp(OpenDeviceNode& node, const std::string& address, const std::string& parentAddress,
                        Interface::SysMod::Command::EnTransferType transfer, const unsigned char* cdb,
                        uint8_t cdbLength, unsigned char* data, uint32_t& dataLength, unsigned char* sense,
                        uint32_t senseLength, uint8_t& scsiStatus);
};

} // namespace SysMod
} // namespace Core
