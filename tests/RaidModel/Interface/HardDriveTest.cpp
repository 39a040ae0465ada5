// The hard drive: spare assignments, copies, error counters, and the
// physical-device base it builds on.
#include "tests/RaidModel/Interface/DeviceFixtures.h"

#include "RaidModel/Interface/objects/logical/Array.h"
#include "RaidModel/Interface/objects/logical/BasicLogicalDrive.h"
#include "RaidModel/Interface/objects/logical/Chunk.h"
#include "RaidModel/Interface/records/physical/SASPhy.h"
#include "simulator/kernel/SimKernel.h"
#include "tests/support/ScratchDir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

namespace {

class SpareAssignment : public ::testing::Test {
protected:
    FlagController controller{0};
    Channel* channel = controller.addSASChannel(1);

    // The controller takes the new logical drive into its tree and frees it in its destructor;
    // tests only borrow the pointer.
    BasicLogicalDrive* logicalDrive(unsigned long id)
    {
        auto* drive = new BasicLogicalDrive(&controller, nullptr, id, LD_STATE_OPTIMAL, RAID_1, 0,
                                            0, false, LD_CACHE_OFF, false, false);
        controller.addChild(drive);
        return drive;
    }
};

TEST_F(SpareAssignment, MakesADedicatedSpareWithAChunkOnEachSide)
{
    HardDrive* drive = controller.addDrive(channel, 3, 1000);
    BasicLogicalDrive* target = logicalDrive(7);
    // This one call changes the state and the spare type, records the target's ID, and puts a
    // chunk under both the drive and the logical drive.
    drive->addAssignedLogical(target);

    EXPECT_EQ(drive->getState(), PD_STATE_HOT_SPARE);
    EXPECT_EQ(drive->getSpareType(), SPARE_DEDICATED);
    EXPECT_EQ(drive->getSpareList(), (std::vector<int32_t>{7}));
    EXPECT_EQ(target->getAssignedSpare(0), drive);
    ASSERT_NE(drive->getChunk(0), nullptr);
    // The two sides hold separate chunks with the same extent. It leaves out the first 128 blocks:
    // 1000 - 128 = 872.
    for (const Chunk* chunk : {drive->getChunk(0), target->getHardDriveChunk(0)}) {
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->getStartSector(), 128u);
        EXPECT_EQ(chunk->getNumSector(), 872u);
        EXPECT_EQ(chunk->getChunkType(), CHUNK_TYPE_SPARE_ASSIGNMENT);
    }
    EXPECT_EQ(target->getHardDrive(0), drive);
}

TEST_F(SpareAssignment, IsRecordedOncePerAddress)
{
    HardDrive* drive = controller.addDrive(channel, 3, 1000);
    drive->addAssignedLogical(logicalDrive(7));
    // The first assignment made the drive a hot spare. Setting it back to ready makes a second
    // pass visible, as that would change the state again.
    drive->setStateProperty(PD_STATE_READY);
    LogicalDrive sameAddress(nullptr, 7);
    // A different object with an equal address: the duplicate has to be recognised by address,
    // since the pointers differ.
    sameAddress.setAddr(drive->getAssignedLogicalDrive(0)->getAddr());
    drive->addAssignedLogical(&sameAddress);

    EXPECT_EQ(drive->getChunkVector().size(), 1u);
    EXPECT_EQ(drive->getSpareList().size(), 1u);
    EXPECT_EQ(drive->getState(), PD_STATE_READY);
    EXPECT_EQ(drive->getAssignedLogicalDrive(1), nullptr);
}

TEST_F(SpareAssignment, KeepsAFailedRebuildingOrPartitionedState)
{
    for (EnumPhysicalDeviceState state :
         {PD_STATE_FAILED, PD_STATE_REBUILDING, PD_STATE_PARTITIONED}) {
        // The state's value goes into both IDs, so every round has a drive and a logical drive of
        // its own.
        HardDrive* drive = controller.addDrive(channel, 10 + state, 1000);
        drive->setStateProperty(state);
        drive->addAssignedLogical(logicalDrive(20 + state));
        // The assignment itself still takes place, as the spare type shows; only the state is held
        // back, so that a failure or a running rebuild is not covered up.
        EXPECT_EQ(drive->getState(), state);
        EXPECT_EQ(drive->getSpareType(), SPARE_DEDICATED);
    }
}

TEST_F(SpareAssignment, ADriveOfAtMost128BlocksGetsAnEmptyExtent)
{
    HardDrive* drive = controller.addDrive(channel, 3, 100);
    drive->addAssignedLogical(logicalDrive(1));
    ASSERT_NE(drive->getChunk(0), nullptr);
    // 100 blocks minus the 128 left out would wrap to a huge unsigned count, so the size must stop
    // at 0.
    EXPECT_EQ(drive->getChunk(0)->getNumSector(), 0u);
}

TEST(HardDrive, ArrayOfADriveWithoutArraySparesIsNull)
{
    // A drive built without arguments has no spare assignments to find an array through, and the
    // lookup must cope with that.
    HardDrive drive;
    EXPECT_EQ(drive.getArray(), nullptr);
}

TEST(HardDrive, CopyUnderAnotherControllerKeepsIdentityAndSettingsNotLinks)
{
    FlagController source(0);
    Channel* channel = source.addSASChannel(1);
    HardDrive* original = source.addDrive(channel, 3, 1000);
    original->taskInProgress = true;
    original->setEnclosureID(2);
    original->setConnectorName("CN0");
    original->setConnectorIDVec(4);
    original->smartWarningCount = 9;
    auto* logical = new BasicLogicalDrive(&source, nullptr, 5, LD_STATE_OPTIMAL, RAID_1, 0, 0,
                                          false, LD_CACHE_OFF, false, false);
    source.addChild(logical);
    // Gives the source drive a chunk, a spare list entry and a link to the logical drive, so the
    // copy has something to keep and something to drop.
    original->addAssignedLogical(logical);

    FlagController target(1);
    SASChannel targetChannel(&target, 1, SPEED_UNSET);
    HardDrive copy(&target, &targetChannel, *original);
    EXPECT_EQ(copy.getAdapter(), &target);
    EXPECT_EQ(copy.getDeviceID(), 3u);
    EXPECT_EQ(copy.getSize(), 1000u);
    EXPECT_EQ(copy.getEnclosureID(), 2u);
    EXPECT_EQ(copy.smartWarningCount, 9u);
    // The spare list survives because it holds plain IDs. The chunks and the assigned logical
    // drive are objects in the source controller's tree, and keeping pointers to them would tie
    // the copy to that tree's lifetime.
    EXPECT_EQ(copy.getSpareList(), (std::vector<int32_t>{5}));
    EXPECT_FALSE(copy.taskInProgress);
    EXPECT_STREQ(copy.getConnectorName(), "");
    EXPECT_TRUE(copy.getChunkVector().empty());
    EXPECT_EQ(copy.getAssignedLogicalDrive(0), nullptr);
    EXPECT_TRUE(copy.getConnectorIDVec().empty());
}

TEST(HardDrive, ErrorCountersNeedTheControllerFlag)
{
    FlagController controller(0);
    HardDrive* drive = controller.addDrive(controller.addSASChannel(0), 1, 10);
    drive->mediumErrorCount = 4;
    _DEVICE_ERROR_COUNTERS counters;
    // The preset value shows that a refused call leaves the caller's counters untouched.
    counters.mediumErrors = 77;
    EXPECT_EQ(drive->getDriveErrorCounters(counters).ReturnCode, -1);
    EXPECT_EQ(counters.mediumErrors, 77u);
    // FlagController answers 0 for any feature not set, so the first call was refused; this flag
    // is all that changes before the second one succeeds.
    controller.setFeature(static_cast<FeatureEnum>(318), 1);
    EXPECT_EQ(drive->getDriveErrorCounters(counters).ReturnCode, 0);
    EXPECT_EQ(counters.mediumErrors, 4u);
}

TEST(PhysicalDevice, WorldwideNameTextFollowsBothHalves)
{
    HardDrive drive;
    EXPECT_STREQ(drive.getWwn(), "0000000000000000");
    drive.setWwn0(1);
    // Each half is written with its lowest byte first, so 1 becomes 01000000 and 0x11223344
    // becomes 44332211.
    EXPECT_STREQ(drive.getWwn(), "0100000000000000");
    drive.setWwn0(0x11223344);
    drive.setWwn1(0x55667788);
    EXPECT_STREQ(drive.getWwn(), "4433221188776655");
    // Capital digits, and only the four low-order bytes of each half.
    drive.setWwn0(0xFFFFFFFFABCDEF09ull);
    // The low four bytes are 00 FA 0B C0, reversed C0 0B FA 00. Every byte takes two digits, so 0B
    // keeps its leading zero, and the upper 12345678 is dropped.
    drive.setWwn1(0x1234567800FA0BC0ull);
    EXPECT_STREQ(drive.getWwn(), "09EFCDABC00BFA00");
}

TEST(PhysicalDevice, LongTextsAreCut)
{
    std::string longText(300, 'x');
    // The constructor takes writable character pointers, hence the address of the first character
    // instead of c_str().
    HardDrive drive(nullptr, nullptr, 0, 0, PD_STATE_READY, &longText[0], nullptr, &longText[0],
                    nullptr, false, static_cast<EnumHardDriveCacheMode>(0), false, false, false,
                    nullptr, false);
    // The 300 characters are cut to 32 for the vendor and 256 for the serial number, while a null
    // text reads as empty.
    EXPECT_EQ(std::string(drive.getVendor()), std::string(32, 'x'));
    EXPECT_EQ(std::string(drive.getSerialNumber()), std::string(256, 'x'));
    EXPECT_STREQ(drive.getModel(), "");
}

TEST(PhysicalDevice, SASPhysJoinTheDeviceWithItsDeviceID)
{
    FlagController controller(0);
    HardDrive* drive = controller.addDrive(controller.addSASChannel(2), 6, 10);
    auto* phy = new SASPhy();
    drive->addChild(phy);
    EXPECT_EQ(drive->getSASPhy(0), phy);
    EXPECT_EQ(drive->getSASPhy(1), nullptr);
    // The phy is created without an address and takes both IDs from the drive it joins.
    EXPECT_EQ(phy->getAddr().getDeviceID(), 6u);
    EXPECT_EQ(phy->getAddr().getChannelID(), 2u);
    drive->deleteChild(phy);
    EXPECT_EQ(drive->getSASPhy(0), nullptr);
}

TEST(PhysicalDevice, LocationText)
{
    FlagController controller(0);
    HardDrive* drive = controller.addDrive(controller.addSASChannel(0), 1, 10);
    // With neither a slot nor a port set there is no place to name.
    EXPECT_EQ(drive->getlocation(&controller, drive), "Unknown");
    drive->setSataMultiplierPort(2);
    drive->setSataPort(5);
    EXPECT_EQ(drive->getlocation(nullptr, drive), "Multiplier  2  Port  5");
    // The ports are still set, so this also shows that enclosure and slot take precedence over
    // them. The spacing is part of the expected text.
    drive->setEnclosureID(1);
    drive->setSlotID(7);
    EXPECT_EQ(drive->getlocation(nullptr, drive), "Enclosure  1   Slot  7");
}

TEST(PhysicalDevice, FirmwareFileReading)
{
    Sim::Environment sim;
    TestSupport::ScratchDir scratch;
    HardDrive drive;
    Buffer image;
    // Each failure has its own code: -5 for a file that is not there, -3 for an empty one, -2 for
    // one that cannot be read in full.
    Ret missing = drive.readDriveFirmwareFile(scratch.path("image.bin").c_str(), image);
    EXPECT_EQ(missing.ReturnCode, -5);
    EXPECT_EQ(missing.APIReturnCode, 591);

    std::string path = scratch.write("image.bin", "");
    EXPECT_EQ(drive.readDriveFirmwareFile(path.c_str(), image).ReturnCode, -3);
    { std::ofstream(path, std::ios::binary) << "IMG1"; }
    // The stream above closes at the end of its block, so the four bytes are in the file before it
    // is read.
    EXPECT_EQ(drive.readDriveFirmwareFile(path.c_str(), image).ReturnCode, 0);
    ASSERT_EQ(image.length, 4u);
    EXPECT_EQ(image.getByte(3), '1');

    // A folder is no image; a file that ends before its size leaves none.
    EXPECT_EQ(drive.readDriveFirmwareFile(scratch.path().c_str(), image).ReturnCode, -2);
    sim->shortenReads(path, 3);
    EXPECT_EQ(drive.readDriveFirmwareFile(path.c_str(), image).ReturnCode, -2);
    // A failed read leaves the buffer empty, so a partial image cannot be taken for a whole one.
    EXPECT_EQ(image.length, 0u);
}

TEST(PhysicalDevice, EqualityIgnoresSpeedsAndWorldwideName)
{
    HardDrive a;
    HardDrive b;
    b.setMaxSpeed(static_cast<EnumSpeed>(402));
    b.setWwn0(5);
    EXPECT_TRUE(a == b);
    // The state does count, unlike the speed and name set above, which left the two drives equal.
    b.setStateProperty(PD_STATE_FAILED);
    EXPECT_FALSE(a == b);
}

}  // namespace
