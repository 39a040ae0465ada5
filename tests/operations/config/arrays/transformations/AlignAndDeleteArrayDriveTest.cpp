// Aligning an array's logical drives and taking data drives out of an
// array, on the simulated controller: when each is offered, what the
// drive removal offers, the refusals that send nothing, and the records
// each saves.
#include "operations/config/logical/WriteAlignLogicalDrives.h"
#include "operations/config/arrays/transformations/WriteDeleteArrayDrive.h"
#include "tests/operations/config/DataDriveRig.h"
#include "simulator/kernel/SimBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;
using ConfigTest::DataDriveRig;

constexpr const char* Unaligned = "ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES";

// Logical drive 0 of 1000 blocks a drive at 0, logical drive 1 of 1000
// at 1000, on an array aligned to 1 MiB (2048 blocks) with room.
struct AlignRig : DataDriveRig {
    AlignRig()
    {
        set(*data, {{"ATTR_NAME_ALIGNMENT_SIZE", "1048576"},
                    {Unaligned, "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE"},
                    {"ATTR_NAME_FREE_BLOCKS", "1000"}});
        for (unsigned short number : {0, 1})
            volume(number, "ATTR_VALUE_RAID_0",
                   {{"ATTR_NAME_USEABLE_BLOCKS", "4000"}, {"ATTR_NAME_BLOCKS_PER_DRIVE", "1000"},
                    {"ATTR_NAME_TOTAL_BLOCKS", "4000"}},
                   number * 1000ull);
    }
    std::string reason() const
    {
        return ConfigTest::reasonOf(Operations::WriteAlignLogicalDrives().pFilter()->applyImpl(array()));
    }
};

} // namespace

TEST(AlignLogicalDrives, OfferedOnArraysWithUnalignedDrivesAndRoom)
{
    struct Case {
        const char* what;
        Attributes array;
        const char* reason;
    };
    const Case cases[] = {
        {"unaligned, free space", {}, ""},
        {"one free block is enough", {{"ATTR_NAME_FREE_BLOCKS", "1"}}, ""},
        {"aligned", {{Unaligned, "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_FALSE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_NO_UNALIGNED_LOGICAL_DRIVES"},
        {"no free space", {{"ATTR_NAME_FREE_BLOCKS", "0"}}, "ATTR_VALUE_UNAVAILABLE_REASON_NO_ENOUGH_SPACE_FOR_ALIGNMENT"},
        {"gaps between the drives", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AlignRig rig;
        rig.set(*rig.data, c.array);
        EXPECT_EQ(rig.reason(), c.reason);
    }
    {
        AlignRig rig;
        rig.data->Clear("ATTR_NAME_FREE_BLOCKS");
        EXPECT_EQ(rig.reason(), "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN");
        rig.set(*rig.data, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}, {"ATTR_NAME_FREE_BLOCKS", "5"}});
        const Core::FilterReturn answer = Operations::WriteAlignLogicalDrives().pFilter()->applyImpl(rig.array());
        EXPECT_EQ(answer.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"),
                  "The array status is not OK - ATTR_NAME_STATUS != OK");
    }
    {
        // Without logical drives the later tests are not made.
        AlignRig rig;
        rig.data->RemoveLogicalDriveNumber(0);
        rig.data->RemoveLogicalDriveNumber(1);
        rig.set(*rig.data, {{"ATTR_NAME_FREE_BLOCKS", "0"}});
        EXPECT_EQ(rig.reason(), "ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN");
    }
}

TEST(AlignLogicalDrives, SavesTheDrivesOnTheirBoundaries)
{
    AlignRig rig;
    Operations::WriteAlignLogicalDrives operation;
    const Core::OperationReturn result = operation.visit(*rig.data);
    ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
    // Logical drive 0 stays at the array's start.
    const std::vector<uint8_t> first = rig.writtenRecord(0);
    if (!first.empty()) {
        EXPECT_EQ(Sim::le32At(first.data(), 66), 0u);
    }
    const std::vector<uint8_t> moved = rig.writtenRecord(1);
    ASSERT_EQ(moved.size(), 1024u);
    EXPECT_EQ(Sim::le32At(moved.data(), 66), 2048u);

    // Aligned, the drives no longer fit: nothing is written.
    AlignRig full;
    full.set(*full.data, {{"ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE", "3000"}});
    EXPECT_EQ(Operations::WriteAlignLogicalDrives().visit(*full.data).getValueFor("ATTR_NAME_STATUS"),
              "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_TRUE(full.sent(0x51).empty());
    EXPECT_TRUE(full.sent(0x54).empty());

    // An array it is not offered on is sent nothing.
    AlignRig aligned;
    aligned.set(*aligned.data, {{Unaligned, "ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_FALSE"}});
    EXPECT_EQ(ConfigTest::performOn<Operations::WriteAlignLogicalDrives>(*aligned.data).getValueFor("ATTR_NAME_STATUS"),
              "ATTR_VALUE_STATUS_FAILURE");
    EXPECT_TRUE(aligned.bmic->requests().empty());
}

namespace {

// Four data drives, drive 2 reporting no blocks; a RAID 0 logical drive
// the controller senses in interim recovery.
struct DriveRemovalRig : DataDriveRig {
    DriveRemovalRig()
    {
        set(*withId("PD-2"), {{"ATTR_NAME_TOTAL_BLOCKS", "0"}});
        volume(0, "ATTR_VALUE_RAID_0",
               {{"ATTR_NAME_USEABLE_BLOCKS", "3072"}, {"ATTR_NAME_BLOCKS_PER_DRIVE", "768"},
                {"ATTR_NAME_TOTAL_BLOCKS", "3072"}});
        unassigned({4});
        std::vector<uint8_t> status(1536, 0);
        status[0] = 3;
        bmic->setBlock(0x12, status);
    }
    Core::OperationReturn remove(const Attributes& arguments)
    {
        Operations::WriteDeleteArrayDrive operation;
        ConfigTest::setArguments(operation, arguments);
        return operation.visit(*data);
    }
};

} // namespace

TEST(DeleteArrayDrive, OffersTheDataDrivesButOne)
{
    DriveRemovalRig rig;
    EXPECT_EQ(ConfigTest::reasonOf(Operations::WriteDeleteArrayDrive().pFilter()->applyImpl(rig.array())), "");
    EXPECT_EQ(ConfigTest::capabilityTree(Operations::WriteDeleteArrayDrive().getCapabilityPtr(rig.array())),
              (std::vector<std::string>{"ATTR_NAME_UNIQUE_ID [1..3]: PD-0 PD-1 PD-2(d)(c) PD-3"}));

    DataDriveRig empty(std::vector<unsigned>{});
    const Core::FilterReturn answer = Operations::WriteDeleteArrayDrive().pFilter()->applyImpl(empty.array());
    EXPECT_EQ(ConfigTest::reasonOf(answer), "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
    EXPECT_EQ(answer.getValueFor("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"), "No physical drives found");
}

TEST(DeleteArrayDrive, SavesTheLogicalDrivesOverTheDrivesLeft)
{
    struct Case {
        Attributes arguments;
        std::vector<unsigned> drives;
    };
    const Case cases[] = {
        {{{"ATTR_NAME_UNIQUE_ID", "PD-2"}}, {0, 1, 3}},
        {{{"ATTR_NAME_UNIQUE_ID", "PD-3"}, {"ATTR_NAME_UNIQUE_ID", "PD-0"}, {"ATTR_NAME_OTHER", "PD-1"}}, {1, 2}},
        // A drive of no array's: the drive set stays, nothing to write.
        {{{"ATTR_NAME_UNIQUE_ID", "PD-4"}}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drives.size());
        DriveRemovalRig rig;
        const Core::OperationReturn result = rig.remove(c.arguments);
        ASSERT_TRUE(result) << result.getValueFor("ATTR_NAME_STATUS");
        const std::vector<uint8_t> record = rig.writtenRecord(0);
        if (c.drives.empty()) {
            EXPECT_TRUE(record.empty());
            continue;
        }
        ASSERT_EQ(record.size(), 1024u);
        EXPECT_EQ(ConfigTest::recordDrives(record), c.drives);
        EXPECT_EQ(Sim::le16At(record.data(), 10), c.drives.size());
    }
}

// A logical drive the controller reports failed is written with the set
// command and, not being encrypted, returned to plaintext when the
// controller's own encryption mode is on, whatever discovery recorded.
TEST(DeleteArrayDrive, AFailedDriveGoesToPlaintextWhenTheControllerSaysEncryptionIsOn)
{
    struct Case {
        const char* recorded; // "ATTR_NAME_ENCRYPTION_ENABLED" on the controller
        bool modeOn;          // bit 0 of the identify reply's encryption status
        bool plaintext;
    };
    for (const Case& c : {Case{"ATTR_VALUE_ENCRYPTION_ENABLED_FALSE", true, true},
                          Case{"ATTR_VALUE_ENCRYPTION_ENABLED_TRUE", false, false},
                          Case{"ATTR_VALUE_ENCRYPTION_ENABLED_TRUE", true, true}}) {
        SCOPED_TRACE(std::string(c.recorded) + (c.modeOn ? " on" : " off"));
        DriveRemovalRig rig;
        rig.says({{"ATTR_NAME_ENCRYPTION_ENABLED", c.recorded}});
        std::vector<uint8_t> status(1536, 0);
        status[0] = 1; // failed, not encrypted
        rig.bmic->setBlock(0x12, status);
        std::vector<uint8_t> identity(512, 0);
        identity[282] = c.modeOn ? 0x01 : 0x00;
        rig.bmic->setBlock(0x11, identity);
        ASSERT_TRUE(rig.remove({{"ATTR_NAME_UNIQUE_ID", "PD-2"}}));
        ASSERT_EQ(rig.sent(0x51).size(), 1u);
        std::size_t toPlaintext = 0;
        for (const auto& request : rig.sent(0x1E))
            if (request.parameter == 0x10 && request.dataOut.size() > 24 && request.dataOut[20] == 16 &&
                request.dataOut[24] == 0)
                ++toPlaintext;
        EXPECT_EQ(toPlaintext, c.plaintext ? 1u : 0u);
    }
}

TEST(DeleteArrayDrive, RefusalsSendNothing)
{
    const std::vector<Attributes> cases = {
        {{"ATTR_NAME_UNIQUE_ID", "PD-1"}, {"ATTR_NAME_UNIQUE_ID", "PD-99"}},
        {{"ATTR_NAME_UNIQUE_ID", "ARRAY-A"}},
        // No data drive would be left: the controller would delete the
        // logical drive.
        {{"ATTR_NAME_UNIQUE_ID", "PD-0"}, {"ATTR_NAME_UNIQUE_ID", "PD-1"}, {"ATTR_NAME_UNIQUE_ID", "PD-2"},
         {"ATTR_NAME_UNIQUE_ID", "PD-3"}},
    };
    for (const Attributes& arguments : cases) {
        SCOPED_TRACE(arguments.size());
        DriveRemovalRig rig;
        const Core::OperationReturn result = rig.remove(arguments);
        EXPECT_EQ(result.getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ARGUMENT_INVALID");
        EXPECT_EQ(result.getValueFor("ATTR_NAME_ARGUMENT_NAME"), "ATTR_NAME_UNIQUE_ID");
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}
