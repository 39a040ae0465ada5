// ATA commands carried as ATA PASS-THROUGH (16), the check of the sense data
// that comes back, and the decoding of the output registers from it.
#pragma once

#include "transport/commands/CommandRequests.h"
#include "transport/passthrough/OpenDeviceNode.h"

#include <cstdint>

namespace Core {
namespace SysMod {

class ATACommandHandler {
public:
    // Builds the 16-byte CDB; refuses any other buffer length.
    static bool ConvertToSCSIRequest(const Interface::SysMod::Command::ATARequest& request, unsigned char* cdb,
                                     uint32_t cdbLength);
    // True when the sense data carries the returned ATA registers (an ATA
    // Status Return descriptor, or fixed format) and they show no error;
    // empty sense shows nothing and is false.
    static bool CheckSenseData(const unsigned char* sense, uint32_t length);
    // Clears the 12 result bytes and fills them from the sense data.
    static void DecodeResult(const unsigned char* sense, uint32_t length,
                             Interface::SysMod::Command::ATARequest& request);

    // The native ATA path: nothing is sent and the result is false.
    bool SendATACommand(OpenDeviceNode& node, Interface::SysMod::Command::ATARequest& request);

    uint32_t error = 0;
};

} // namespace SysMod
} // namespace Core
