// The diagnostic data of the mixed machine's framework-family controller,
// after a fresh discovery by the back end: the sections its family and
// attributes give, in their order, the identify section's present drives,
// the surface status tied to the controller's drives, and the option-ROM
// password of the parameters shown only as its mask; the extended maps of
// a logical drive's status on a controller of more than 128 drives, and the
// extended cache map of a controller of more than 32 logical drives.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "common/containers/Pair.h"
#include "core/devicemodel/Device.h"
#include "core/devicemodel/DeviceOperation.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/layouts/StructureProxy.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/MachineRun.h"
#include "simulator/machines/description/MachineCatalog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using CompositePtr = Common::shared_ptr<Core::AttributeComposite>;
using AttributeMap = Common::map<std::string, Core::AttributeValue>;

std::string textOf(const CompositePtr& node, const char* name)
{
    const AttributeMap map = node->second.get<AttributeMap>();
    const auto entry = map.find(name);
    return entry == map.end() ? std::string("<absent>") : entry->second.text();
}

std::vector<CompositePtr> childrenOf(const CompositePtr& node)
{
    std::vector<CompositePtr> nodes;
    for (auto child = node->beginChild(); child != node->endChild(); ++child)
        nodes.push_back(*child);
    return nodes;
}

CompositePtr childNamed(const CompositePtr& node, const std::string& name)
{
    for (const CompositePtr& child : childrenOf(node))
        if (textOf(child, "ATTR_NAME_NAME") == name)
            return child;
    return CompositePtr();
}

class FrameworkControllerDiagnosticData : public testing::Test {
protected:
    void TearDown() override
    {
        system.reset();
        UtilFreeHandleResources();
    }

    // The machine "mixed" with its framework-family controller of `model`
    // (one machine a test), discovered afresh: the controller's diagnostic
    // data.
    CompositePtr diagnosticDataOf(const char* model)
    {
        UtilFreeHandleResources();
        Sim::Machines::MachineSpec spec;
        std::string error;
        EXPECT_TRUE(Sim::Machines::describeMachine("mixed", spec, error)) << error;
        spec.controllers.at(0).model = model;
        machine = Sim::Machines::buildMachine(spec, sim.kernel());
        const Common::shared_ptr<Core::Device> controller =
            MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
        EXPECT_TRUE(controller);
        if (!controller)
            return CompositePtr();
        family = controller->getValueFor("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY");
        return diagnosticDataOf(controller);
    }

    // The diagnostic data the operation publishes for `device`.
    static CompositePtr diagnosticDataOf(const Common::shared_ptr<Core::Device>& device)
    {
        const Core::OperationReturn result =
            device->perform(Common::shared_ptr<Core::DeviceOperation>(new Operations::ReadDeviceDiagnosticInfo()));
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        Core::AttributeValue value;
        for (auto it = result.beginAttribute(); it != result.endAttribute(); ++it)
            if (it->first == "ATTR_NAME_DIAGNOSTIC_DATA")
                value = it->second;
        return value.get<CompositePtr>();
    }

    Sim::Environment sim;
    Sim::Machines::BuiltMachine machine;
    std::unique_ptr<QorSystem> system;
    std::string family;

    // The controller of `model` gives the sections in order, its family,
    // the named present drives, the masked password and the surface status
    // tied to its eleven drives.
    void expectSections(const char* model, const char* expectedFamily, const std::vector<std::string>& expected)
    {
        const CompositePtr node = diagnosticDataOf(model);
        ASSERT_TRUE(node);
        EXPECT_EQ(expectedFamily, family);
        EXPECT_EQ("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", textOf(node, "ATTR_NAME_TYPE"));
        std::vector<std::string> sections;
        for (const CompositePtr& child : childrenOf(node))
            sections.push_back(textOf(child, "ATTR_NAME_NAME"));
        EXPECT_EQ(expected, sections);

        const CompositePtr identify = childNamed(node, "IDENTIFY_CONTROLLER");
        ASSERT_TRUE(identify);
        EXPECT_EQ("512", textOf(identify, "ATTR_NAME_SIZE"));
        const CompositePtr present = childNamed(identify, "pbBigDrivePresentMap");
        ASSERT_TRUE(present);
        EXPECT_EQ(11u, childrenOf(present).size());
        const CompositePtr password = childNamed(childNamed(node, "CONTROLLER_PARAMETERS"), "sORVIXPassword");
        ASSERT_TRUE(password);
        EXPECT_EQ(StructureProxy::SecretMask, textOf(password, "ATTR_NAME_VALUE"));
        const CompositePtr current = childNamed(childNamed(node, "SURFACE_STATUS"), "pdwBigCurrentBlock");
        ASSERT_TRUE(current);
        EXPECT_EQ(11u, childrenOf(current).size());
    }

};

TEST_F(FrameworkControllerDiagnosticData, AStellixControllerHasItsMonitoringStatusAndItsLocalNvram)
{
    expectSections("Stellix A1", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX",
                   {"IDENTIFY_CONTROLLER", "CACHE_CONFIG_STATUS", "CONTROLLER_PARAMETERS", "MAINTENANCE_OPERATION",
                    "MNP_STATUS", "SUBSYSTEM_PARAMETERS", "SURFACE_STATUS", "SENSE_EXPANSION_ABILITY", "VPD_PAGE_80",
                    "VPD_PAGE_83", "DOZNER_LOCAL_NVRAM", "GET_POWER_MODE"});
}

// A logical drive on the framework-family controller of more than 128
// drives: its status record's seven extended maps and arrays lie past the
// fixed record, where the record's offset fields say, and each is shown
// with its place and size.
TEST_F(FrameworkControllerDiagnosticData, ALogicalDriveOfALargeControllerShowsItsSevenExtendedStatusMembers)
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    ASSERT_TRUE(Sim::Machines::describeMachine("large-136", spec, error)) << error;
    spec.controllers.resize(1); // the framework-family controller
    machine = Sim::Machines::buildMachine(spec, sim.kernel());
    const Common::shared_ptr<Core::Device> drive =
        MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}});
    ASSERT_TRUE(drive);
    const CompositePtr status = childNamed(diagnosticDataOf(drive), "LOGICAL_DRIVE_STATUS");
    ASSERT_TRUE(status);

    // 512 units: 64-byte maps and 512 words, laid out one after the other
    // from byte 1100 of the record.
    const struct {
        const char* name;
        const char* offset;
        const char* size;
    } members[] = {
        {"bExtendedDriveFailureMap", "1100", "64"},    {"bExtendedReplacementDriveMap", "2252", "64"},
        {"bExtendedActiveSpareMap", "1164", "64"},     {"bExtendedReplacedMarkedOKMap", "2316", "64"},
        {"wExtendedSpareToReplaceMap", "1228", "512"}, {"wExtendedRemapCount", "2444", "512"},
        {"bExtendedRedundantPathFailureMap", "2380", "64"},
    };
    for (const auto& m : members) {
        SCOPED_TRACE(m.name);
        const CompositePtr member = childNamed(status, m.name);
        ASSERT_TRUE(member);
        EXPECT_EQ(m.offset, textOf(member, "ATTR_NAME_OFFSET"));
        EXPECT_EQ(m.size, textOf(member, "ATTR_NAME_SIZE"));
    }
}

// A controller of 64 logical drives places its extended cache-disabled map
// where the record's head says, in the record's reserved tail: each of its
// drives has its array accelerator enabled there as in the compact map, as
// the listing says (read at the head of the record, the map's bits would
// be the cache sizes).
TEST_F(FrameworkControllerDiagnosticData, ALargeControllerMapsTheCacheOfEachLogicalDriveInItsExtendedMap)
{
    Sim::Machines::MachineSpec spec;
    std::string error;
    ASSERT_TRUE(Sim::Machines::describeMachine("large-256", spec, error)) << error;
    spec.controllers.resize(1); // the framework-family controller
    machine = Sim::Machines::buildMachine(spec, sim.kernel());
    const Common::shared_ptr<Core::Device> controller =
        MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    ASSERT_TRUE(controller);
    const CompositePtr cache = childNamed(diagnosticDataOf(controller), "CACHE_CONFIG_STATUS");
    ASSERT_TRUE(cache);
    const CompositePtr extended = childNamed(cache, "bExtendedCacheDisabledMap");
    ASSERT_TRUE(extended);
    EXPECT_EQ("256", textOf(extended, "ATTR_NAME_OFFSET"));
    EXPECT_EQ("64", textOf(extended, "ATTR_NAME_SIZE"));

    using MetaValue = Common::pair<std::string, Core::AttributeValue>;
    const auto acceleratorsOf = [](const CompositePtr& member) {
        std::vector<std::string> states;
        for (const CompositePtr& entry : childrenOf(member)) {
            const AttributeMap map = entry->second.get<AttributeMap>();
            const auto meta = map.find("ATTR_NAME_META_VALUE");
            if (meta != map.end() && meta->second.holds<MetaValue>())
                states.push_back(meta->second.get<MetaValue>().second.text());
        }
        return states;
    };
    const std::string enabled = "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED";
    EXPECT_EQ(std::vector<std::string>(64, enabled), acceleratorsOf(extended));
    const CompositePtr compact = childNamed(cache, "dwCacheDisabledMap");
    ASSERT_TRUE(compact);
    EXPECT_EQ(std::vector<std::string>(32, enabled), acceleratorsOf(compact));
}

} // namespace
