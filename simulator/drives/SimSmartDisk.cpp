/*
 * Intercepts SMART READ DATA sent by ATA PASS-THROUGH (12), counts it and answers from smartData,
 * leaving the rest to SimDisk::answer(). smartPage() lays out a page that can serve as that data.
 */
#include "simulator/drives/SimSmartDisk.h"

#include "simulator/kernel/SimBytes.h"
#include "simulator/scsi/SimAtaCommands.h"
#include "simulator/scsi/SimScsiOperations.h"

namespace Sim {

namespace {

using ScsiOperation::AtaPassThrough12;
constexpr uint8_t SmartCommand = AtaCommand::Smart;
using AtaSmartFeature::ReadData;

} // namespace

ScsiAnswer SimSmartDisk::answer(const ScsiExchange& exchange)
{
    const std::vector<uint8_t>& cdb = exchange.cdb;
    // The size test guards the indexes after it. A drive that refuses the pass-through goes to the
    // base class and is not counted.
    if (cdb.size() < 12 || cdb[0] != AtaPassThrough12 || cdb[9] != SmartCommand || cdb[3] != ReadData ||
        refusesAtaPassThrough(exchange))
        return SimDisk::answer(exchange);
    ++smartReads;
    if (smartData.empty()) {
        // ABRT in the error register, ERR in the status.
        std::vector<uint8_t> registers(11, 0);
        registers[0] = 0x04;
        registers[10] = 0x51;
        ScsiAnswer refused = ataStatusReturn(registers);
        // Byte 1 of descriptor sense is the sense key, here ABORTED COMMAND.
        refused.sense[1] = 0x0B;
        return refused;
    }
    ScsiAnswer answer;
    answer.dataIn = smartData;
    if (answer.dataIn.size() > exchange.dataInLength)
        answer.dataIn.resize(exchange.dataInLength);
    return answer;
}

std::vector<uint8_t> smartPage(const std::vector<SmartEntry>& entries)
{
    std::vector<uint8_t> page(512, 0);
    page[0] = 0x10; // structure revision
    size_t at = 2;
    for (const SmartEntry& entry : entries) {
        // The table ends at byte 362, which leaves room for 30 entries of 12 bytes from byte 2;
        // further ones are dropped.
        if (at + 12 > 362)
            break;
        page[at] = entry.id;
        page[at + 1] = 0x0F;
        page[at + 3] = entry.current;
        page[at + 4] = entry.worst;
        putLe(page.data(), at + 5, 6, entry.raw);
        at += 12;
    }
    return page;
}

} // namespace Sim
