/*
 * Builds one simulated machine holding both an array controller and a CSMI adapter, runs a single
 * enumeration from the root and checks the resulting tree on both sides. The controller side has
 * two boxes and two enclosure processors, and the adapter side two cascaded expanders with a
 * processor and a disk each. Everything must be described and planted before the enumeration, as
 * the checks after it just read the tree and the request log.
 */
#include "schema/enclosures/StorageEnclosure.h"
#include "tests/operations/discovery/ArrayFixture.h"
#include "tests/operations/discovery/CsmiMachine.h"
#include "tests/support/rigs/DiscoveryModule.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

using namespace DiscoveryTest;

const char* const EnclosureType = "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE";
const char* const SepType = "ATTR_VALUE_TYPE_SEP";

// Builds a physical device answer for an enclosure processor. Sixteen bytes are copied from
// product whatever its length, so callers must pad it with blanks to that width. The box index
// decides the parent: 1 puts the processor under box 1, while 255 leaves it under the controller.
std::vector<uint8_t> sepStatus(uint8_t boxIndex, const char* product)
{
    std::vector<uint8_t> status = Sim::BmicControllerProfile::physicalDeviceStatus();
    std::memcpy(status.data() + 12, "VENDOR  ", 8);
    std::memcpy(status.data() + 20, product, 16);
    std::memcpy(status.data() + 112, "1I", 2);
    status[1220] = boxIndex;
    return status;
}

// A controller with two boxes and enclosure processors, and a CSMI adapter
// with two cascaded expanders, each with its processor and a disk.
TEST(EndToEndEnclosures, TheRootBuildsEnclosuresAdaptersAndProcessorsOfBothSides)
{
    // A named object, so it lives until the end of the test and covers the enumeration; a
    // temporary would be gone after this statement.
    OperationEnabled enabled{"OPERATION_DISCOVER_SEPS",
                             {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"}};
    CsmiMachine csmi;
    Sim::BmicControllerProfile profile;
    profile.enclosureCount = 2;
    Sim::BmicBoxProfile first, second;
    first.bus = 0;
    second.bus = 1;
    profile.boxes = {first, second};
    // The numbers 0 and 1 here match the keys of physicalDevices below, tying each report entry to
    // its status answer.
    profile.moreReportEntries = {Sim::BmicControllerProfile::reportEntry(0, 6),
                                 Sim::BmicControllerProfile::reportEntry(1, 6)};
    profile.physicalDevices[0] = sepStatus(255, "VX-SW12G        ");
    profile.physicalDevices[1] = sepStatus(1, "VX-E1200 SEP    ");
    SimController& controller = csmi.machine.addController();
    profile.applyTo(*controller.bmic);
    // Set after applyTo, so that the profile's own answer for box 1 cannot replace the one
    // carrying the serial.
    std::vector<uint8_t> box = profile.busParameters(second);
    std::memcpy(box.data() + 268, "CHASSIS2", 8);
    controller.bmic->setBlock(Sim::BmicOpcode::SenseBusParameters, 1, 0, box);
    csmi.machine.plantAdapters();

    constexpr uint64_t ExpanderA = 0x500605B0000000A0ull, ExpanderB = 0x500605B0000000B0ull,
                       SepA = 0x5000C500000000A1ull, SepB = 0x5000C500000000B1ull;
    // The adapter is connected to expander A alone. B is listed among A's devices and so is
    // reached through A, which makes the cascade two levels deep.
    csmi.addAdapterPhy(ExpanderA, 'X');
    csmi.addExpander(ExpanderA, {{SepA, 'S'}, {0x5000C500000000A5ull, 'D'}, {ExpanderB, 'X'}});
    csmi.addExpander(ExpanderB, {{SepB, 'S'}, {0x5000C500000000B5ull, 'D'}});
    csmi.addSep(SepA, "VX-SB10         ", "1.00", "SERA");
    csmi.addSep(SepB, "VX-SB10         ", "1.00", "SERB");
    csmi.addDisk(0x5000C500000000A5ull, "DISK A");
    csmi.addDisk(0x5000C500000000B5ull, "DISK B");
    csmi.plant();

    EXPECT_EQ(nullptr, firstFailure(csmi.machine.reenumerate()));
    const auto controllers = csmi.machine.all(ControllerType);
    ASSERT_EQ(1u, controllers.size());
    const auto boxes = DiscoveryMachine::children(controllers[0], EnclosureType);
    ASSERT_EQ(2u, boxes.size());
    EXPECT_EQ("CHASSIS2", boxes[1]->getValueFor("ATTR_NAME_SERIAL_NUMBER"));
    const auto controllerSeps = DiscoveryMachine::children(controllers[0], SepType);
    // Both processors are reported by the controller, but the one with box index 1 belongs to its
    // enclosure and must not appear here as well.
    ASSERT_EQ(1u, controllerSeps.size());
    EXPECT_EQ("12Gb SAS Switch Module", controllerSeps[0]->getValueFor("ATTR_NAME_MARKETING_NAME"));
    EXPECT_TRUE(DiscoveryMachine::children(boxes[0], SepType).empty());
    const auto boxSeps = DiscoveryMachine::children(boxes[1], SepType);
    ASSERT_EQ(1u, boxSeps.size());
    EXPECT_EQ("Disk Enclosure E1200 SEP", boxSeps[0]->getValueFor("ATTR_NAME_MARKETING_NAME"));
    // The controller's and each box's processor discovery look at every
    // processor; each is identified once in the run all the same.
    std::map<uint32_t, int> identified;
    // The top byte of the parameter is the device number. A device that was not asked for reads as
    // 0 from the map, so the checks for 1 catch a missing request as well as a repeated one.
    for (uint32_t parameter : controller.parametersOf(Sim::BmicOpcode::IdentifyPhysicalDevice))
        ++identified[parameter >> 24];
    EXPECT_EQ(1, identified[0]);
    EXPECT_EQ(1, identified[1]);

    const auto adapter = csmi.adapter();
    ASSERT_TRUE(adapter);
    EXPECT_EQ("ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA", adapter->getValueFor("ATTR_NAME_ADAPTER_TYPE"));
    const auto cascade = DiscoveryMachine::children(adapter, EnclosureType);
    ASSERT_EQ(2u, cascade.size());
    std::vector<std::string> levels;
    for (const auto& enclosure : cascade) {
        levels.push_back(enclosure->getValueFor("ATTR_NAME_BOX"));
        // One disk per enclosure: the disk behind expander B must not be counted for A too.
        EXPECT_EQ(1u, dynamic_cast<Schema::StorageEnclosure&>(*enclosure).driveHandleList.size());
    }
    // Sorted because the order of the adapter's children is not part of what is tested; the levels
    // 1 and 2 are.
    std::sort(levels.begin(), levels.end());
    EXPECT_EQ((std::vector<std::string>{"1", "2"}), levels);
}

} // namespace
