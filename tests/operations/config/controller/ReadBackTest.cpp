// After a write, the controller information read (the read every
// re-enumeration runs on a controller) shows what the write changed on the
// simulated controller.
#include "operations/config/controller/WriteManageAdvancedControllerParameters.h"
#include "operations/config/arrays/spares/WriteSetSpareMode.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

namespace {

using ConfigTest::Attributes;

class ReadBack : public ::testing::Test {
protected:
    ReadBack()
    {
        InfoTest::ControllerProfile profile;
        profile.identify.field("bConfiguredLogicalDrives", 1)
            .field("dwEvenMoreControllerFlags", 1u << 15) // predictive spare rebuild supported
            .feature(0, 0x04);                            // VOD
        profile.logicalDrive(0);
        profile.replies[0x72].set(4, 2, 60);
        profile.install(*rig.bmic);
        rig.bmic->setMnpStatus(profile.replies[0x72].bytes);
        for (uint32_t subCommand : {1u, 3u, 6u, 7u, 8u, 9u, 10u})
            rig.bmic->setBlock(0x1E, subCommand, 0, std::vector<uint8_t>(512, 0));
    }
    // A refresh of the controller with its information read enabled: the
    // read every re-enumeration runs on a controller.
    void read()
    {
        Core::OperationList& enabled = DeviceOperationRegistry<Schema::ArrayController>::sm_operations;
        const Core::OperationList saved = enabled;
        enabled.push_back(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadArrayControllerInfo()));
        const Core::Device::ResultList results = rig.controller->Refresh();
        enabled = saved;
        bool read = false;
        for (const Core::OperationReturn& result : results)
            if (result.getValueFor("ATTR_NAME_OPERATION_NAME") == "OPERATION_READ_ARRAY_CONTROLLER_INFO") {
                read = true;
                EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
            }
        EXPECT_TRUE(read);
    }
    template <class Write>
    Core::OperationReturn perform(const Attributes& arguments)
    {
        Write write;
        ConfigTest::setArguments(write, arguments);
        return write.visit(*rig.controller);
    }
    std::string value(const char* name) const { return rig.controller->getValueFor(name); }

    ConfigTest::ControllerRig rig;
};

TEST_F(ReadBack, AdvancedParametersAfterTheWrite)
{
    read();
    EXPECT_EQ("ATTR_VALUE_ELEVATOR_SORT_ENABLED", value("ATTR_NAME_ELEVATOR_SORT"));
    EXPECT_EQ("60", value("ATTR_NAME_MNP_DELAY"));
    EXPECT_EQ("ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED",
              value("ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION"));

    const Core::OperationReturn result = perform<Operations::WriteManageAdvancedControllerParameters>(
        {{"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_DISABLED"},
         {"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_16"},
         {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED"},
         {"ATTR_NAME_MNP_DELAY", "0"}});
    ASSERT_TRUE(static_cast<bool>(result));
    // The write itself leaves the published attributes alone.
    EXPECT_EQ("ATTR_VALUE_ELEVATOR_SORT_ENABLED", value("ATTR_NAME_ELEVATOR_SORT"));

    read();
    EXPECT_EQ("ATTR_VALUE_ELEVATOR_SORT_DISABLED", value("ATTR_NAME_ELEVATOR_SORT"));
    EXPECT_EQ("ATTR_VALUE_QUEUE_DEPTH_16", value("ATTR_NAME_QUEUE_DEPTH"));
    EXPECT_EQ("ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED",
              value("ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION"));
    EXPECT_EQ("0", value("ATTR_NAME_MNP_DELAY"));
}

TEST_F(ReadBack, SpareModeAfterTheWrite)
{
    read();
    EXPECT_EQ("ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED", value("ATTR_NAME_PREDICTIVE_SPARE_REBUILD"));
    ASSERT_TRUE(static_cast<bool>(perform<Operations::WriteSetSpareMode>(
        {{"ATTR_NAME_SPARE_MODE", "ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD"}})));
    read();
    EXPECT_EQ("ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED", value("ATTR_NAME_PREDICTIVE_SPARE_REBUILD"));
    ASSERT_TRUE(static_cast<bool>(
        perform<Operations::WriteSetSpareMode>({{"ATTR_NAME_SPARE_MODE", "ATTR_VALUE_SPARE_MODE_LEGACY"}})));
    read();
    EXPECT_EQ("ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED", value("ATTR_NAME_PREDICTIVE_SPARE_REBUILD"));
}

} // namespace
