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

// A RAID 5 on drives 0 to 2 taking `perDrive` blocks of each.
std::vector<uint8_t> onFirstThree(uint32_t perDrive)
{
    std::vector<uint8_t> record = configured(3);
    Common::WireBytes fields(record.data(), record.size());
    fields.set8(98, 0x07); // drive assignment map: drives 0, 1 and 2
    fields.setLe32(78, perDrive);
    return record;
}

// The controller lays the logical drives of a physical drive end to end: a
// set or change that would take more blocks of a drive than it holds is
// refused and changes nothing, so that no two logical drives share a
// sector; what fits is taken.
TEST(WriteBackController, AWriteThatWouldNotFitOnItsDrivesIsRefused)
{
    Rig rig;
    for (uint16_t n = 0; n < 3; ++n) {
        std::vector<uint8_t> identity(2560, 0);
        Common::WireBytes fields(identity.data(), identity.size());
        fields.setLe32(4, 1000000);
        fields.setLe64(122, 1000000);
        rig.bmic->setBlock(0x15, uint32_t{n} << 24, 0, identity);
    }
    rig.bmic->setBlock(0x50, 0, 0, onFirstThree(600000));
    // A change of layout has its sizes worked out anew: 408064 blocks of
    // each drive for this geometry.
    const struct {
        uint8_t opcode; // set (51h) or change (54h)
        uint16_t number;
        uint32_t perDrive;
        uint32_t taken; // the blocks of each drive sensed after; 0: refused
    } writes[] = {
        {0x51, 3, 400001, 0}, // one block more than drive 0 leaves
        {0x51, 3, 300000, 300000},
        {0x54, 3, 300001, 0},
        {0x51, 0, 591936, 591936},
        {0x54, 3, 300001, 408064}, // exactly what is left
        {0x51, 2, 1, 0},           // nothing left at all
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(std::to_string(w.opcode) + " of drive " + std::to_string(w.number) + ", " +
                     std::to_string(w.perDrive) + " blocks");
        const std::vector<uint8_t> before = rig.sense(w.number);
        std::vector<uint8_t> record = onFirstThree(w.perDrive);
        bool answered = false;
        if (w.opcode == 0x51) {
            SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(w.number, record.data(), record.size());
            answered = set(*rig.controller);
        } else {
            SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait> change(w.number, record.data(), record.size());
            answered = change(*rig.controller);
        }
        EXPECT_EQ(w.taken != 0, answered);
        std::vector<uint8_t> after = rig.sense(w.number);
        if (w.taken != 0)
            EXPECT_EQ(w.taken, Common::WireBytes(after.data(), after.size()).le32(78));
        else
            EXPECT_EQ(before, after);
    }
}

} // namespace
