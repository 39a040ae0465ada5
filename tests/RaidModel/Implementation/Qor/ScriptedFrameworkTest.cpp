#include "tests/RaidModel/Implementation/Qor/QorSystemFixture.h"

#include "core/capabilities/Capability.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/devicemodel/DeviceOperation.h"

namespace {

// The scripted module as later back-end parts see it: children of the real
// schema classes below a discovered controller, their attributes through
// rediscovery, associations by path and scripted capability trees.
TEST_F(QorSystemTest, ScriptedChildrenAssociationsAndCapabilities)
{
    Sim::ScriptedController& controller = module().addController("ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1");
    controller.attributes["ATTR_NAME_SERIAL_NUMBER"] = "PX7";
    Sim::ScriptedDevice port;
    port.type = "ATTR_VALUE_TYPE_PORT";
    port.number = 2;
    port.attributes["ATTR_NAME_PORT_MODE"] = "ATTR_VALUE_PORT_MODE_RAID";
    port.associations["ASSOCIATION_PORT_DEVICE"] = {"0/1"};
    Sim::ScriptedDevice drive;
    drive.type = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
    drive.number = 5;
    drive.attributes["ATTR_NAME_SERIAL_NUMBER"] = "DRV5";
    Sim::ScriptedDevice logical;
    logical.type = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
    logical.number = 1;
    Sim::ScriptedDevice array;
    array.type = "ATTR_VALUE_TYPE_ARRAY";
    array.number = 0;
    array.children.push_back(logical);
    controller.children = {port, drive, array};
    module().capabilities["OPERATION_WRITE_SET_PORT_MODE"] = [](Common::shared_ptr<Core::Device>) {
        Common::shared_ptr<Core::Capability> root(new Core::Capability());
        root->Receive(Core::Attribute("ATTR_NAME_PORT_MODE", "ATTR_VALUE_PORT_MODE_HBA"));
        return root;
    };

    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        QorSystem system;
        Ret ret(0);
        system.buildChildren(nullptr, ret);
        ASSERT_EQ(1u, system.getFrameworkControllers().size());
        Common::shared_ptr<Core::Device> device = system.getFrameworkControllers().front();
        EXPECT_EQ("PX7", device->getValueFor("ATTR_NAME_SERIAL_NUMBER"));

        Common::shared_ptr<Core::Device> portDevice = module().device("0/0");
        ASSERT_TRUE(portDevice);
        EXPECT_EQ("ATTR_VALUE_TYPE_PORT", portDevice->getValueFor("ATTR_NAME_TYPE"));
        EXPECT_EQ("ATTR_VALUE_PORT_MODE_RAID", portDevice->getValueFor("ATTR_NAME_PORT_MODE"));
        EXPECT_EQ(device.get(), portDevice->pParent().get());
        Common::shared_ptr<Core::Device> driveDevice = module().device("0/1");
        ASSERT_TRUE(driveDevice);
        EXPECT_EQ("DRV5", driveDevice->getValueFor("ATTR_NAME_SERIAL_NUMBER"));
        Common::shared_ptr<Core::Device> logicalDevice = module().device("0/2/0");
        ASSERT_TRUE(logicalDevice);
        EXPECT_EQ(module().device("0/2").get(), logicalDevice->pParent().get());

        Common::shared_ptr<Core::DeviceAssociation> links = portDevice->getAssociation("ASSOCIATION_PORT_DEVICE");
        ASSERT_TRUE(links);
        ASSERT_EQ(1u, links->size());
        EXPECT_EQ(driveDevice.get(), links->beginDevice()->get());

        ASSERT_TRUE(portDevice->hasOperation("OPERATION_WRITE_SET_PORT_MODE"));
        Common::shared_ptr<Core::Capability> capability =
            portDevice->getOperation("OPERATION_WRITE_SET_PORT_MODE")->getCapabilityPtr(portDevice);
        ASSERT_TRUE(capability);
        EXPECT_EQ("ATTR_VALUE_PORT_MODE_HBA", capability->getValueFor("ATTR_NAME_PORT_MODE"));
    }
}

} // namespace
