// The data direction of a request.
#pragma once

#include <cstdint>

namespace Interface {
namespace SysMod {
namespace Command {

enum EnTransferType : uint32_t {
    TransferIn = 0,           // data from the device
    TransferMessageRead = 1,  // CISS message, read direction
    TransferOut = 2,          // data to the device
    TransferMessageWrite = 3, // CISS message, write direction
    TransferInOut = 4,        // data both ways
    TransferNone = 5          // no data
};

} // namespace Command
} // namespace SysMod
} // namespace Interface
