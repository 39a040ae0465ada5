// The I/O fairness mode and parameters and the functional mode of a
// firmware-API controller: the refusals made before anything is sent and
// the requests that go.
#include "tests/RaidModel/Implementation/Qor/TunableControllerWorld.h"

#include "RaidLib/types/ControllerTuningRecords.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/objects/physical/Channel.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"

#include <gmock/gmock.h>

namespace {

class QorAdapterModesTest : public QorTest::TunableControllerWorld {};

TEST_F(QorAdapterModesTest, FairnessModeAndParameters)
{
    FairnessParamDetails params{255, 10, 255, 20};
    Ret off = controller->setFairnessParameters(params);
    EXPECT_EQ(-5, off.ReturnCode);
    EXPECT_EQ(31, off.APIReturnCode);

    controller->setFeature(featFairnessParamSupport, 1);
    controller->setFairness(2);
    const size_t before = containerFibs();
    EXPECT_EQ(734, controller->setFairnessMode(static_cast<EnumFairnessMode>(3)).APIReturnCode);
    EXPECT_EQ(735, controller->setFairnessMode(static_cast<EnumFairnessMode>(2)).APIReturnCode);
    EXPECT_EQ(before, containerFibs());
    EXPECT_EQ(Ret(0), controller->setFairnessMode(static_cast<EnumFairnessMode>(1))) << errors();

    // 255 keeps the current value, in the caller's record too.
    controller->setFairnessReadIo256KTo512K(4);
    controller->setFairnessReadIoAbove512K(6);
    EXPECT_EQ(Ret(0), controller->setFairnessParameters(params)) << errors();
    EXPECT_EQ(4, params.readIo256KTo512K);
    EXPECT_EQ(10, params.writeIo256KTo512K);
    EXPECT_EQ(6, params.readIoAbove512K);
    EXPECT_EQ(20, params.writeIoAbove512K);

    controller->setFairness(1);
    EXPECT_EQ(736, controller->setFairnessParameters(params).APIReturnCode);
}

TEST_F(QorAdapterModesTest, FunctionalModeRefusals)
{
    EXPECT_EQ(-1, controller->setFunctionalMode(static_cast<EnumFunctionalMode>(2)).ReturnCode);
    controller->setFeature(featHBAMode, 1);
    controller->setFunctional(static_cast<EnumFunctionalMode>(0));

    Channel* channel = new SASChannel(controller.get(), 0, static_cast<EnumSpeed>(402));
    controller->addChild(channel);
    HardDrive* drive = new HardDrive(controller.get(), channel, 1, 0, PD_STATE_ONLINE, nullptr, nullptr, nullptr,
                                     nullptr, false, static_cast<EnumHardDriveCacheMode>(4), false, false, false,
                                     nullptr, false);
    channel->addChild(drive);
    // Nothing in the way: the request is sent.
    const size_t before = adapter->requests().size();
    EXPECT_EQ(Ret(0), controller->setFunctionalMode(static_cast<EnumFunctionalMode>(2))) << errors();
    EXPECT_LT(before, adapter->requests().size());

    EXPECT_EQ(-19, controller->setFunctionalMode(static_cast<EnumFunctionalMode>(0)).ReturnCode);
    // HBA mode needs no drive in the Ready state.
    drive->setStateProperty(PD_STATE_READY);
    EXPECT_EQ(-18, controller->setFunctionalMode(static_cast<EnumFunctionalMode>(2)).ReturnCode);
    drive->setStateProperty(PD_STATE_ONLINE);

    // A RAID 5 logical drive keeps the controller out of simple-volume
    // mode, and out of HBA mode; modes 0 and 3 skip the checks.
    auto* logical = new LogicalDrive(controller.get(), 0);
    controller->addChild(logical);
    controller->setFunctional(static_cast<EnumFunctionalMode>(1));
    EXPECT_EQ(-18, controller->setFunctionalMode(static_cast<EnumFunctionalMode>(2)).ReturnCode);
    EXPECT_EQ(-21, controller->setFunctionalMode(static_cast<EnumFunctionalMode>(4)).ReturnCode);
    logical->isTembra = true;
    EXPECT_EQ(-20, controller->setFunctionalMode(static_cast<EnumFunctionalMode>(4)).ReturnCode);
    EXPECT_EQ(Ret(0), controller->setFunctionalMode(static_cast<EnumFunctionalMode>(3)));

    // A mode the controller does not list.
    controller->setSupportedFunctionalModes(1u << 0); // RAID (hide raw) only
    Ret unlisted = controller->setFunctionalMode(static_cast<EnumFunctionalMode>(0));
    EXPECT_EQ(-5, unlisted.ReturnCode);
    EXPECT_EQ(702, unlisted.APIReturnCode);
    controller->deleteAllChildren();
}

} // namespace
