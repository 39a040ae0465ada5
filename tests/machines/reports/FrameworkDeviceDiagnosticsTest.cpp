// The diagnostic data of the devices around the mixed machine's
// framework-family controller after a fresh discovery by the back end:
// every drive cage, storage enclosure, expander, enclosure processor, tape
// drive, host bus adapter and drive behind a non-array adapter gives its
// device node with its sections, read from the simulated controller,
// processors and drives as discovery found them. The cage's bus parameters
// name the processor and the expander that discovery found by the same
// device numbers. A logical drive answers at its own address as a volume.
#include "RaidModel/Implementation/Qor/system/QorSystem.h"
#include "core/devicemodel/Device.h"
#include "tests/machines/BackEndDiscovery.h"
#include "tests/machines/MachineRun.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"
#include "tests/operations/diagnostics/DeviceVisitRig.h"
#include "simulator/machines/framework/FrameworkTapeDrive.h"
#include "tests/support/FreshCommandCache.h"
#include "tests/support/FreshFrameworkTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DiagnosticTest;

constexpr uint16_t TapeNumber = 100;

class FrameworkDeviceDiagnostics : public MachineRun::MixedMachineTest {
protected:
    void SetUp() override
    {
        MachineRun::MixedMachineTest::SetUp();
        Sim::Machines::giveTapeDrive(machine, 0, TapeNumber, Sim::Machines::simulatedTapeIdentity());
        TestSupport::freshCommandCache();
        TestSupport::freshFrameworkTree();
        ASSERT_TRUE(MachineRun::discoverFresh(system, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}}));
    }
    void TearDown() override
    {
        system.reset();
        MachineRun::MixedMachineTest::TearDown();
    }
    // Every device of `type` below the root.
    Core::DeviceList devicesOf(const char* type) const
    {
        Core::DeviceFinder finder(system->getRootDevice());
        finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", type));
        Core::DeviceList found;
        finder.find(found, Core::DeviceFinder::DOWN);
        return found;
    }
    std::unique_ptr<QorSystem> system;
};

// The device numbers an index member of a bus-parameters section names.
std::vector<std::string> namedDevices(const CompositePtr& section, const char* member)
{
    std::vector<std::string> numbers;
    const CompositePtr node = childNamed(section, member);
    for (const CompositePtr& entry : node ? children(node) : std::vector<CompositePtr>())
        numbers.push_back(
            mapOf(entry).find("ATTR_NAME_ASSOCIATION")->second.get<AttributeMap>().find("ATTR_NAME_DEVICE_NUMBER")
                ->second.text());
    return numbers;
}

TEST_F(FrameworkDeviceDiagnostics, EveryDeviceTypeGivesItsSections)
{
    const struct {
        const char* type;
        Sections sections;
        bool always = true;
    } cases[] = {
        {"ATTR_VALUE_TYPE_DRIVE_CAGE", {dataSection("SENSE_BUS_PARAMETERS")}},
        {"ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", {dataSection("SENSE_BUS_PARAMETERS")}},
        {"ATTR_VALUE_TYPE_EXPANDER", {dataSection("PHYSICAL_DRIVE_STATUS")}},
        {"ATTR_VALUE_TYPE_SEP", {dataSection("PHYSICAL_DRIVE_STATUS")}},
        // The simulated tape answers no identification page: its read
        // leaves its error node, and the visit is done all the same.
        {"ATTR_VALUE_TYPE_TAPE_DRIVE",
         {dataSection("PHYSICAL_DRIVE_STATUS"), dataSection("PASS_THROUGH_SPECIAL_INQUIRY"), dataSection("VPD_PAGE_80"),
          errorSection("VPD_PAGE_83")}},
        {"ATTR_VALUE_TYPE_HBA", {dataSection("HOST_BUS_ADAPTER_INFO")}},
        // A discovery after another in the same process does not find the
        // NVMe drive again (its discovery test runs in a process of its
        // own): it is checked where it is found.
        {"ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE",
         {dataSection("PHYSICAL_DRIVE_INFO"), dataSection("WENDLE_WEAR_GAUGE")},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Core::DeviceList devices = devicesOf(c.type);
        EXPECT_TRUE(!c.always || !devices.empty());
        for (const Common::shared_ptr<Core::Device>& device : devices) {
            const CompositePtr node = performDiagnostics(*device);
            EXPECT_EQ(c.type, text(node, "ATTR_NAME_TYPE"));
            EXPECT_EQ(c.sections, sectionsOf(node));
        }
    }
}

// A logical drive answers INQUIRY at its own address as a volume does:
// its serial number and identification pages are read, not failed.
TEST_F(FrameworkDeviceDiagnostics, ALogicalDriveGivesItsSerialAndIdentificationPages)
{
    const Core::DeviceList drives = devicesOf("ATTR_VALUE_TYPE_LOGICAL_DRIVE");
    ASSERT_FALSE(drives.empty());
    for (const Common::shared_ptr<Core::Device>& drive : drives) {
        const Sections sections = sectionsOf(performDiagnostics(*drive));
        for (const char* page : {"VPD_PAGE_80", "VPD_PAGE_83"})
            EXPECT_NE(sections.end(), std::find(sections.begin(), sections.end(), dataSection(page))) << page;
    }
}

TEST_F(FrameworkDeviceDiagnostics, TheCageNamesTheProcessorAndExpanderFound)
{
    const Core::DeviceList cages = devicesOf("ATTR_VALUE_TYPE_DRIVE_CAGE");
    const Core::DeviceList seps = devicesOf("ATTR_VALUE_TYPE_SEP");
    const Core::DeviceList expanders = devicesOf("ATTR_VALUE_TYPE_EXPANDER");
    ASSERT_EQ(1u, cages.size());
    ASSERT_EQ(1u, seps.size());
    ASSERT_EQ(1u, expanders.size());
    const CompositePtr node = performDiagnostics(*cages.front());
    ASSERT_EQ(1u, children(node).size());
    const CompositePtr section = children(node)[0];
    EXPECT_EQ((std::vector<std::string>{seps.front()->getValueFor("ATTR_NAME_DEVICE_NUMBER")}),
              namedDevices(section, "wSEPDeviceNumbers"));
    EXPECT_EQ((std::vector<std::string>{expanders.front()->getValueFor("ATTR_NAME_DEVICE_NUMBER")}),
              namedDevices(section, "wExpanderDeviceNumbers"));
    const CompositePtr types = childNamed(section, "bSEPDeviceTypes");
    ASSERT_TRUE(types);
    ASSERT_EQ(1u, children(types).size());
    EXPECT_EQ("ATTR_VALUE_SEP_TYPE_SSP", metaValueOf(children(types)[0]).second);

    // The processor's and expander's identify replies are their own.
    const CompositePtr processor = children(performDiagnostics(*seps.front()))[0];
    EXPECT_EQ(0u, text(childNamed(processor, "sDriveModel"), "ATTR_NAME_VALUE").find("SIMENCL"));
    const CompositePtr expander = children(performDiagnostics(*expanders.front()))[0];
    EXPECT_EQ(0u, text(childNamed(expander, "sDriveModel"), "ATTR_NAME_VALUE").find("SIMEXP"));
}

} // namespace
