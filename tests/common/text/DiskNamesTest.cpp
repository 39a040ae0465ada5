#include "common/text/DiskNames.h"

#include <gtest/gtest.h>

namespace {

// A mount table names a disk by its node or by a partition's; a disk whose
// name only begins with another's is another disk.
TEST(DiskNames, ADiskIsNamedByItsNodeOrAPartitionNeverByAnotherDisk)
{
    const struct {
        const char* device;
        const char* disk;
        bool names;
    } cases[] = {
        {"/dev/sdc", "/dev/sdc", true},
        {"/dev/sdc1", "/dev/sdc", true},
        {"/dev/sdc12", "/dev/sdc", true},
        {"/dev/sdcd1", "/dev/sdc", false},
        {"/dev/sdcd", "/dev/sdc", false},
        {"/dev/sdcp1", "/dev/sdc", false},
        {"/dev/sdc1a", "/dev/sdc", false},
        {"/dev/sd", "/dev/sdc", false},
        {"/dev/nvme0n1", "/dev/nvme0n1", true},
        {"/dev/nvme0n1p1", "/dev/nvme0n1", true},
        {"/dev/nvme0n10", "/dev/nvme0n1", false},
        {"/dev/nvme0n10p1", "/dev/nvme0n1", false},
        {"/dev/nvme0n1p", "/dev/nvme0n1", false},
        {"/dev/cciss/c0d1", "/dev/cciss/c0d1", true},
        {"/dev/cciss/c0d1p1", "/dev/cciss/c0d1", true},
        {"/dev/cciss/c0d10", "/dev/cciss/c0d1", false},
        {"/dev/sdc1", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.names, Common::namesDiskOrPartition(c.device, c.disk)) << c.device << " of " << c.disk;
}

} // namespace
