#include "RaidLib/commands/SATACommand.h"

#include "common/records/AtaCommandCodes.h"
#include <cstring>

namespace {

enum Register : unsigned { Features = 0, SectorCount = 1, LbaLow = 2, Command = 6 };

constexpr uint8_t DownloadMicrocode = StructureLayouts::AtaCommand::DownloadMicrocode;
constexpr unsigned long AtaBlockSize = 512;

}  // namespace

SATACommand::SATACommand(_ATARegistersExtended& set) { setATAExtRegs(set); }

SATACommand::SATACommand(_ATARegistersNonExtended& set) { setATARegs(set); }

SATACommand::SATACommand(const SATACommand& other)
    : extended(other.extended), protocol(other.protocol), direction(other.direction),
      controlBits(other.controlBits)
{
    std::memcpy(registers, other.registers, sizeof(registers));
}

void SATACommand::setATAExtRegs(_ATARegistersExtended& set)
{
    std::memcpy(registers, set.bytes, sizeof(set.bytes));
    extended = true;
}

void SATACommand::setATAExtRegs(_ATARegistersExtended* set)
{
    if (set != nullptr)
        setATAExtRegs(*set);
}

void SATACommand::setATARegs(_ATARegistersNonExtended& set)
{
    std::memcpy(registers, set.bytes, sizeof(set.bytes));
    extended = false;
}

void SATACommand::setATARegs(_ATARegistersNonExtended* set)
{
    if (set != nullptr)
        setATARegs(*set);
}

void SATACommand::initDownloadMicroCode(uint8_t subcommand)
{
    std::memset(registers, 0, sizeof(registers));
    extended = false;
    registers[Features] = subcommand;
    const uint64_t length = writeData.length;
    if (length >= 1 && length <= MaxDownloadLength) {
        const uint64_t blocks = (length + AtaBlockSize - 1) / AtaBlockSize;
        registers[SectorCount] = static_cast<uint8_t>(blocks & 0xff);
        registers[LbaLow] = static_cast<uint8_t>((blocks >> 8) & 0xff);
    }
    registers[Command] = DownloadMicrocode;
    protocol = ProtocolPioOut;
    direction = DIRECTION_WRITE;
    controlBits = 2;
}
