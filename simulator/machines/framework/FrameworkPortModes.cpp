/*
 * Keeps a mode for each internal port in a controller's stored blocks, with the drives' records
 * following their port. Setup marks the support in the identify block, numbers the ports, and puts
 * ports, recorded modes and drives at mode 0. A restart then copies the modes recorded in the
 * parameter block to the ports in the subsystem block and to the drives. Setup has to come first,
 * because the restart relies on the connection numbers it writes.
 */
#include "simulator/machines/framework/FrameworkPortModes.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/bmic/BmicControllerProfile.h"
#include "simulator/kernel/SimBytes.h"

#include <algorithm>
#include <string>

namespace Sim {
namespace Machines {

namespace {

namespace Identify {
constexpr std::size_t YetMoreControllerFlags = 184, FixedLength = 240, ExtraControllerFlags = 286;
constexpr uint8_t HbaModeBit25 = 0x02;           // byte 3 of the flags at 184
constexpr uint8_t FilledBit20 = 0x10;            // byte 2 of the flags at 184
constexpr uint32_t OstquinBit5 = 1u << 5, MixedBit12 = 1u << 12;
// The extra flags are four bytes from 286, so the block must reach 290 bytes.
constexpr uint32_t FilledToExtraFlags = ExtraControllerFlags + 4;
} // namespace Identify

namespace Subsystem {
constexpr uint8_t Sense = 0x66;
constexpr std::size_t InternalPortCount = 492, InternalPortInfo = 496, PortInfoSize = 12, ShortName = 8;
constexpr std::size_t AdditionalInternalPortInfo = 708, AdditionalPortInfoSize = 32;
constexpr std::size_t ConnectionNumber = 8, ConnectionMode = 9, ModeSupport = 10;
constexpr uint8_t EveryMode = 0x07;   // RAID, HBA and mixed
} // namespace Subsystem

namespace Parameters {
constexpr uint8_t Sense = 0x64;
constexpr std::size_t ConnectorMode = 207, Entries = 16;
} // namespace Parameters

namespace Drive {
constexpr std::size_t PhysicalPort = 112, ConnectorMode = 1946, Connectors = 1947, ConnectorCount = 4;
constexpr uint8_t NoPort = 0xFF;
} // namespace Drive


// Reads a port name of at most two characters, ending early at a zero byte or at the end of the
// block. The bounds test lets callers pass an offset past the end, which yields an empty name.
std::string portNameAt(const std::vector<uint8_t>& block, std::size_t offset)
{
    std::string name;
    for (std::size_t i = 0; i < 2 && offset + i < block.size() && block[offset + i] != 0; ++i)
        name.push_back(static_cast<char>(block[offset + i]));
    return name;
}

// The connection number of the internal port a drive's record names, or
// none.
int portOf(const std::vector<uint8_t>& subsystem, const std::vector<uint8_t>& drive)
{
    if (drive.size() <= Drive::PhysicalPort + 1 || subsystem.size() <= Subsystem::InternalPortCount)
        return -1;
    const std::string name = portNameAt(drive, Drive::PhysicalPort);
    // Names lie 12 bytes apart, the first at 496 + 8 = 504 and the second at 516. The count comes
    // from the block itself, so it is capped at eight, the number of entries the callers' size
    // checks allow for. The first match wins, and its position serves as the connection number
    // because givePortModes numbers the ports in this same order.
    for (unsigned k = 0; k < subsystem[Subsystem::InternalPortCount] && k < 8; ++k)
        if (portNameAt(subsystem, Subsystem::InternalPortInfo + k * Subsystem::PortInfoSize + Subsystem::ShortName) ==
            name)
            return static_cast<int>(k);
    return -1;
}

// Each drive on a port runs in `modeOf(port)`; with `attach` its first phy
// is named attached to that port and its others to none.
template <class ModeOf>
void answerDrives(BmicController& controller, const std::vector<uint16_t>& drives,
                  const std::vector<uint8_t>& subsystem, ModeOf modeOf, bool attach)
{
    for (uint16_t n : drives) {
        const uint32_t parameter = bmicPhysicalDriveParameter(n);
        const uint16_t index = bmicPhysicalDriveIndex(n);
        std::vector<uint8_t> record = controller.blockOf(BmicOpcode::IdentifyPhysicalDevice, parameter, index);
        const int port = portOf(subsystem, record);
        // A drive whose port name matches no internal port, or whose record ends before the four
        // connector bytes at 1947 to 1950, keeps its record unchanged.
        if (port < 0 || record.size() < Drive::Connectors + Drive::ConnectorCount)
            continue;
        record[Drive::ConnectorMode] = modeOf(static_cast<unsigned>(port));
        // For a drive on port 2 the connector bytes become 02 FF FF FF.
        if (attach)
            for (std::size_t i = 0; i < Drive::ConnectorCount; ++i)
                record[Drive::Connectors + i] = i == 0 ? static_cast<uint8_t>(port) : Drive::NoPort;
        controller.setBlock(BmicOpcode::IdentifyPhysicalDevice, parameter, index, record);
    }
}

} // namespace

void givePortModes(BmicController& controller, const std::vector<uint16_t>& drives)
{
    std::vector<uint8_t> identify = controller.blockOf(BmicOpcode::IdentifyController);
    // Each block is checked and stored on its own, so one that is too short is skipped without
    // stopping the others.
    if (identify.size() >= Identify::FilledToExtraFlags) {
        identify[Identify::YetMoreControllerFlags + 2] |= Identify::FilledBit20;
        identify[Identify::YetMoreControllerFlags + 3] |= Identify::HbaModeBit25;
        const uint32_t length = std::max<uint32_t>(Identify::FilledToExtraFlags,
                                                   le16At(identify.data(), Identify::FixedLength));
        putLe32(identify.data(), Identify::FixedLength, length);
        // The two bits are merged into the flags already there: 0x0001 becomes 0x1021.
        const uint32_t extra = le32At(identify.data(), Identify::ExtraControllerFlags);
        putLe32(identify.data(), Identify::ExtraControllerFlags, extra | Identify::OstquinBit5 | Identify::MixedBit12);
        controller.setBlock(BmicOpcode::IdentifyController, identify);
    }
    std::vector<uint8_t> subsystem = controller.blockOf(Subsystem::Sense);
    // Room for eight entries of 32 bytes from 708 is required whatever the port count, so the loop
    // below needs no bounds test of its own.
    if (subsystem.size() > Subsystem::AdditionalInternalPortInfo + 8 * Subsystem::AdditionalPortInfoSize) {
        for (unsigned k = 0; k < subsystem[Subsystem::InternalPortCount] && k < 8; ++k) {
            const std::size_t at = Subsystem::AdditionalInternalPortInfo + k * Subsystem::AdditionalPortInfoSize;
            subsystem[at + Subsystem::ConnectionNumber] = static_cast<uint8_t>(k);
            subsystem[at + Subsystem::ConnectionMode] = 0;
            subsystem[at + Subsystem::ModeSupport] = Subsystem::EveryMode;
        }
        controller.setBlock(Subsystem::Sense, subsystem);
    }
    std::vector<uint8_t> parameters = controller.blockOf(Parameters::Sense);
    if (parameters.size() >= Parameters::ConnectorMode + Parameters::Entries) {
        // With the recorded modes cleared, a restart before any new mode is recorded leaves the
        // ports at mode 0.
        std::fill_n(parameters.begin() + Parameters::ConnectorMode, Parameters::Entries, 0);
        controller.setBlock(Parameters::Sense, parameters);
    }
    // The drives come last because their ports are looked up in the subsystem block. This is the
    // one pass that also fills in the connector bytes.
    answerDrives(controller, drives, subsystem, [](unsigned) { return uint8_t(0); }, true);
}

void restartWithPendingPortModes(BmicController& controller, const std::vector<uint16_t>& drives)
{
    const std::vector<uint8_t> parameters = controller.blockOf(Parameters::Sense);
    std::vector<uint8_t> subsystem = controller.blockOf(Subsystem::Sense);
    // Both blocks are checked before anything is written, so a short one leaves ports and drives
    // alike in their present modes.
    if (parameters.size() < Parameters::ConnectorMode + Parameters::Entries ||
        subsystem.size() <= Subsystem::AdditionalInternalPortInfo + 8 * Subsystem::AdditionalPortInfoSize)
        return;
    // The parameter block holds 16 modes, one byte per connection number from 207, so port 3 is
    // read from byte 210. A number of 16 or more gets mode 0 instead of a read beyond the table.
    auto recorded = [&parameters](unsigned port) {
        return port < Parameters::Entries ? parameters[Parameters::ConnectorMode + port] : uint8_t(0);
    };
    for (unsigned k = 0; k < subsystem[Subsystem::InternalPortCount] && k < 8; ++k) {
        const std::size_t at = Subsystem::AdditionalInternalPortInfo + k * Subsystem::AdditionalPortInfoSize;
        // The lookup goes by the connection number stored in the entry, not by the entry's
        // position.
        subsystem[at + Subsystem::ConnectionMode] = recorded(subsystem[at + Subsystem::ConnectionNumber]);
    }
    controller.setBlock(Subsystem::Sense, subsystem);
    // The drives take their modes from the same lookup as the ports, which keeps the two in
    // agreement. Their connector bytes stay as they are, since a restart changes modes and not
    // cabling.
    answerDrives(controller, drives, subsystem, recorded, false);
}

} // namespace Machines
} // namespace Sim
