// Dedicated spares of firmware-API logical drives: the checks made before
// anything is sent, and which failover call each operation makes (named in
// the error line when the firmware refuses it).
#include "RaidLib/types/AddrCollection.h"
#include "RaidModel/Implementation/Qor/objects/logical/QorBasicLogicalDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorHardDrive.h"
#include "RaidModel/Implementation/Qor/objects/physical/QorPhysicalDeviceAttach.h"
#include "tests/RaidModel/Implementation/Qor/QorLogicalDriveWorld.h"

#include <gmock/gmock.h>

#include <string>

namespace QorTest {
namespace {

using ::testing::HasSubstr;

class QorDedicatedSparesFsaTest : public QorLogicalDriveWorld {
protected:
    void SetUp() override
    {
        QorLogicalDriveWorld::SetUp();
        open();
        bus = channel(0);
        spare = new QorHardDrive(controller.get(), bus, 4, 1000);
        bus->addChild(spare);
        FSA_STORAGE_DEVICE_INFO record{};
        record.device.target = 4;
        record.device.adapterSerial = model().serial[0];
        record.deviceUsage = 3;
        new QorPhysicalDeviceAttach(bus, spare, &record, nullptr);
        Description d = Description::make(2, FSA_CT_VOLUME, 1 << 20);
        QorLogicalDriveInfo* info = cache(d);
        logical = new QorBasicLogicalDrive(info, controller.get(), 2, static_cast<EnumRaidLevel>(0), 2048, 0,
                                           LD_STATE_OPTIMAL, false);
        controller->addChild(logical);
    }
    QorPhysicalDeviceAttach& attachment() { return *static_cast<QorPhysicalDeviceAttach*>(spare->getAttachment()); }
    AddrCollection logicalAddress()
    {
        AddrCollection addresses;
        addresses.addAddr(logical->getAddr());
        return addresses;
    }
    // The failover call of `code` is named in the error file.
    bool named(const std::string& code) { return errors().find("FsaFailoverSpace(x,x," + code + ",x,x)") != std::string::npos; }

    Channel* bus = nullptr;
    QorHardDrive* spare = nullptr;
    QorBasicLogicalDrive* logical = nullptr;
};

TEST_F(QorDedicatedSparesFsaTest, ChecksBeforeAnythingIsSent)
{
    adapter->clearRequests();
    Ret none = spare->createAssignedHotSpare(static_cast<LogicalDrive*>(nullptr));
    EXPECT_EQ(-2, none.ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("pLogicalDriveIN==NULL"));

    // Removing needs a dedicated spare...
    spare->setSpareTypeProperty(SPARE_GLOBAL);
    Ret global = spare->deleteAssignedHotSpare(logicalAddress());
    EXPECT_EQ(-2, global.ReturnCode);
    EXPECT_EQ(1, global.SignedReturnValue);
    EXPECT_THAT(errors(), HasSubstr("spareType != SPARE_DEDICATED, paramValue=1"));
    // ...that protects every logical drive named.
    spare->setSpareTypeProperty(SPARE_DEDICATED);
    EXPECT_EQ(-2, spare->deleteAssignedHotSpare(logicalAddress()).ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("Logical drive not protected by spare"));
    AddrCollection nothing;
    nothing.addAddr(bus->getAddr());
    EXPECT_EQ(-2, spare->deleteAssignedHotSpare(nothing).ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("Invalid logical drive specified"));
    EXPECT_TRUE(adapter->containerRequests().empty());
}

// The simulated adapter refuses these spare calls, so each one names the
// call it made.
TEST_F(QorDedicatedSparesFsaTest, EachOperationMakesItsFailoverCall)
{
    Ret added = spare->createAssignedHotSpare(logical);
    EXPECT_EQ(-5, added.ReturnCode);
    EXPECT_TRUE(named("FSA_FF_ADDFAILOVER")) << errors();
    // A collection is worked in order; an address that is no logical drive
    // ends it.
    AddrCollection mixed;
    mixed.addAddr(bus->getAddr());
    EXPECT_EQ(-2, spare->createAssignedHotSpare(mixed, SPARE_NONE).ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("pQorLogical==NULL"));

    // Every role in turn, the candidate mark first.
    attachment().getDevInfo().isSpareCandidate = 1;
    spare->setSpareTypeProperty(SPARE_GLOBAL);
    EXPECT_EQ(-5, spare->deleteHotSpare().ReturnCode);
    EXPECT_TRUE(named("FSA_FF_REMOVE_CANDIDATE_SPARE"));
    EXPECT_FALSE(named("FSA_FF_REMOVE_GLOBAL_SPARE")) << "a refused step ends the operation";
    // Without the mark the global role goes (the adapter lists no such
    // spare, so there is nothing left to remove).
    attachment().getDevInfo().isSpareCandidate = 0;
    EXPECT_EQ(Ret(0), spare->deleteHotSpare()) << errors();
}

} // namespace
} // namespace QorTest
