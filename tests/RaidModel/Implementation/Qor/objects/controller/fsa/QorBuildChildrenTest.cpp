// Building a firmware-API controller's children over the simulated adapter
// through the real firmware API: channels from the bus information, one
// object per device with its attachment, global and dedicated spares, and
// the logical drives of the container layer.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/controller/fsa/QorAdapterChildBuilder.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/fsa/QorChannels.h"
#include "RaidModel/Implementation/Qor/objects/logical/fsa/QorLogicalDriveInfo.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareTreeWorld.h"
#include "simulator/aac/physical/AacBusModel.h"
#include "simulator/aac/logical/AacContainerInfo.h"
#include "simulator/aac/AacDiskNodes.h"
#include "simulator/aac/logical/AacDriveSlices.h"
#include "simulator/aac/logical/AacPartitionTable.h"
#include "simulator/aac/logical/AacSpareSlices.h"
#include "fsaapi/ctrequests/logical/CtFailoverRequests.h"
#include "fsaapi/logical/info/FsaContainerInfoQueries.h"
#include "fsaapi/spares/FsaFailoverSpace.h"
#include <cstring>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Each test sets up the simulated adapter first, calls open(), and uses the controller only after
// that. Tests of the physical side run the whole buildChildren() and compare the resulting tree as
// text, where indentation shows parentage and line order shows child order. Tests of logical
// drives instead hand container descriptions to the controller and run only createLogicalDrives()
// on a builder of their own, because a full build discards descriptions added beforehand. Errors
// reach the tests by two routes, the collected error text and the Ret code, and a message in the
// first does not imply a failure in the second.
class QorBuildChildrenTest : public QorTest::FirmwareTreeWorld {};

TEST_F(QorBuildChildrenTest, ChannelsAndDevicesComeFromTheFirmware)
{
    for (uint32_t n = 0; n < 3; ++n)
        addDevice(0, n, 0);
    addDevice(0, 5, 1);
    // Type 0 gives a hard drive on channel 0, but with the fourth argument set the same type comes
    // out as a QorOtherDevice with no Chunk below it.
    addDevice(1, 0, 0, true);
    addDevice(1, 2, 5);
    addDevice(1, 3, 3);
    open();
    Ret ret(0);
    controller->buildChildren(ret);

    EXPECT_EQ(tree(), "QorSASChannel ch=0\n"
                      "  QorHardDrive ch=0 dev=0\n    Chunk\n"
                      "  QorHardDrive ch=0 dev=1\n    Chunk\n"
                      "  QorHardDrive ch=0 dev=2\n    Chunk\n"
                      "  QorTapeDrive ch=0 dev=5\n"
                      "QorSATAChannel ch=1\n"
                      "  QorOtherDevice ch=1 dev=0\n"
                      "  QorCDROMDrive ch=1 dev=2\n"
                      "  QorOtherDevice ch=1 dev=3\n");
    RaidObjectList devices;
    // The devices hang below the channels, not directly below the controller, so this count also
    // shows that the search descends: four on channel 0 and three on channel 1.
    controller->getChildren(devices, "PhysicalDevice", true, false);
    ASSERT_EQ(devices.size(), 7u);
    for (RaidObject* device : devices) {
        ASSERT_NE(device->getAttachment(), nullptr) << device->typeName();
        EXPECT_TRUE(device->getAttachment()->isInstanceOf("QorPhysicalDeviceAttach"));
    }
    // The casts rely on the child order checked in the tree above, with channel 0 as the first
    // child and channel 1 as the second.
    auto* sas = static_cast<QorSASChannel*>(controller->getChild(0));
    EXPECT_EQ(static_cast<int>(sas->getTransferSpeed()), 403);
    auto* sata = static_cast<QorSATAChannel*>(controller->getChild(1));
    EXPECT_EQ(static_cast<int>(sata->getTransferSpeed()), 302);
    EXPECT_EQ(sata->getPortCount(), 4u);
    // The type 3 device at channel 1, device 3 causes this message. It is still built, as a
    // QorOtherDevice, and the return code stays 0.
    EXPECT_NE(errors().find("Could not find a SAFTE enclosure to match processor device."), std::string::npos);
    EXPECT_EQ(ret.ReturnCode, 0) << errors();
}

TEST_F(QorBuildChildrenTest, ARebuildStartsFromNothing)
{
    addDevice(0, 0, 0);
    addDevice(1, 4, 1);
    open();
    Ret ret(0);
    controller->buildChildren(ret);
    const std::string first = tree();
    // A description without any container data is enough here, as it only marks whether the second
    // build clears the list.
    auto description = std::make_shared<QorLogicalDriveInfo>(nullptr, nullptr, nullptr);
    controller->addLogicalDriveInfo(description);
    controller->buildChildren(ret);
    EXPECT_EQ(tree(), first);
    EXPECT_TRUE(controller->getLogicalDriveInfos().empty()) << "the descriptions of the earlier build are gone";
}

TEST_F(QorBuildChildrenTest, ChannelClassFollowsTheSpeedClass)
{
    struct Case {
        uint32_t type, rate;
        int speed;
    };
    // The rate matters only for some types, and its thresholds are inclusive: type 11 gives 300 at
    // 299 but 301 at 300, and type 12 gives 402 at 1199 but 403 at 1200. Type 14 falls back to 1
    // even with a rate of 600.
    const Case cases[] = {{0, 0, 1},      {1, 0, 1},      {2, 0, 2},      {3, 0, 2},      {4, 0, 3},
                          {5, 0, 3},      {6, 0, 4},      {7, 0, 5},      {8, 0, 200},    {9, 0, 6},
                          {10, 0, 7},     {11, 299, 300}, {11, 300, 301}, {11, 600, 302}, {12, 1200, 403},
                          {12, 1199, 402}, {13, 0, 500},  {13, 1500, 503}, {14, 600, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<int>(QorAdapterChildBuilder::speedOf(c.type, c.rate)), c.speed) << c.type << " " << c.rate;

    // A fibre bus gets no channel object; its devices go to a placeholder.
    buses.setBuses({{7, 1, 8, 0, 0}, {7, 1, 2, 0, 0}}, 16, 4);
    addDevice(0, 1, 1);
    open();
    Ret ret(0);
    controller->buildChildren(ret);
    // The placeholder for channel 0 follows the real channel 1, so child order need not match
    // channel number.
    EXPECT_EQ(tree(), "QorSCSIChannel ch=1\nChannel ch=0\n  QorTapeDrive ch=0 dev=1\n");
    EXPECT_NE(errors().find("Unsupported Channel type (Fibre)"), std::string::npos);
}

// Container descriptions as the controller read them, made into drives.
class QorBuildLogicalDrivesTest : public QorBuildChildrenTest {
protected:
    // Takes the size in bytes. The returned pointer does not own the description; it is good only
    // while the controller keeps it, so it must not be used after a buildChildren(), which empties
    // the list.
    QorLogicalDriveInfo* describe(uint32_t number, uint32_t type, uint64_t bytes)
    {
        // Counting in 64-bit words keeps the buffer aligned for the structure, and adding 7 rounds
        // up: 601 bytes would need 76 words. The buffer dies on return, while setWord() writes
        // through the description later, so these helpers depend on the description holding its
        // own copy.
        std::vector<uint64_t> storage((FsaContainerInfoSizeFor(1) + 7) / 8, 0);
        auto* d = reinterpret_cast<FSA_CONTAINER_INFO_EXTND*>(storage.data());
        d->container = {number, 0x1000 + number, model().serial[0]};
        d->containerType = type;
        d->extendedContainerType = type;
        d->size = bytes;
        d->blockSize = 512;
        d->containerUsage = 3;
        // The buffer starts zeroed, and a zero here would read as container number 0, so having no
        // partner must be stated explicitly.
        d->morphContainer.containerNumber = FSA_CONTAINER_NONE;
        d->snapshotSource.containerNumber = FSA_CONTAINER_NONE;
        auto info = std::make_shared<QorLogicalDriveInfo>(d, nullptr, nullptr);
        controller->addLogicalDriveInfo(info);
        return info.get();
    }
    // The offset counts bytes from the start of the container information, and four bytes from
    // there must lie inside it. Copying with memcpy avoids any demand on alignment.
    static void setWord(QorLogicalDriveInfo* info, size_t offset, uint32_t value)
    {
        std::memcpy(reinterpret_cast<uint8_t*>(info->getContainerInfo()) + offset, &value, sizeof value);
    }
    // Looks at direct children only and keeps their order, so the tests can check creation order
    // as well as presence.
    std::vector<unsigned long> drives()
    {
        std::vector<unsigned long> ids;
        for (RaidObject* child : controller->getChildren())
            if (child->isInstanceOf("LogicalDrive"))
                ids.push_back(static_cast<unsigned long>(child->getAddr().getLogicalDriveID()));
        return ids;
    }
};

TEST_F(QorBuildLogicalDrivesTest, TheLimitPassesOverLaterContainersButCachePoolsAndFlaggedOnes)
{
    open();
    controller->setMaxTopLevelLogicalDrives(3);
    describe(2, 1, 1 << 20);
    describe(3, 1, 1 << 20);      // at the limit: listed
    describe(4, 1, 1 << 20);      // above: passed over
    setWord(describe(5, 1, 1 << 20), 552, 1); // over-limit flag
    describe(6, 55, 4096 * 512);  // cache pool: made, not in the tree
    Ret ret(0);
    QorAdapterChildBuilder build(*controller, ret);
    ASSERT_TRUE(build.createLogicalDrives());
    EXPECT_EQ(drives(), (std::vector<unsigned long>{2, 3, 5}));
    // The pool was described as 4096 * 512 bytes and is reported as 4096, so the size is counted
    // in 512-byte blocks.
    EXPECT_EQ(controller->getTembraReadCachePoolSize(), 4096u);
    QorLogicalDriveInfo* pool = controller->getLogicalInfoByContainerNum(6);
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(pool->getLogicalDrive(), nullptr) << "linked to its description, owned by the controller";
    EXPECT_EQ(pool->getLogicalDrive()->getParent(), nullptr);
    EXPECT_EQ(ret.ReturnCode, 0);
}

TEST_F(QorBuildLogicalDrivesTest, ATransformationWithoutItsSourceLeavesTheDestinationFailed)
{
    open();
    // With the limit at 64, container 7 is within it and is also listed in its own right.
    controller->setMaxTopLevelLogicalDrives(64);
    QorLogicalDriveInfo* morph = describe(1, 16, 1 << 20);
    setWord(morph, 132, 7); // destination
    setWord(morph, 120, 9); // source, not listed
    describe(7, 1, 2048 * 512);
    Ret ret(0);
    QorAdapterChildBuilder build(*controller, ret);
    ASSERT_TRUE(build.createLogicalDrives());
    // The destination carries the transformation's number; the listed
    // destination container is a drive of its own as well.
    ASSERT_EQ(drives(), (std::vector<unsigned long>{1, 7}));
    auto* destination = static_cast<LogicalDrive*>(controller->getChild(0));
    // Container 9 was never described, so the destination has nothing to take its data from and
    // must show as failed.
    EXPECT_EQ(destination->getState(), LD_STATE_FAILED);
}

TEST_F(QorBuildLogicalDrivesTest, BothHalvesOfATransformationNameEachOther)
{
    open();
    // The two halves' own containers lie above the limit and are not
    // listed by themselves.
    controller->setMaxTopLevelLogicalDrives(8);
    QorLogicalDriveInfo* morph = describe(1, 16, 1 << 20);
    setWord(morph, 132, 70); // destination
    setWord(morph, 120, 90); // source
    // Being above the limit of 8 keeps 70 and 90 from being listed on their own, yet both must be
    // described so that the transformation can find its halves.
    describe(70, 1, 2048 * 512);
    describe(90, 1, 2048 * 512);
    Ret ret(0);
    QorAdapterChildBuilder build(*controller, ret);
    ASSERT_TRUE(build.createLogicalDrives());
    // The source comes first, then the destination under the
    // transformation's number.
    ASSERT_EQ(drives(), (std::vector<unsigned long>{90, 1}));
    auto* source = static_cast<LogicalDrive*>(controller->getChild(0));
    auto* destination = static_cast<LogicalDrive*>(controller->getChild(1));
    EXPECT_EQ(source->morphType, static_cast<EnumLDMorphType>(1));
    // The partner is the number the destination drive carries, 1, and not its container number 70.
    EXPECT_EQ(source->morphPartnerID, 1);
    EXPECT_EQ(destination->morphType, static_cast<EnumLDMorphType>(2));
    EXPECT_EQ(destination->morphPartnerID, 90);
    EXPECT_NE(destination->getState(), LD_STATE_FAILED);
}

} // namespace
