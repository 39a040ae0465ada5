// Logical-drive configuration records for tests, filled by field offset.
#pragma once

#include "schema/logical/LogicalDriveRecords.h"
#include "common/bytes/WireBytes.h"

#include "common/containers/CopyPtr.h"

#include <cstdint>
#include <initializer_list>

namespace SchemaTest {

using ConfigRecord = Common::copy_ptr<_LOGICAL_DRIVE_CONFIG>;

// A zeroed 1024-byte configuration record.
inline ConfigRecord configRecord()
{
    return ConfigRecord(sizeof(_LOGICAL_DRIVE_CONFIG));
}

inline Common::WireBytes fields(const ConfigRecord& record)
{
    return Common::WireBytes(record.bytes(), record.size());
}

// A RAID 5 record over the drives listed in the fixed data-drive map,
// stripe depth `stripe`, the geometry's cylinders at 0xFFFF so the 64-bit
// size counts, and `blocks` blocks.
inline ConfigRecord raid5Record(std::initializer_list<unsigned> drives, uint16_t stripe, uint64_t blocks)
{
    namespace F = Schema::LogicalDriveConfigField;
    ConfigRecord record = configRecord();
    Common::WireBytes bytes = fields(record);
    bytes.setLe16(F::FaultToleranceMode, 3);
    bytes.set8(F::DataDistributionMode, 2);
    bytes.setLe16(F::Distribution, stripe);
    bytes.setLe16(F::ParamTable, 0xFFFF);
    bytes.set8(F::ParamTable + 14, 63);
    bytes.setLe64(F::BigBlocksInLogicalDrive, blocks);
    for (unsigned n : drives)
        bytes.set8(F::BigDriveAssignmentMap + n / 8, static_cast<uint8_t>(bytes.u8(F::BigDriveAssignmentMap + n / 8) | (1u << (n % 8))));
    return record;
}

} // namespace SchemaTest
