// Reading one device of a firmware-API controller again after its build,
// through the real firmware API on the simulated adapter: the drive in the
// tree takes the fresh record and a new attachment that names it, keeps
// its chunks, phys and the place its configuration gives it, and the
// spare records that name it are applied again. Also the spare count the
// build keeps.
#include "RaidModel/Implementation/Qor/objects/controller/QorAdapter.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "tests/RaidModel/Implementation/Qor/FirmwareTreeWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The adapter keeps its global spares under the older all-drives value: it
// does not announce the newer one.
constexpr uint32_t EveryLogicalDrive = 99;

class QorAdapterDeviceRefreshTest : public QorTest::FirmwareTreeWorld {
protected:
    // Drives 0 to 3 on bus 0, a stripe over 0 and 1 whose dedicated spare
    // is drive 3, drive 2 the global spare.
    void machine()
    {
        for (uint32_t n = 0; n < 4; ++n)
            addDevice(0, n, 0);
        addLogicalDrive(0, 3, {0, 1}, 40000);
        spares->spares[EveryLogicalDrive] = {sliceIndex[2]};
        spares->spares[table.model().serialUids[0]] = {sliceIndex[3]};
        open();
        Ret ret(0);
        controller->buildChildren(ret);
        ASSERT_EQ(ret.ReturnCode, 0) << errors();
    }
    HardDrive* driveAt(uint32_t bus, unsigned long device)
    {
        for (RaidObject* channel : controller->getChildren())
            if (channel->isInstanceOf("Channel") && channel->getAddr().getChannelID() == bus)
                for (RaidObject* child : channel->getChildren())
                    if (child->isInstanceOf("HardDrive") && child->getAddr().getDeviceID() == device)
                        return static_cast<HardDrive*>(child);
        return nullptr;
    }
    static QorPhysicalDeviceAttach* attachmentOf(HardDrive* drive)
    {
        return static_cast<QorPhysicalDeviceAttach*>(drive->getAttachment());
    }
    std::string childrenOf(HardDrive* drive)
    {
        std::string names;
        for (RaidObject* child : drive->getChildren())
            names += std::string(child->typeName()) + " ";
        return names;
    }
    Ret refresh(HardDrive* drive)
    {
        Addr address = drive->getAddr();
        return controller->updatePhysicalDeviceProperties(address);
    }
};

TEST_F(QorAdapterDeviceRefreshTest, ARefreshedDriveKeepsItsPlaceAndItsRecordNamesIt)
{
    machine();
    struct Case {
        unsigned long device;
        EnumPhysicalDeviceState state;
        EnumSpareType spare;
    };
    // A member, the global spare and the dedicated spare.
    const Case cases[] = {{0, PD_STATE_ONLINE, SPARE_NONE},
                          {2, PD_STATE_HOT_SPARE, SPARE_GLOBAL},
                          {3, PD_STATE_HOT_SPARE, SPARE_DEDICATED}};
    for (const Case& c : cases) {
        HardDrive* drive = driveAt(0, c.device);
        ASSERT_NE(drive, nullptr) << c.device;
        ASSERT_EQ(drive->getState(), c.state) << c.device;
        ASSERT_EQ(drive->getSpareType(), c.spare) << c.device;
        const std::string children = childrenOf(drive);
        const std::string serial = drive->getSerialNumber();
        const uint64_t size = drive->getSize();

        const Ret ret = refresh(drive);
        EXPECT_EQ(ret.ReturnCode, 0) << errors();
        // The new record names the drive in the tree, on its channel, and
        // carries the device's address.
        QorPhysicalDeviceAttach* record = attachmentOf(drive);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->getDevice(), drive);
        EXPECT_EQ(record->getChannel(), drive->getChannel());
        EXPECT_EQ(record->getDevInfo().device.target, c.device);
        // No chunk or phy twice, and the configuration's place kept.
        EXPECT_EQ(childrenOf(drive), children) << c.device;
        EXPECT_EQ(drive->getState(), c.state) << c.device;
        EXPECT_EQ(drive->getSpareType(), c.spare) << c.device;
        EXPECT_EQ(drive->getSerialNumber(), serial);
        EXPECT_EQ(drive->getSize(), size);
    }
    // The refresh does not count the spares again.
    EXPECT_EQ(controller->getHotSpareCount(), 2u);
}

TEST_F(QorAdapterDeviceRefreshTest, TheLunIsPartOfTheAddressAndAnUnreportedDeviceIsLeftAlone)
{
    machine();
    HardDrive* drive = driveAt(0, 1);
    ASSERT_NE(drive, nullptr);
    QorPhysicalDeviceAttach* before = attachmentOf(drive);
    // Device 1 + 65536 is target 1, LUN 1: the firmware reports no such
    // device, so the drive at target 1, LUN 0 is not touched.
    Addr address = drive->getAddr();
    address.setDeviceID(1 + 65536);
    const Ret ret = controller->updatePhysicalDeviceProperties(address);
    EXPECT_EQ(ret.ReturnCode, -5);
    EXPECT_NE(ret.APIReturnCode, 1);
    EXPECT_NE(errors().find("FsaGetPhysicalDeviceInfo()"), std::string::npos) << errors();
    EXPECT_EQ(attachmentOf(drive), before);
    EXPECT_EQ(drive->getState(), PD_STATE_ONLINE);
}

// Both refreshes serve firmware-API controllers only.
TEST_F(QorAdapterDeviceRefreshTest, AFrameworkFamilyControllerRefusesBothRefreshes)
{
    machine();
    const size_t described = controller->getLogicalDriveInfos().size();
    controller->setFeature(featBrisnelController, 1);
    Addr device = driveAt(0, 0)->getAddr();
    EXPECT_EQ(controller->updatePhysicalDeviceProperties(device).ReturnCode, -1);
    Addr logical = controller->getAddr();
    logical.setLogicalDriveID(0);
    EXPECT_EQ(controller->updateLogicalDeviceProperties(logical).ReturnCode, -1);
    EXPECT_EQ(controller->getLogicalDriveInfos().size(), described);
}

TEST_F(QorAdapterDeviceRefreshTest, TheSpareCountIsTheGlobalAndDedicatedSparesOfTheLastBuild)
{
    machine();
    EXPECT_EQ(controller->getHotSpareCount(), 2u);
    Ret ret(0);
    controller->buildChildren(ret);
    EXPECT_EQ(controller->getHotSpareCount(), 2u) << "a rebuild counts afresh";
    // Without spares the count of the earlier build is gone.
    spares->spares.clear();
    controller->buildChildren(ret);
    EXPECT_EQ(controller->getHotSpareCount(), 0u);
}

} // namespace
