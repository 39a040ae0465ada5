/*
 * Edits a controller's stored answer blocks so that it offers HBA mode and changes into it only at
 * a simulated restart. The first function marks the support in the identify block and sets RAID
 * mode; the second copies the NVRAM flags from the parameter block into identify and derives the
 * running mode from them. Both work on a copy of the block, which takes effect only through
 * setBlock.
 */
#include "simulator/machines/framework/FrameworkHbaMode.h"

#include "simulator/bmic/BmicControllerProfile.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>

namespace Sim {
namespace Machines {

namespace {

namespace Identify {
constexpr std::size_t FirmwareVersion = 5, FirmwareWidth = 4;
constexpr std::size_t YetMoreControllerFlags = 184, FixedLength = 240;
constexpr std::size_t PowerUpNvramFlags = 237, CurrentControllerMode = 292;
constexpr uint8_t FilledBit20 = 0x10;  // byte 2 of the flags at 184
constexpr uint8_t HbaModeBit25 = 0x02; // byte 3 of the flags at 184
// The mode is the single byte at 292, so a block must hold at least 293 bytes to contain it.
constexpr uint32_t FilledToCurrentMode = CurrentControllerMode + 1;
constexpr uint8_t RaidMode = 0, HbaMode = 1;
} // namespace Identify

namespace Parameters {
constexpr uint8_t Sense = 0x64;
constexpr std::size_t NvramFlags = 123;
constexpr uint8_t HbaBits = 0x0C; // this controller keeps no mixed mode: either bit is HBA mode
} // namespace Parameters

} // namespace

void giveHbaModeSwitch(BmicController& controller, const std::string& firmware)
{
    std::vector<uint8_t> identify = controller.blockOf(BmicOpcode::IdentifyController);
    if (identify.size() < Identify::FilledToCurrentMode)
        return;
    identify[Identify::YetMoreControllerFlags + 2] |= Identify::FilledBit20;
    identify[Identify::YetMoreControllerFlags + 3] |= Identify::HbaModeBit25;
    // The fixed length is only ever raised: 240 becomes 293, while 512 stays 512.
    const uint32_t length =
        std::max<uint32_t>(Identify::FilledToCurrentMode, le16At(identify.data(), Identify::FixedLength));
    putLe16(identify.data(), Identify::FixedLength, static_cast<uint16_t>(length));
    identify[Identify::CurrentControllerMode] = Identify::RaidMode;
    // A version shorter than four characters is padded with spaces, and a longer one is cut.
    for (std::size_t i = 0; i < Identify::FirmwareWidth; ++i)
        identify[Identify::FirmwareVersion + i] = i < firmware.size() ? static_cast<uint8_t>(firmware[i]) : ' ';
    controller.setBlock(BmicOpcode::IdentifyController, identify);
}

void restartWithPendingHbaMode(BmicController& controller)
{
    const std::vector<uint8_t> parameters = controller.blockOf(Parameters::Sense);
    std::vector<uint8_t> identify = controller.blockOf(BmicOpcode::IdentifyController);
    if (parameters.size() <= Parameters::NvramFlags || identify.size() < Identify::FilledToCurrentMode)
        return;
    const uint8_t flags = parameters[Parameters::NvramFlags];
    identify[Identify::PowerUpNvramFlags] = flags;
    // Either bit is enough: flags of 0x04 or 0x08 give HBA mode, while 0x03 gives RAID mode.
    // Clearing both bits before a restart therefore brings RAID mode back.
    identify[Identify::CurrentControllerMode] = (flags & Parameters::HbaBits) != 0 ? Identify::HbaMode : Identify::RaidMode;
    controller.setBlock(BmicOpcode::IdentifyController, identify);
}

} // namespace Machines
} // namespace Sim
