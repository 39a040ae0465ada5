// The controller-wide HBA switch on the mixed machine's framework-family
// controller, without its arrays and given HBA-mode support: discovered by
// the back end, it is offered the switch; enabled, the controller reports
// HBA mode pending until it restarts, and then runs in it. With its arrays
// the switch is not offered, and a caller that performs it anyway is
// refused before anything reaches the controller.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "fsaapi/handles/FsaHandleTable.h"
#include "schema/controllers/ArrayController.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/MachineRun.h"
#include "simulator/kernel/SimKernel.h"
#include "simulator/machines/framework/FrameworkHbaMode.h"
#include "simulator/machines/description/MachineCatalog.h"
#include "simulator/machines/assembly/SimulatedMachine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr const char* SetHbaMode = "OPERATION_WRITE_SET_HBA_MODE";
constexpr uint8_t SetParameters = 0x63;

class FrameworkHbaMode : public testing::Test {
protected:
    void TearDown() override
    {
        system.reset();
        UtilFreeHandleResources();
    }

    // The mixed machine, its framework controller without arrays unless
    // `keepArrays`, and able to switch to HBA mode.
    void build(bool keepArrays)
    {
        UtilFreeHandleResources();
        Sim::Machines::MachineSpec spec;
        std::string error;
        ASSERT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
        if (!keepArrays)
            spec.controllers.at(0).arrays.clear();
        machine = Sim::Machines::buildMachine(spec, sim.kernel());
        ASSERT_FALSE(machine.frameworkControllers.empty());
        Sim::Machines::giveHbaModeSwitch(*machine.frameworkControllers.at(0), "5.00");
    }

    // The framework controller as a fresh discovery by the back end finds it.
    Common::shared_ptr<Core::Device> discover()
    {
        return MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    }

    static Core::OperationReturn switchTo(const Common::shared_ptr<Core::Device>& controller,
                                          Common::shared_ptr<Core::DeviceOperation> operation, const char* mode)
    {
        operation->SetArgument(Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_ABSOLUTE,
                                                               Core::Attribute("ATTR_NAME_HBA_MODE", mode)));
        return controller->perform(operation);
    }

    // The mode the program's controller listing shows for controller 1.
    std::string modeListed()
    {
        system.reset();
        const MachineRun::Outcome run = MachineRun::runOnBuiltMachine({"GETCONFIG", "1", "AD"});
        const std::size_t label = run.out.find("Controller Mode");
        if (run.exitCode != 0 || label == std::string::npos)
            return "no mode listed";
        const std::size_t colon = run.out.find(": ", label);
        return run.out.substr(colon + 2, run.out.find('\n', colon) - colon - 2);
    }

    std::size_t parameterWrites() const
    {
        std::size_t writes = 0;
        for (const auto& request : machine.frameworkControllers.at(0)->requests())
            writes += request.opcode == SetParameters ? 1 : 0;
        return writes;
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    std::unique_ptr<QorSystem> system;
};

TEST_F(FrameworkHbaMode, AnEnabledSwitchIsPendingUntilTheControllerRestartsInHbaMode)
{
    build(false);
    Common::shared_ptr<Core::Device> controller = discover();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN",
              controller->getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY"));
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_MODE_BRISNEL", controller->getValueFor("ATTR_NAME_CONTROLLER_MODE"));
    EXPECT_EQ("ATTR_VALUE_HBA_MODE_ENABLED_FALSE", controller->getValueFor("ATTR_NAME_HBA_MODE_ENABLED"));
    ASSERT_TRUE(controller->hasOperation(SetHbaMode));
    const std::string raidMode = modeListed();
    EXPECT_NE("HBA", raidMode);
    controller = discover();
    ASSERT_TRUE(controller);

    const Core::OperationReturn result =
        switchTo(controller, controller->getOperation(SetHbaMode), "ATTR_VALUE_HBA_MODE_ENABLE");
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ(1u, parameterWrites());

    // Pending: set in the NVRAM flags, not yet the mode it runs in.
    controller = discover();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_HBA_MODE_ENABLED_TRUE", controller->getValueFor("ATTR_NAME_HBA_MODE_ENABLED"));
    EXPECT_EQ("ATTR_VALUE_HBA_MODE_CHANGED_TRUE", controller->getValueFor("ATTR_NAME_HBA_MODE_CHANGED"));
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_MODE_BRISNEL", controller->getValueFor("ATTR_NAME_CONTROLLER_MODE"));

    Sim::Machines::restartWithPendingHbaMode(*machine.frameworkControllers.at(0));
    controller = discover();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_CONTROLLER_MODE_HBA", controller->getValueFor("ATTR_NAME_CONTROLLER_MODE"));
    EXPECT_EQ("ATTR_VALUE_HBA_MODE_CHANGED_FALSE", controller->getValueFor("ATTR_NAME_HBA_MODE_CHANGED"));
    EXPECT_EQ("HBA", modeListed());
    controller = discover();
    ASSERT_TRUE(controller);

    // And back to RAID mode, pending again.
    ASSERT_TRUE(controller->hasOperation(SetHbaMode));
    EXPECT_TRUE(switchTo(controller, controller->getOperation(SetHbaMode), "ATTR_VALUE_HBA_MODE_DISABLE"));
    controller = discover();
    ASSERT_TRUE(controller);
    EXPECT_EQ("ATTR_VALUE_HBA_MODE_ENABLED_FALSE", controller->getValueFor("ATTR_NAME_HBA_MODE_ENABLED"));
    EXPECT_EQ("ATTR_VALUE_HBA_MODE_CHANGED_TRUE", controller->getValueFor("ATTR_NAME_HBA_MODE_CHANGED"));
}

TEST_F(FrameworkHbaMode, AControllerWithLogicalDrivesIsNotOfferedTheSwitchNorSwitched)
{
    build(true);
    const Common::shared_ptr<Core::Device> controller = discover();
    ASSERT_TRUE(controller);
    EXPECT_FALSE(controller->hasOperation(SetHbaMode));
    ASSERT_TRUE(controller->hasUnavailableOperationReason(SetHbaMode));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_HAS_LOGICAL_VOLUMES",
              controller->getUnavailableOperationReason(SetHbaMode)->getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));

    // Performed anyway, with an operation of its own.
    Common::shared_ptr<Core::DeviceOperation> operation;
    for (auto it = Schema::ArrayController::sm_operations.begin(); it != Schema::ArrayController::sm_operations.end();
         ++it)
        if ((*it)->name() == SetHbaMode)
            operation = *it;
    ASSERT_TRUE(operation);
    const Core::OperationReturn result = switchTo(controller, operation, "ATTR_VALUE_HBA_MODE_ENABLE");
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_HAS_LOGICAL_VOLUMES", result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_EQ(0u, parameterWrites());
}

} // namespace
