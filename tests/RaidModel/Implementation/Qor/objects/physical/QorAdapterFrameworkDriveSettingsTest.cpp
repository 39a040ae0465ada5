// The framework-family side of the drive write-cache policy, the
// statistics switch, the connector mode and the drive sets, on a
// controller discovered from the scripted framework module.
#include "tests/RaidModel/Implementation/Qor/FrameworkSettingsWorld.h"

#include "RaidLib/types/AddrCollection.h"
#include "RaidModel/Interface/tree/ModelEnums.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"

#include <gmock/gmock.h>

namespace {

constexpr const char* Parameters = "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS";
constexpr const char* StatisticsState = "OPERATION_WRITE_SET_PMS_STATE";

class QorAdapterFrameworkDriveSettingsTest : public FrameworkSettingsWorld {};

TEST_F(QorAdapterFrameworkDriveSettingsTest, SettingsPerformTheirOperationWithTheirValue)
{
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    // A policy the framework has no word for goes as an empty value; no
    // feature test and no comparison with the current policy are made.
    EXPECT_EQ(Ret(0), adapter->setGlobalPhysicalDevicesWriteCachePolicy(
                          static_cast<EnumGlobalPhysicalDevicesWriteCachePolicy>(2)));
    EXPECT_EQ((Arguments{{"ATTR_NAME_DRIVE_WRITE_CACHE", ""}}), onlyCall(Parameters));
    module().calls.clear();
    EXPECT_EQ(Ret(0), adapter->setGlobalPhysicalDevicesWriteCachePolicy(
                          static_cast<EnumGlobalPhysicalDevicesWriteCachePolicy>(1)));
    EXPECT_EQ((Arguments{{"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"}}),
              onlyCall(Parameters));
    module().calls.clear();
    EXPECT_EQ(Ret(0), adapter->setStatisticDataCollectionMode(false));
    EXPECT_EQ((Arguments{{"ATTR_NAME_PMS_STATE", "ATTR_VALUE_PMS_STATE_DISABLED"}}), onlyCall(StatisticsState));
}

TEST_F(QorAdapterFrameworkDriveSettingsTest, WithheldOperationsAnswerTheirMappedReason)
{
    module().answers[StatisticsState].unavailableReason = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    Ret ret = adapter->setStatisticDataCollectionMode(true);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(31, ret.APIReturnCode);
    EXPECT_TRUE(module().calls.empty());
}

TEST_F(QorAdapterFrameworkDriveSettingsTest, ConnectorModeNeedsItsConnector)
{
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    adapter->setFeature(featOstquinSupport, 1);
    Ret ret = adapter->setConnectorFunctionalMode(7, static_cast<EnumConnFunctionalMode>(1));
    EXPECT_EQ(-3, ret.ReturnCode);
    EXPECT_THAT(errors(), ::testing::HasSubstr("Couldn't find the conenctor pointer to execute the command"));
    EXPECT_TRUE(module().calls.empty());
}

TEST_F(QorAdapterFrameworkDriveSettingsTest, DriveSetsOfTheFrameworkFamily)
{
    scriptDrives(2);
    QorAdapter* adapter = discover();
    ASSERT_NE(nullptr, adapter);
    AddrCollection drives;
    for (unsigned long i = 0; adapter->getHardDrive(i) != nullptr; ++i)
        drives.addAddr(adapter->getHardDrive(i)->getAddr());
    ASSERT_EQ(2u, drives.getAddrCount());
    EXPECT_EQ(-1, adapter->uninitializeHardDriveSet(drives).ReturnCode);
    EXPECT_EQ(-1, adapter->protectHardDriveSet(drives, false, true).ReturnCode);
    EXPECT_EQ(-1, adapter->addDriveToTembraPool(drives).ReturnCode);
    EXPECT_EQ(-1, adapter->clearTembraPool().ReturnCode);
    // Every drive is tried; the drives do not offer the clearing here, and
    // the set is not changed.
    Ret ret = adapter->initializeHardDriveSet(drives, true);
    EXPECT_EQ(-5, ret.ReturnCode);
    EXPECT_EQ(2u, drives.getAddrCount());
    // An address of no drive ends it.
    Addr nowhere;
    nowhere.setAdapterID(0);
    nowhere.setChannelID(9);
    nowhere.setDeviceID(9);
    AddrCollection wrong;
    wrong.addAddr(nowhere);
    Ret refused = adapter->initializeHardDriveSet(wrong, false);
    EXPECT_EQ(-2, refused.ReturnCode);
    EXPECT_EQ(0, refused.SignedReturnValue);
}

} // namespace
