// A controller for the tests of the operations that change a logical
// drive's layout in place: the creation rig's controller with a working
// cache and transformation memory, a data array over four drives with the
// sizes its plan reads, and logical drive 0 of that array, a data drive
// at the array's start.
#pragma once

#include "tests/support/rigs/CreationRig.h"

#include <string>

namespace ConfigTest {

struct TransformationRig : CreationRig {
    TransformationRig(unsigned long long freeBlocks, const std::string& blocksPerDrive, const std::string& cache)
    {
        says({{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_OK"}, {"ATTR_NAME_TRANSFORMATION_CACHE_SIZE", cache}});
        data = dataArray({0, 1, 2, 3}, {}, {}, freeBlocks);
        set(*data, {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", blocksPerDrive},
                    {"ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE", "0"},
                    {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
    }
    // Logical drive 0 with `layout` (its level, stripe, sizes).
    void placeDrive(const Attributes& layout)
    {
        drive = logicalDrive(data, 0,
                             {{"ATTR_NAME_DRIVE_NUMBER", "0"},
                              {"ATTR_NAME_DATA_OFFSET", "0"},
                              {"ATTR_NAME_BLOCK_SIZE", "512"},
                              {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                              {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}});
        set(*drive, layout);
        data->AddLogicalDriveNumber(0);
    }

    Common::shared_ptr<Schema::Array> data;
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

} // namespace ConfigTest
