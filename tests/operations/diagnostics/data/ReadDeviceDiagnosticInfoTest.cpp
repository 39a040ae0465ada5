// The diagnostic-data operation as the framework performs it: enabled by
// name after the diagnostic module's start, performed on an array of a
// small tree, its result holding the device node.
#include "core/devicemodel/Device.h"
#include "core/devicemodel/OperationRegistry.h"
#include "operations/diagnostics/module/DiagnosticModule.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "tests/support/rigs/ConfigRig.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;

CompositePtr deviceNodeOf(const Core::OperationReturn& result)
{
    Core::AttributeValue value;
    for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
        if (it->first == "ATTR_NAME_DIAGNOSTIC_DATA")
            value = it->second;
    return value.get<CompositePtr>();
}

TEST(ReadDeviceDiagnosticInfo, PerformedOnAnArrayGivesItsDeviceNodeAlone)
{
    Core::OperationList& arrays = DeviceOperationRegistry<Schema::Array>::sm_operations;
    const Core::OperationList savedArrays = arrays;
    Interface::DiagnosticMod::InitializeModule();

    // Registration alone puts nothing on the type; enabling the pair by
    // name does, and the array performs the operation the type lists.
    const auto listed = []() {
        Common::shared_ptr<Core::DeviceOperation> found;
        for (const auto& operation : arrays)
            if (operation && operation->name() == "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO")
                found = operation;
        return found;
    };
    arrays = Core::OperationList();
    EXPECT_FALSE(static_cast<bool>(listed()));
    Core::Device::RegisterOperation("ATTR_VALUE_TYPE_ARRAY", "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO");
    const auto operation = listed();
    ASSERT_TRUE(static_cast<bool>(operation));
    EXPECT_EQ(Core::DeviceOperation::OPERATION_TYPE_READ, operation->eType());
    EXPECT_EQ(Core::DeviceOperation::TYPE_MODIFIER_NONE, operation->typeModifier());

    ConfigTest::ControllerRig rig;
    const auto array = rig.array(0, PhysicalDriveMap(16));
    array->Receive(Core::Attribute("ATTR_NAME_UNIQUE_ID", "ARRAY-UID-0"));
    const Core::OperationReturn result = array->perform(operation);
    EXPECT_TRUE(static_cast<bool>(result));
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    const CompositePtr node = deviceNodeOf(result);
    ASSERT_TRUE(static_cast<bool>(node));
    EXPECT_EQ("ATTR_NAME_DIAGNOSTIC_DATA", node->first);
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_ASSOCIATION", "ATTR_NAME_TYPE"}), keys(node));
    EXPECT_EQ("ATTR_VALUE_TYPE_ARRAY", text(node, "ATTR_NAME_TYPE"));
    const AttributeMap association = mapOf(node).find("ATTR_NAME_ASSOCIATION")->second.get<AttributeMap>();
    ASSERT_EQ(1u, association.size());
    EXPECT_EQ("ARRAY-UID-0", association.find("ATTR_NAME_UNIQUE_ID")->second.text());
    EXPECT_TRUE(children(node).empty());
    // Nothing was sent to the controller.
    EXPECT_TRUE(rig.bmic->requests().empty());

    arrays = savedArrays;
}

// Every visit publishes its device node with the type of its class.
TEST(ReadDeviceDiagnosticInfo, EveryVisitNamesItsDeviceType)
{
    ConfigTest::ControllerRig rig;
    Operations::ReadDeviceDiagnosticInfo operation;
    EXPECT_EQ("OPERATION_READ_DEVICE_DIAGNOSTIC_INFO", operation.name());
    const auto drive = rig.drive(2);
    const auto array = rig.array(0, PhysicalDriveMap(16));
    const auto logical = rig.logicalDrive(array, 0, {});
    const struct {
        Core::OperationReturn result;
        const char* type;
    } cases[] = {
        {operation.visit(*rig.controller), "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"},
        {operation.visit(*drive), "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
        {operation.visit(*array), "ATTR_VALUE_TYPE_ARRAY"},
        {operation.visit(*logical), "ATTR_VALUE_TYPE_LOGICAL_DRIVE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", c.result.getValueFor("ATTR_NAME_STATUS"));
        const CompositePtr node = deviceNodeOf(c.result);
        ASSERT_TRUE(static_cast<bool>(node));
        EXPECT_EQ(c.type, text(node, "ATTR_NAME_TYPE"));
    }
}

} // namespace
