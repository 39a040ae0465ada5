#include "simulator/machines/framework/FrameworkEncryptionKeyWait.h"

#include "simulator/bmic/BmicOpcodes.h"
#include "simulator/bmic/encryption/BmicEncryption.h"

#include <vector>

namespace Sim {
namespace Machines {

namespace {

// The logical-drive status record: its encryption flags (bit 0 encrypted,
// bit 1 waiting for the key), its fixed length, and the additional
// encryption flags (bit 0 volatile data keys) present when that length
// reaches past them.
constexpr std::size_t EncryptionFlagsOffset = 1026;
constexpr uint8_t Encrypted = 0x01;
constexpr uint8_t KeyWait = 0x02;
constexpr std::size_t FixedLengthOffset = 1044;
constexpr std::size_t AdditionalFlagsOffset = 1051;
constexpr uint8_t VolatileKeys = 0x01;

} // namespace

void awaitKey(BmicController& controller, uint16_t logicalDrive, bool volatileKeys)
{
    std::vector<uint8_t> status = controller.blockOf(BmicOpcode::SenseLogicalDriveStatus, 0, logicalDrive);
    if (status.size() <= AdditionalFlagsOffset + 1)
        status.resize(AdditionalFlagsOffset + 2, 0);
    status[EncryptionFlagsOffset] |= Encrypted | KeyWait;
    status[AdditionalFlagsOffset] = volatileKeys ? VolatileKeys : 0;
    if (le32At(status, FixedLengthOffset) <= AdditionalFlagsOffset)
        putLe32(status, FixedLengthOffset, static_cast<uint32_t>(status.size()));
    controller.setBlock(BmicOpcode::SenseLogicalDriveStatus, 0, logicalDrive, status);
}

} // namespace Machines
} // namespace Sim
