#include "simulator/drives/SimTapeDrive.h"

#include "simulator/scsi/SimScsiOperations.h"

namespace Sim {

SimTapeDrive::SimTapeDrive()
{
    inquiry.assign(96, 0);
    inquiry[0] = 0x01; // sequential-access device
    inquiry[2] = 6;
    refusal = checkConditionAnswer(SenseKey::IllegalRequest, 0x26, 0x00); // invalid field in parameter list
}

ScsiAnswer SimTapeDrive::answer(const ScsiExchange& exchange)
{
    // The refused one is recorded as it came, and is no change the drive
    // took.
    const bool writeBuffer = !exchange.cdb.empty() && exchange.cdb[0] == ScsiOperation::WriteBuffer;
    if (writeBuffer && pending.empty() && refusedWriteBuffer != 0 && bufferWrites.size() + 1 == refusedWriteBuffer) {
        bufferWrites.push_back(bufferWriteOf(exchange));
        return refusal;
    }
    return SimDisk::answer(exchange);
}

} // namespace Sim
