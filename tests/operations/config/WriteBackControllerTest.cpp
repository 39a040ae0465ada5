// What the simulated write-back controller answers after configuration
// writes, as the configuration tests rely on it: Identify Controller counts
// the logical drives written configured and cleared, a record written with
// its sizes left 0 is sensed with them worked out, and a new drive without
// an identity of its own answers Identify Logical Drive with the label
// written.
#include "tests/support/rigs/ConfigRig.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::ControllerRig;

std::vector<uint8_t> configured(uint16_t drives)
{
    std::vector<uint8_t> record(1024, 0);
    Common::WireBytes fields(record.data(), record.size());
    fields.setLe16(10, drives);          // assigned drives
    fields.setLe16(12, 3);               // RAID 5
    fields.setLe16(30, 100);             // cylinders
    fields.set8(32, 255);                // heads
    fields.set8(44, 32);                 // sectors per track
    fields.setLe16(50, 512);             // stripe depth
    return record;
}

struct Rig : ControllerRig {
    Rig()
    {
        std::vector<uint8_t> identify(512, 0);
        identify[0] = 2;
        bmic->setBlock(0x11, identify);
        for (uint16_t n = 0; n < 4; ++n)
            bmic->setBlock(0x50, 0, n, n < 2 ? configured(3) : std::vector<uint8_t>(1024, 0));
    }
    std::vector<uint8_t> sense(uint16_t number)
    {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> read(number);
        EXPECT_TRUE(read(*controller));
        return std::vector<uint8_t>(read.payload.bytes(), read.payload.bytes() + read.payload.size());
    }
    void write(uint16_t number, std::vector<uint8_t> record)
    {
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(number, record.data(), record.size());
        EXPECT_TRUE(set(*controller));
    }
    unsigned configuredCount()
    {
        SenseControllerCommand<IdentifyControllerTrait> read;
        EXPECT_TRUE(read(*controller));
        return read.payload.bytes()[0];
    }
};

TEST(WriteBackController, IdentifyCountsTheDrivesWrittenAndCleared)
{
    Rig rig;
    for (uint16_t n = 0; n < 4; ++n)
        rig.sense(n);
    EXPECT_EQ(2u, rig.configuredCount());
    rig.write(2, configured(3));
    EXPECT_EQ(3u, rig.configuredCount());
    // Writing a configured drive again adds nothing.
    rig.write(2, configured(3));
    EXPECT_EQ(3u, rig.configuredCount());
    rig.write(0, std::vector<uint8_t>(1024, 0));
    rig.write(2, std::vector<uint8_t>(1024, 0));
    EXPECT_EQ(1u, rig.configuredCount());
}

TEST(WriteBackController, SizesLeftZeroAreWorkedOutAndANewDriveGetsItsLabel)
{
    Rig rig;
    rig.sense(3);
    rig.write(3, configured(3));
    const std::vector<uint8_t> record = rig.sense(3);
    Common::WireBytes fields(const_cast<uint8_t*>(record.data()), record.size());
    EXPECT_EQ(100u * 255u * 32u, fields.le32(74));
    // Two data members of 512-block stripes: 408000 blocks, rounded up.
    EXPECT_EQ(408064u, fields.le32(78));

    std::vector<uint8_t> label(512, 0);
    const std::string name = "Fresh";
    std::copy(name.begin(), name.end(), label.begin() + 4);
    SetLogicalDriveCommand<LabelLogicalDriveTrait> set(3, label.data(), label.size());
    ASSERT_TRUE(set(*rig.controller));
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> identify(3);
    ASSERT_TRUE(identify(*rig.controller));
    EXPECT_EQ(name, std::string(reinterpret_cast<const char*>(identify.payload.bytes()) + 30));
    // A number never written has no identity.
    SenseLogicalDriveCommand<IdentifyLogicalDriveTrait> unknown(2);
    EXPECT_FALSE(unknown(*rig.controller));
}

} // namespace
