// Pausing and resuming background activity: the BMIC commands a controller
// is sent with their hot-plug switch, the CSMI requests of an enclosure
// processor and a directly reached drive behind a CSMI host bus adapter,
// the argument refusals, failed commands, the filter and the capability.
#include "operations/flash/controller/WriteBackgroundActivity.h"
#include "schema/controllers/HostBusAdapter.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/operations/config/RefusedWrites.h"
#include "tests/support/rigs/ConfigRig.h"
#include "simulator/scsi/CsmiHba.h"

#include <gtest/gtest.h>

namespace {

using ConfigTest::Attributes;
constexpr uint8_t Pause = 0x98, Resume = 0x99;
constexpr uint32_t CsmiPause = 0xCC770031u, CsmiResume = 0xCC770032u;
const char* const State = "ATTR_NAME_BACKGROUND_ACTIVITY_STATE";
const char* const HotPlug = "ATTR_NAME_DISABLE_HOTPLUG_EVENTS";

std::string outcome(const Core::OperationReturn& result)
{
    std::string text = result.getValueFor("ATTR_NAME_STATUS");
    if (result.hasAttribute("ATTR_NAME_ARGUMENT_NAME"))
        text += " " + result.getValueFor("ATTR_NAME_ARGUMENT_NAME");
    return text;
}

TEST(BackgroundActivity, AControllerIsPausedOrResumedWithItsHotPlugSwitch)
{
    struct Case {
        Attributes arguments;
        uint8_t opcode;
        uint32_t parameter;
    };
    const std::vector<Case> cases = {
        {{{State, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE"}}, Pause, 1},
        {{{State, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE"}, {HotPlug, "ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE"}},
         Pause, 0},
        {{{State, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE"}}, Resume, 1},
        {{{State, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE"}, {HotPlug, "ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE"}},
         Resume, 1},
        {{{State, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE"}, {HotPlug, "anything else"}}, Resume, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.back().second);
        ConfigTest::ControllerRig rig;
        Operations::WriteBackgroundActivity operation;
        ConfigTest::setArguments(operation, c.arguments);
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(operation.visit(*rig.controller)));
        const auto requests = rig.bmic->requests();
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ(c.opcode, requests[0].opcode);
        EXPECT_EQ(c.parameter, requests[0].parameter);
        EXPECT_EQ(Sim::BmicController::Direction::None, requests[0].direction);
        EXPECT_EQ(0u, requests[0].length);
        EXPECT_EQ(0u, requests[0].driveIndex);
    }
}

TEST(BackgroundActivity, AMissingOrUnknownStateSendsNothing)
{
    struct Case {
        Attributes arguments;
        std::string outcome;
    };
    const std::vector<Case> cases = {
        {{}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BACKGROUND_ACTIVITY_STATE"},
        {{{HotPlug, "ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE"}},
         "ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BACKGROUND_ACTIVITY_STATE"},
        {{{State, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_disable"}},
         "ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BACKGROUND_ACTIVITY_STATE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        ConfigTest::ControllerRig rig;
        Operations::WriteBackgroundActivity operation;
        ConfigTest::setArguments(operation, c.arguments);
        EXPECT_EQ(c.outcome, outcome(operation.visit(*rig.controller)));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }
}

TEST(BackgroundActivity, ARefusedCommandIsTheOperationsFailure)
{
    ConfigTest::ControllerRig rig;
    rig.bmic->injectFaultFor(Pause, Sim::checkCondition(5, 0x24, 0));
    Operations::WriteBackgroundActivity operation;
    ConfigTest::setArguments(operation, {{State, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE"}});
    const Core::OperationReturn result = operation.visit(*rig.controller);
    EXPECT_FALSE(result);
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
    EXPECT_EQ("36", result.getValueFor("ATTR_NAME_SCSI_ASC"));
}

// A host bus adapter of the given adapter type with an enclosure processor
// and a directly reached drive, both on the simulated CSMI adapter's node.
struct CsmiTree {
    explicit CsmiTree(const char* adapterType)
    {
        sim->addNode("/dev/mpt2ctl", hba);
        hbaDevice->Receive(Core::Attribute("ATTR_NAME_ADAPTER_TYPE", adapterType));
        SchemaTest::attach(root, hbaDevice);
        SchemaTest::attach(hbaDevice->getDevicePtr(), sep);
        SchemaTest::attach(hbaDevice->getDevicePtr(), drive);
    }
    Sim::Environment sim;
    std::shared_ptr<Sim::CsmiHba> hba = std::make_shared<Sim::CsmiHba>(std::make_shared<Sim::StorageModel>());
    SchemaTest::DevicePtr root = SchemaTest::newRoot();
    Common::shared_ptr<Schema::HostBusAdapter> hbaDevice = SchemaTest::make<Schema::HostBusAdapter>("hba");
    Common::shared_ptr<Schema::SEP> sep = SchemaTest::make<Schema::SEP>(
        TransportTest::handleWith({{4, "/dev/mpt2ctl:CSMIDEVID:0"}, {21, "CSMI:0:5ABCDEF000000001"}}));
    Common::shared_ptr<Schema::NonBrisnelPhysicalDrive> drive = SchemaTest::make<Schema::NonBrisnelPhysicalDrive>(
        TransportTest::handleWith({{4, "/dev/mpt2ctl:CSMIDEVID:0"}, {21, "CSMI:0:5ABCDEF000000002"}}), "");
};

TEST(BackgroundActivity, AnEnclosureProcessorOrADriveBehindACsmiAdapterIsPausedAndResumed)
{
    CsmiTree tree("ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA");
    Operations::WriteBackgroundActivity operation;
    ConfigTest::setArguments(operation, {{State, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(operation.visit(*tree.sep)));
    operation.ClearArgumentList();
    ConfigTest::setArguments(operation, {{State, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE"},
                                         {HotPlug, "ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", outcome(operation.visit(*tree.drive)));
    const auto records = tree.hba->records();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(CsmiPause, records[0].controlCode);
    EXPECT_EQ(CsmiResume, records[1].controlCode);

    // Unknown and missing states send nothing on this path either.
    operation.ClearArgumentList();
    ConfigTest::setArguments(operation, {{State, "pause"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_INVALID ATTR_NAME_BACKGROUND_ACTIVITY_STATE",
              outcome(operation.visit(*tree.sep)));
    operation.ClearArgumentList();
    EXPECT_EQ("ATTR_VALUE_STATUS_ARGUMENT_MISSING ATTR_NAME_BACKGROUND_ACTIVITY_STATE",
              outcome(operation.visit(*tree.drive)));
    EXPECT_EQ(2u, tree.hba->records().size());
}

TEST(BackgroundActivity, ARequestThatNeverReachesTheAdapterFails)
{
    CsmiTree tree("ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA");
    tree.sim.kernel().removePath("/dev/mpt2ctl");
    Operations::WriteBackgroundActivity operation;
    ConfigTest::setArguments(operation, {{State, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", outcome(operation.visit(*tree.sep)));
}

TEST(BackgroundActivity, OfferedOnHealthyControllersAndOnDevicesBehindCsmiAdaptersOnly)
{
    ConfigTest::ControllerRig healthy;
    const auto filter = Operations::WriteBackgroundActivity().pFilter();
    EXPECT_EQ("", ConfigTest::reasonOf(filter->applyImpl(healthy.controller->getDevicePtr())));
    ConfigTest::ControllerRig broken;
    broken.says({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_OK"}});
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK",
              ConfigTest::reasonOf(filter->applyImpl(broken.controller->getDevicePtr())));
    // Performed there anyway, a controller not OK or locked under
    // encryption is sent no pause.
    ConfigTest::expectRefusedWithNothingWritten(
        broken,
        ConfigTest::performOn<Operations::WriteBackgroundActivity>(
            *broken.controller, {{State, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE"}}),
        "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK");
    EXPECT_TRUE(broken.bmic->requests().empty());
    ConfigTest::ControllerRig locked;
    locked.says({{"ATTR_NAME_ENCRYPTION_CONTROLLER_LOCKED", "ATTR_VALUE_ENCRYPTION_CONTROLLER_LOCKED_TRUE"}});
    ConfigTest::expectRefusedWithNothingWritten(
        locked,
        ConfigTest::performOn<Operations::WriteBackgroundActivity>(
            *locked.controller, {{State, "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE"}}),
        "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONTROLLER_LOCKED");
    EXPECT_TRUE(locked.bmic->requests().empty());

    CsmiTree csmi("ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA");
    EXPECT_EQ("", ConfigTest::reasonOf(filter->applyImpl(csmi.sep->getDevicePtr())));
    EXPECT_EQ("", ConfigTest::reasonOf(filter->applyImpl(csmi.drive->getDevicePtr())));
    CsmiTree other("ATTR_VALUE_ADAPTER_TYPE_OTHER");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
              ConfigTest::reasonOf(filter->applyImpl(other.drive->getDevicePtr())));
    // An enclosure processor behind an array controller is not served.
    auto sep = SchemaTest::attach(healthy.controller->getDevicePtr(), SchemaTest::make<Schema::SEP>("sep"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
              ConfigTest::reasonOf(filter->applyImpl(sep->getDevicePtr())));
}

TEST(BackgroundActivity, TheCapabilityOffersTheHotPlugSwitchOnControllersOnly)
{
    ConfigTest::ControllerRig rig;
    CsmiTree tree("ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA");
    Operations::WriteBackgroundActivity operation;
    const std::string state = "ATTR_NAME_BACKGROUND_ACTIVITY_STATE: ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_ENABLE "
                              "ATTR_VALUE_BACKGROUND_ACTIVITY_STATE_DISABLE";
    EXPECT_EQ((std::vector<std::string>{state, "ATTR_NAME_DISABLE_HOTPLUG_EVENTS: "
                                               "ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_TRUE(d) "
                                               "ATTR_VALUE_DISABLE_HOTPLUG_EVENTS_FALSE"}),
              ConfigTest::capabilityLines(*operation.getCapabilityPtr(rig.controller->getDevicePtr())));
    EXPECT_EQ(std::vector<std::string>{state},
              ConfigTest::capabilityLines(*operation.getCapabilityPtr(tree.sep->getDevicePtr())));
}

} // namespace
