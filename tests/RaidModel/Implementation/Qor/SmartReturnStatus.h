// SMART RETURN STATUS as SMARTSTATS sends it, asked with the check-
// condition bit so that a SATA drive's registers come back in the sense of
// a CHECK CONDITION, and that sense as a drive returns it.
#pragma once

#include "RaidLib/commands/SCSICommand.h"

#include <cstdint>
#include <vector>

namespace QorTest {

inline SCSICommand smartReturnStatus()
{
    unsigned char bytes[12] = {0xA1, 0x06, 0x20, 0xDA, 0x01, 0x00, 0x4F, 0xC2, 0x00, 0xB0, 0x00, 0x00};
    Buffer cdb(sizeof bytes, bytes);
    SCSICommand command(cdb, DIRECTION_NO_TRANSFER_WITH_SENSE);
    Buffer sense(32);
    sense.Clear();
    command.setSenseData(sense);
    return command;
}

// Descriptor sense with the ATA Status Return descriptor: `key`, ASC 0 and
// `ascq`, the error and status registers, the SMART signature in LBA mid
// and high.
inline std::vector<uint8_t> ataStatusReturn(uint8_t key, uint8_t ascq, uint8_t error, uint8_t status)
{
    return {0x72, key, 0x00, ascq, 0, 0, 0, 0x0E, 0x09, 0x0C, 0x00, error, 0, 0, 0, 0, 0, 0x4F, 0, 0xC2, 0x00, status};
}

} // namespace QorTest
