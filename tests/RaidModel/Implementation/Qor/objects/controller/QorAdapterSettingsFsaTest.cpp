// The two controller settings that firmware-API controllers take: the
// statistics reset and the performance mode, each one call on a
// read-write handle.
#include "tests/RaidModel/Implementation/Qor/FirmwareControllerWorld.h"

#include "fsaapi/context/FsaGeneralInfo.h"

#include <gmock/gmock.h>

#include <cerrno>

namespace {

using ::testing::HasSubstr;

// A controller that takes dynamic properties such as the performance mode.
class QorAdapterSettingsFsaTest : public QorTest::QorAdapterWorld {
protected:
    void SetUp() override
    {
        QorAdapterWorld::SetUp();
        model().options2 |= 1u << FSA_OPT2_DYN_PROPS;
        _tagFSA_ADAPTER_ENUM_INFO info = enumerationRecord();
        Ret ret(0);
        controller.reset(new QorAdapter(&info, nullptr, 0, nullptr, &ret));
        ASSERT_EQ(0, ret.ReturnCode) << errors();
    }
    void TearDown() override
    {
        controller.reset();
        QorAdapterWorld::TearDown();
    }

    std::unique_ptr<QorAdapter, FrameworkTree::TreeDeleter> controller;
};

TEST_F(QorAdapterSettingsFsaTest, PerformanceModeIsSetOnAReadWriteHandle)
{
    EXPECT_EQ(Ret(0), controller->setPerformanceMode(static_cast<EnumPerformanceMode>(7)));

    adapter->failFib(Sim::Aac::ContainerCommand, EIO);
    Ret busy = controller->setPerformanceMode(static_cast<EnumPerformanceMode>(7));
    adapter->failFib(Sim::Aac::ContainerCommand, 0, 0);
    EXPECT_EQ(-6, busy.ReturnCode);
    EXPECT_THAT(errors(), HasSubstr("*** Busy: Failed to obtain FSA API adapter write handle ***"));
}

TEST_F(QorAdapterSettingsFsaTest, StatisticsResetNeedsTheControllersSupport)
{
    // The simulated controller does not offer the statistics reset.
    Ret ret = controller->resetStatisticsCounters();
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(31, ret.APIReturnCode);
    EXPECT_THAT(errors(), HasSubstr("*** FSA API Error: resetStatisticsCounters() fsaStatus=31 ***"));
}

TEST_F(QorAdapterSettingsFsaTest, FrameworkOnlySettingsAreRefused)
{
    EXPECT_EQ(-1, controller->setElevatorSort(true).ReturnCode);
    Ret power = controller->setPowerMode(static_cast<EnumPowerMode>(3));
    EXPECT_EQ(-1, power.ReturnCode);
    EXPECT_EQ(1, power.SignedReturnValue);
}

} // namespace
