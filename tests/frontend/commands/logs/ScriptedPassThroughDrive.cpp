/*
 * Builds canned device replies and plays them back through a simulated drive. The free functions
 * assemble answers: attribute sectors, log pages, and register verdicts. oneScriptedDrive returns
 * a builder that hangs a controller, a channel and the scripted drive under a System. When a
 * command arrives, scsiPassThruCommand derives a key from its CDB, looks the answer up in the map,
 * and fills the command's data, sense, counts and status from it. The script is not changed by a
 * lookup, so repeating a command gives the same reply.
 */
#include "tests/frontend/commands/logs/ScriptedPassThroughDrive.h"

#include "RaidLib/commands/SCSICommand.h"
#include "RaidModel/Interface/objects/physical/Channel.h"

#include <algorithm>

namespace FrontendTest {

namespace {

constexpr int AtaPassThrough12 = 0xA1;
constexpr int LogSense = 0x4D;
constexpr int CheckConditionBit = 0x20;

// Sense data holding the registers: descriptor format with the ATA Status
// Return descriptor, or fixed format with ASC/ASCQ 00h/1Dh.
std::vector<unsigned char> registerSense(const ScriptedAnswer& answer)
{
    if (answer.fixedSense) {
        std::vector<unsigned char> sense(18, 0);
        sense[0] = 0x70;
        sense[2] = 0x01;
        sense[4] = answer.status;
        // Additional length counts what follows byte 7: 18 - 8 = 10.
        sense[7] = 10;
        sense[10] = answer.lbaMid;
        sense[11] = answer.lbaHigh;
        sense[13] = 0x1D;
        return sense;
    }
    std::vector<unsigned char> sense(22, 0);
    sense[0] = 0x72;
    sense[1] = 0x01;
    sense[3] = 0x1D;
    // 22 - 8 = 14 bytes follow the header. They are a single descriptor starting at byte 8, whose
    // own length at byte 9 is 14 - 2 = 12. Register offsets count from byte 8, so LBA mid is 8 + 9
    // = 17.
    sense[7] = 14;
    sense[8] = 0x09;
    sense[9] = 0x0C;
    sense[17] = answer.lbaMid;
    sense[19] = answer.lbaHigh;
    sense[21] = answer.status;
    return sense;
}

} // namespace

std::vector<unsigned char> attributeSector(const std::vector<std::vector<unsigned char>>& entries)
{
    std::vector<unsigned char> sector(512, 0);
    // Entry i starts at 2 + 12 * i, after the two leading bytes: 2, 14, 26 and so on. The copy has
    // no bounds check, so callers must pass entries of 12 bytes and at most 42 of them (2 + 12 *
    // 42 = 506).
    for (std::size_t i = 0; i < entries.size(); ++i)
        std::copy(entries[i].begin(), entries[i].end(), sector.begin() + 2 + 12 * i);
    return sector;
}

std::vector<unsigned char> logPage(uint8_t code,
                                   const std::vector<std::pair<uint16_t, std::vector<unsigned char>>>& parameters)
{
    std::vector<unsigned char> page = {code, 0, 0, 0};
    for (const auto& p : parameters) {
        page.push_back(static_cast<unsigned char>(p.first >> 8));
        page.push_back(static_cast<unsigned char>(p.first));
        page.push_back(0);
        // The length field is one byte, so a value must stay within 255 bytes.
        page.push_back(static_cast<unsigned char>(p.second.size()));
        page.insert(page.end(), p.second.begin(), p.second.end());
    }
    // Filled in last, once the size is known, and without the 4-byte header: one 2-byte parameter
    // makes a 10-byte page with length 6.
    page[2] = static_cast<unsigned char>((page.size() - 4) >> 8);
    page[3] = static_cast<unsigned char>(page.size() - 4);
    return page;
}

std::vector<unsigned char> protocolPortPage()
{
    // 4 bytes of page header, 4 of parameter header and 52 of value make 60; byte 3 therefore says
    // 56 and byte 7 says 52.
    std::vector<unsigned char> page(60, 0);
    page[0] = 0x18;
    page[3] = 56;
    page[4 + 3] = 52;
    page[4 + 4] = 0x06;
    page[4 + 7] = 1;
    return page;
}

ScriptedAnswer cutTo(std::size_t delivered, ScriptedAnswer answer)
{
    answer.delivered = delivered;
    return answer;
}

ScriptedAnswer smartVerdict(uint8_t lbaMid, uint8_t lbaHigh, bool fixedSense)
{
    ScriptedAnswer answer;
    answer.registers = true;
    answer.lbaMid = lbaMid;
    answer.lbaHigh = lbaHigh;
    answer.fixedSense = fixedSense;
    return answer;
}

ScriptedPassThroughDrive::ScriptedPassThroughDrive(Adapter* controller, Channel* channel, unsigned long id,
                                                   int interfaceType, ScriptedAnswers answers)
    : HardDrive(controller, channel, id, 1953525168ull, PD_STATE_ONLINE,
                const_cast<char*>("VENDR"), const_cast<char*>("DISK 1000"), const_cast<char*>("  ZX12  "),
                const_cast<char*>("FW01"), false, static_cast<EnumHardDriveCacheMode>(1), true, true, false,
                const_cast<char*>(""), true),
      answers_(std::move(answers))
{
    setInterfaceType(static_cast<EnumChannelType>(interfaceType));
    blockSize = 512;
    // The report prints each half with its bytes reversed, so these two read 1122334455667788.
    setWwn0(0x44332211ull);
    setWwn1(0x88776655ull);
}

Ret ScriptedPassThroughDrive::scsiPassThruCommand(SCSICommand& command)
{
    const Buffer& cdb = command.getCdb();
    const int opcode = cdb.getByte(0);
    // The mask drops the page-control bits of byte 2, so a LOG SENSE matches whichever kind of
    // values it asks for: 0x6F and 0x2F both give page 0x2F.
    const int key = opcode == LogSense ? (cdb.getByte(2) & 0x3F) : opcode == AtaPassThrough12 ? cdb.getByte(3) : 0;
    command.setTransferred(0);
    command.setSenseReceived(0);
    auto found = answers_.find({opcode, key});
    if (found == answers_.end()) {
        command.setScsiStatus(2);
        return Ret(-10);
    }
    const ScriptedAnswer& answer = found->second;
    Buffer& data = command.getReadData();
    // The smallest of the three wins. The default `delivered` is the largest size_t, so an uncut
    // answer is limited by its own size and the caller's buffer.
    const std::size_t moved = std::min({answer.data.size(), answer.delivered, static_cast<std::size_t>(data.length)});
    std::copy_n(answer.data.begin(), moved, data.data);
    command.setTransferred(static_cast<uint32_t>(moved));
    // A drive hands its registers back only when the command asks for them.
    if (answer.registers && opcode == AtaPassThrough12 && (cdb.getByte(2) & CheckConditionBit) != 0) {
        const std::vector<unsigned char> sense = registerSense(answer);
        Buffer& senseBuffer = command.getSenseData();
        const std::size_t delivered = std::min(sense.size(), static_cast<std::size_t>(senseBuffer.length));
        std::copy_n(sense.begin(), delivered, senseBuffer.data);
        command.setSenseReceived(static_cast<uint32_t>(delivered));
        // Same status and return as a command without an answer; the non-zero sense count tells
        // them apart.
        command.setScsiStatus(2);
        return Ret(-10);
    }
    command.setScsiStatus(0);
    return Ret(0);
}

TreeBuilder oneScriptedDrive(int interfaceType, ScriptedAnswers answers, bool ssd, uint64_t powerState)
{
    // Captures by value, so the builder keeps its own copy of the script and may run after the
    // caller's arguments are gone.
    return [=](System& system) {
        auto* controller = new TestAdapter(0);
        controller->setDeviceVendor("Sim");
        controller->setDeviceName("RAID 8i");
        system.addChild(controller);
        auto* sas = new SASChannel(controller, 0, static_cast<EnumSpeed>(403));
        controller->addChild(sas);
        auto* drive = new ScriptedPassThroughDrive(controller, sas, 2, interfaceType, answers);
        drive->nonSpinning = ssd;
        drive->pmState = powerState;
        sas->addChild(drive);
    };
}

} // namespace FrontendTest
