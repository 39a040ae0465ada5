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

// Data moves from the device (In, InOut), to it (Out, InOut), or either.
inline bool readsData(EnTransferType transfer) { return transfer == TransferIn || transfer == TransferInOut; }
inline bool writesData(EnTransferType transfer) { return transfer == TransferOut || transfer == TransferInOut; }
inline bool movesData(EnTransferType transfer) { return readsData(transfer) || writesData(transfer); }

} // namespace Command
} // namespace SysMod
} // namespace Interface
