// The mirror drive pair info of one logical drive (BMIC 0x5D), read for the
// mirror-group and parity-group discoveries: 16-bit little-endian entries,
// the entry at byte 2k belonging to drive index k. Depending on the level
// an entry names drive k's mirror partner, its mirror set or its parity
// group. It is read only from controllers that support split mirrors.
#pragma once

#include "schema/drivemaps/DriveMap.h"
#include "schema/logical/LogicalDrive.h"

#include <cstdint>
#include <vector>

namespace Operations {

class MirrorDrivePairInfo {
public:
    // Reads the answer for `drive`. False, and nothing to group, when the
    // logical drive lies below no controller or array, the controller does
    // not support split mirrors, the read fails, or the entry of one of
    // the array's data drives lies outside the answer.
    bool read(Schema::LogicalDrive& drive);

    // The array's data drives.
    const PhysicalDriveMap& dataDrives() const { return m_dataDrives; }
    // Entry k; every data drive's entry lies within the answer.
    uint16_t entry(uint64_t k) const;

private:
    PhysicalDriveMap m_dataDrives;
    std::vector<unsigned char> m_answer;
};

// The logical drive's level ("ATTR_NAME_RAID"), empty when absent.
std::string levelOf(const Schema::LogicalDrive& drive);

} // namespace Operations
