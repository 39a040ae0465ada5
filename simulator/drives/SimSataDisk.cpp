/*
 * Answers two commands from the drive's own bytes, ATA PASS-THROUGH (12) and MODE SENSE (6), and
 * hands the others to SimDisk::answer(). The CDB is recorded before anything is decided, so
 * refused commands appear in cdbs too.
 */
#include "simulator/drives/SimSataDisk.h"

#include "simulator/scsi/SimAtaCommands.h"
#include "simulator/scsi/SimScsiOperations.h"

#include <algorithm>

namespace Sim {

namespace {

using ScsiOperation::AtaPassThrough12;
constexpr uint8_t AtaIdentifyDevice = AtaCommand::IdentifyDevice;
using ScsiOperation::ModeSense6;
constexpr uint8_t CachingPage = 0x08;

ScsiAnswer cut(std::vector<uint8_t> data, uint32_t room)
{
    ScsiAnswer answer;
    if (data.size() > room)
        data.resize(room);
    answer.dataIn = std::move(data);
    return answer;
}

} // namespace

ScsiAnswer SimSataDisk::answer(const ScsiExchange& exchange)
{
    cdbs.push_back(exchange.cdb);
    if (exchange.cdb.size() >= 12 && exchange.cdb[0] == AtaPassThrough12) {
        if (exchange.cdb[9] != AtaIdentifyDevice || ataIdentify.empty())
            return checkConditionAnswer(SenseKey::IllegalRequest, 0x24, 0); // invalid field in CDB
        return cut(ataIdentify, exchange.dataInLength);
    }
    if (exchange.cdb.size() >= 6 && exchange.cdb[0] == ModeSense6) {
        // The mask drops the page control bits, so current, changeable, default and saved values
        // all get the same bytes.
        if ((exchange.cdb[2] & 0x3F) != CachingPage)
            return checkConditionAnswer(SenseKey::IllegalRequest, 0x24, 0); // invalid field in CDB
        // Header: mode data length, medium type, device-specific, no block
        // descriptors.
        std::vector<uint8_t> data{static_cast<uint8_t>(3 + cachingPage.size()), 0, 0, 0};
        data.insert(data.end(), cachingPage.begin(), cachingPage.end());
        return cut(data, exchange.dataInLength);
    }
    return SimDisk::answer(exchange);
}

} // namespace Sim
