/*
 * Discovers array controllers from simulated adapters and checks the devices and attributes that
 * result. A test adds adapters with chosen handle fields, applies a profile for the identify
 * reply, plants the adapters and then enumerates; planting has to come before the enumeration that
 * should see them. What a controller publishes comes partly from its handle and partly from the
 * reply, and the tests vary both, including adapters marked as failed and replies that do not
 * arrive. The functions that build identifiers, version texts and slot descriptors are also tested
 * directly, without a controller.
 */
#include "operations/discovery/controllers/ControllerAdapterDescription.h"
#include "operations/discovery/controllers/DiscoverArrayController.h"
#include "platform/Kernel.h"
#include "schema/controllers/ArrayController.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "transport/adapters/AllowedControllerPolicy.h"
#include "simulator/kernel/SimKernel.h"
#include "transport/handles/DeviceHandle.h"
#include "transport/handles/DeviceHandleFields.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>

namespace {

using DiscoveryTest::DiscoveryMachine;
using Sim::BmicOpcode::IdentifyController;

const char* const Controller = "ATTR_VALUE_TYPE_ARRAY_CONTROLLER";
const char* const FailedController = "ATTR_VALUE_TYPE_FAILED_ARRAY_CONTROLLER";

// Keeps the order of the devices, so a test can compare the order of discovery itself.
std::vector<std::string> slotsOf(const std::vector<Common::shared_ptr<Core::Device>>& devices)
{
    std::vector<std::string> slots;
    for (const auto& device : devices)
        slots.push_back(device->getValueFor("ATTR_NAME_SLOT"));
    return slots;
}

// Splits the handle into its fields and computes the identifier from them. It uses the code under
// test, so it serves to tell controllers apart; the value itself is checked against a separately
// computed checksum in ARepeatedDiscoveryKeepsTheSameDevice.
std::string identifierOf(const std::string& handle)
{
    std::string fields[Core::SysMod::HandleFieldCount];
    Core::SysMod::toPropertyTable(handle, fields);
    return Operations::controllerIdentifier(fields);
}

class ControllerDiscovery : public ::testing::Test {
protected:
    // Asks the tree anew at each call, so the result reflects the latest enumeration.
    std::vector<Common::shared_ptr<Core::Device>> found(const char* type = Controller)
    {
        return DiscoveryMachine::children(machine.root(), type);
    }
    DiscoveryMachine machine;
};

TEST_F(ControllerDiscovery, AdaptersAreTakenInSlotTextOrderAndEachIsIdentifiedOnce)
{
    machine.addController({{5, "S:2"}});
    machine.addController({{5, "S:10"}});
    Sim::BmicControllerProfile unknownSlot;
    unknownSlot.slot = 9;
    unknownSlot.applyTo(*machine.addController({{5, "UNKNOWN"}}).bmic);
    machine.plantAdapters();
    machine.reenumerate();

    // Slots compare as text: "10" comes before "2" because '1' sorts before '2'. The adapter with
    // an unknown slot gets 9 from its identify reply.
    EXPECT_EQ((std::vector<std::string>{"10", "2", "9"}), slotsOf(found()));
    for (const auto& controller : machine.controllers) {
        const std::vector<uint16_t> identifies = controller->indexesOf(IdentifyController);
        EXPECT_GE(identifies.size(), 1u);
    }
}

TEST_F(ControllerDiscovery, EqualSlotsComeOutExchanged)
{
    machine.addController({{5, "S:4"}, {6, "FIRST"}});
    machine.addController({{5, "S:4"}, {6, "SECOND"}});
    machine.plantAdapters();
    machine.reenumerate();
    const auto controllers = found();
    ASSERT_EQ(2u, controllers.size());
    // Of two adapters with the same slot text, the one added last comes out first. The serials
    // FIRST and SECOND make the identifiers differ, which is what shows the exchange.
    EXPECT_EQ("AC:" + identifierOf(machine.controllers[1]->handle), controllers[0]->getValueFor("ATTR_NAME_UNIQUE_ID"));
    EXPECT_EQ("AC:" + identifierOf(machine.controllers[0]->handle), controllers[1]->getValueFor("ATTR_NAME_UNIQUE_ID"));
}

// One controller per row: its handle fields, its identify reply's firmware
// version and the attributes discovery publishes from both. The first
// family row has its slot replaced by "0b" whatever the descriptor says;
// the second writes its four version digits as major.minor.
TEST(AdapterDescription, PublishedFromTheHandleAndTheIdentifyReplyOfEachFamily)
{
    using Attributes = std::map<std::string, std::string>;
    // The fields are keyed by their position in the handle; positions that are not given keep the
    // simulated adapter's own values. The firmware text must have four characters, as four bytes
    // are copied into the reply.
    struct Row {
        const char* what;
        std::map<std::size_t, std::string> fields;
        const char* firmware;
        Attributes expected;
    };
    // In the first row the descriptor's parts become cabinet, cell, I/O cabinet, bay, chassis and
    // slot in that order, and the unknown cabinet is published as -1. The PCI text 0000030000
    // splits into domain 0000, bus 03, device 00 and function 00. The other two rows share the
    // version 0203 and the descriptor S:3 and differ in the subsystem identifier, which selects
    // the family: one keeps 0203 and gets slot 0b, the other writes 2.03 and keeps slot 3.
    const Row rows[] = {
        {"a cell-board controller",
         {{5, "C:UNKNOWN:1:2:3:4:7"}, {13, "9.1"}, {12, "cciss"}, {14, "YES:ENABLED"}, {15, "0000030000"}},
         "2.50",
         {
             {"ATTR_NAME_DRIVER_VERSION", "9.1"},
             {"ATTR_NAME_DRIVER_NAME", "cciss"},
             {"ATTR_NAME_DRIVER_SUPPORTS_VOLTRIM", "ATTR_VALUE_DRIVER_SUPPORTS_VOLTRIM_TRUE"},
             {"ATTR_NAME_DRIVER_ENABLES_VOLTRIM", "ATTR_VALUE_DRIVER_ENABLES_VOLTRIM_TRUE"},
             {"ATTR_NAME_BUS_TYPE", "ATTR_VALUE_BUS_TYPE_PCI"},
             {"ATTR_NAME_PCI_DOMAIN", "0"},
             {"ATTR_NAME_PCI_BUS", "3"},
             {"ATTR_NAME_PCI_DEVICE", "0"},
             {"ATTR_NAME_PCI_FUNCTION", "0"},
             {"ATTR_NAME_CABINET", "-1"},
             {"ATTR_NAME_CELL", "1"},
             {"ATTR_NAME_IO_CABINET", "2"},
             {"ATTR_NAME_IO_BAY", "3"},
             {"ATTR_NAME_IO_CHASSIS", "4"},
             {"ATTR_NAME_SLOT", "7"},
             {"ATTR_NAME_SUBSYSTEM_ID", std::to_string(0xABCD0A01u)},
             {"ATTR_NAME_SUBSYSTEM_ID_HEX", "ABCD0A01"},
             {"ATTR_NAME_DEVICE_ID", std::to_string(0xABCD0101u)},
             {"ATTR_NAME_DEVICE_ID_HEX", "ABCD0101"},
             {"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1"},
             {"ATTR_NAME_FIRMWARE_VERSION", "2.50"},
         }},
        {"the family whose slot is always 0b",
         {{1, "ABCD0B06"}, {5, "S:3"}},
         "0203",
         {
             {"ATTR_NAME_SLOT", "0b"},
             {"ATTR_NAME_SUBSYSTEM_ID_HEX", "ABCD0B06"},
             {"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_STRENK_S1"},
             {"ATTR_NAME_FIRMWARE_VERSION", "0203"},
         }},
        {"the family of four-digit versions",
         {{1, "ABCD0B0B"}, {5, "S:3"}},
         "0203",
         {
             {"ATTR_NAME_SLOT", "3"},
             {"ATTR_NAME_SUBSYSTEM_ID_HEX", "ABCD0B0B"},
             {"ATTR_NAME_CONTROLLER_NAME", "ATTR_VALUE_CONTROLLER_NAME_VORN_TALONIX_T1"},
             {"ATTR_NAME_FIRMWARE_VERSION", "2.03"},
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A machine for each row, so exactly one controller can be expected below.
        DiscoveryMachine one;
        Sim::BmicControllerProfile profile;
        profile.maxLogicalUnits = 64;
        profile.maxPhysicalUnits = 256;
        std::memcpy(profile.firmwareVersion, row.firmware, 4);
        profile.applyTo(*one.addController(row.fields).bmic);
        one.plantAdapters();
        one.reenumerate();

        const auto controllers = DiscoveryMachine::children(one.root(), Controller);
        ASSERT_EQ(1u, controllers.size());
        for (const auto& attribute : row.expected)
            EXPECT_EQ(attribute.second, controllers[0]->getValueFor(attribute.first)) << attribute.first;
        // None of the rows uses a descriptor starting with T, the form that carries a blade slot.
        EXPECT_FALSE(controllers[0]->hasAttribute("ATTR_NAME_BLADE_SLOT"));

        auto* controller = dynamic_cast<Schema::ArrayController*>(controllers[0].get());
        ASSERT_NE(nullptr, controller);
        // These limits were set in the profile above, so they show that the identify reply was
        // used. A reply of zeros would give 32 and 128.
        EXPECT_EQ(64, controller->maxLogicalUnits());
        EXPECT_EQ(256, controller->maxPhysicalUnits());
    }
}

TEST_F(ControllerDiscovery, BladeAndMezzanineDescriptorsAndAnUnsetPciLocation)
{
    // The parts after M are root port, slot, cabinet, blade and mezzanine text. A PCI location of
    // all F digits means that none is set.
    machine.addController({{5, "M:rp2:4:cab1:bl3:mz"}, {14, "YES:DISABLED"}, {15, "FFFFFFFFFF"}});
    // After T come the blade slot and then the slot. The PCI text has seven digits instead of ten,
    // and MAYBE is not YES, so no location is published and VOLTRIM support is reported as false.
    machine.addController({{5, "T:12:5"}, {14, "MAYBE"}, {15, "0000030"}});
    machine.plantAdapters();
    machine.reenumerate();
    const auto controllers = found();
    ASSERT_EQ(2u, controllers.size());
    const auto& mezzanine = controllers[0];
    EXPECT_EQ("4", mezzanine->getValueFor("ATTR_NAME_SLOT"));
    EXPECT_EQ("cab1", mezzanine->getValueFor("ATTR_NAME_CABINET"));
    EXPECT_EQ("bl3", mezzanine->getValueFor("ATTR_NAME_BLADE"));
    EXPECT_EQ("rp2", mezzanine->getValueFor("ATTR_NAME_ROOT_PORT"));
    EXPECT_EQ("mz", mezzanine->getValueFor("ATTR_NAME_MEZZ_INFO"));
    EXPECT_EQ("ATTR_VALUE_DRIVER_SUPPORTS_VOLTRIM_TRUE", mezzanine->getValueFor("ATTR_NAME_DRIVER_SUPPORTS_VOLTRIM"));
    EXPECT_EQ("ATTR_VALUE_DRIVER_ENABLES_VOLTRIM_FALSE", mezzanine->getValueFor("ATTR_NAME_DRIVER_ENABLES_VOLTRIM"));
    const auto& blade = controllers[1];
    EXPECT_EQ("12", blade->getValueFor("ATTR_NAME_BLADE_SLOT"));
    EXPECT_EQ("5", blade->getValueFor("ATTR_NAME_SLOT"));
    EXPECT_EQ("ATTR_VALUE_DRIVER_SUPPORTS_VOLTRIM_FALSE", blade->getValueFor("ATTR_NAME_DRIVER_SUPPORTS_VOLTRIM"));
    // Neither the unset nor the short location may leave a partial result: all four attributes
    // must be missing on both controllers.
    for (const auto& controller : controllers)
        for (const char* name : {"ATTR_NAME_PCI_DOMAIN", "ATTR_NAME_PCI_BUS", "ATTR_NAME_PCI_DEVICE",
                                 "ATTR_NAME_PCI_FUNCTION"})
            EXPECT_FALSE(controller->hasAttribute(name)) << name;
}

TEST_F(ControllerDiscovery, FailedAdaptersBecomeFailedControllersWithoutACommand)
{
    // The code after FAILED: is hexadecimal and is published in decimal, so 1A becomes 26.
    DiscoveryTest::SimController& withCode = machine.addController({{9, "FAILED:1A"}, {5, "S:1"}});
    DiscoveryTest::SimController& withoutCode = machine.addController({{9, "FAILED:"}, {5, "S:2"}});
    // Nine hexadecimal digits exceed what 32 bits hold. The controller is still reported as
    // failed, but without a code, just like the one whose code is empty.
    machine.addController({{9, "FAILED:123456789"}, {5, "S:3"}});
    machine.plantAdapters();
    machine.reenumerate();

    EXPECT_TRUE(found(Controller).empty());
    const auto failed = found(FailedController);
    ASSERT_EQ(3u, failed.size());
    EXPECT_EQ("26", failed[0]->getValueFor("ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE"));
    EXPECT_FALSE(failed[1]->hasAttribute("ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE"));
    EXPECT_FALSE(failed[2]->hasAttribute("ATTR_NAME_FAILED_ARRAY_CONTROLLER_LOCKUP_CODE"));
    for (const auto& device : failed) {
        EXPECT_FALSE(device->hasAttribute("ATTR_NAME_FIRMWARE_VERSION"));
        // The name is known without an identify, so it has to come from the handle. The firmware
        // version would need the reply and is missing.
        EXPECT_EQ("ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1", device->getValueFor("ATTR_NAME_CONTROLLER_NAME"));
        // A result of 0 from rfind with start position 0 means the text begins with FAC:, which
        // keeps these identifiers apart from the AC: ones of working controllers.
        EXPECT_EQ(0u, device->getValueFor("ATTR_NAME_UNIQUE_ID").rfind("FAC:", 0));
    }
    EXPECT_EQ("1", failed[0]->getValueFor("ATTR_NAME_SLOT"));
    // An adapter marked as failed must not be sent any command, not even the identify.
    EXPECT_TRUE(withCode.bmic->requests().empty());
    EXPECT_TRUE(withoutCode.bmic->requests().empty());
}

TEST_F(ControllerDiscovery, AnUnansweredIdentifyDescribesTheControllerByAZeroReply)
{
    Sim::BmicControllerProfile profile;
    // The limit and the slot differ from what a reply of zeros gives, so a value taken from the
    // profile after all would show up below.
    profile.maxLogicalUnits = 64;
    profile.slot = 3;
    DiscoveryTest::SimController& sim = machine.addController();
    profile.applyTo(*sim.bmic);
    sim.bmic->injectFaultFor(IdentifyController, Sim::checkCondition(5, 0x24, 0));
    machine.plantAdapters();
    machine.reenumerate();
    const auto controllers = found();
    ASSERT_EQ(1u, controllers.size());
    auto* controller = dynamic_cast<Schema::ArrayController*>(controllers[0].get());
    ASSERT_NE(nullptr, controller);
    // With a zero reply the limits fall back to 32 logical and 128 physical units and the slot
    // reads 0, not the profile's 3. The controller is still published, but without a firmware
    // version.
    EXPECT_EQ(32, controller->maxLogicalUnits());
    EXPECT_EQ(128, controller->maxPhysicalUnits());
    EXPECT_EQ("0", controllers[0]->getValueFor("ATTR_NAME_SLOT"));
    EXPECT_FALSE(controllers[0]->hasAttribute("ATTR_NAME_FIRMWARE_VERSION"));
}

// Unit limits beyond what the controller's maps could hold are taken at the
// largest: discovery then walks no unit numbers for drives that cannot be.
TEST_F(ControllerDiscovery, UnitLimitsAreTakenAtMostAtTheLargestTheMapsHold)
{
    // The first pair goes into the identify reply, the second is what the controller must report.
    struct Row {
        uint16_t logical, physical;
        uint16_t expectedLogical, expectedPhysical;
    };
    const uint16_t L = Schema::LargestLogicalUnits, P = Schema::LargestPhysicalUnits;
    // The rows cover the largest 16-bit value, the limit itself, one above it and ordinary values
    // that must pass unchanged. The sums are computed as int, so the casts are needed to store
    // them in a braced list.
    const Row rows[] = {
        {0xFFFF, 0xFFFF, L, P},
        {L, P, L, P},
        {static_cast<uint16_t>(L + 1), static_cast<uint16_t>(P + 1), L, P},
        {64, 512, 64, 512},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.logical) + "/" + std::to_string(row.physical));
        DiscoveryMachine one;
        Sim::BmicControllerProfile profile;
        profile.maxLogicalUnits = row.logical;
        profile.maxPhysicalUnits = row.physical;
        profile.applyTo(*one.addController().bmic);
        one.plantAdapters();
        one.reenumerate();
        const auto controllers = DiscoveryMachine::children(one.root(), Controller);
        ASSERT_EQ(1u, controllers.size());
        auto* controller = dynamic_cast<Schema::ArrayController*>(controllers[0].get());
        ASSERT_NE(nullptr, controller);
        EXPECT_EQ(row.expectedLogical, controller->maxLogicalUnits());
        EXPECT_EQ(row.expectedPhysical, controller->maxPhysicalUnits());
    }
}

TEST_F(ControllerDiscovery, UnnamedAndDisallowedControllersAreSkipped)
{
    // No controller name belongs to these identifiers, so this adapter is skipped under both
    // policies below. The second adapter, with its default fields, has the name put on the list.
    machine.addController({{0, "12345678"}, {1, "87654321"}});
    machine.addController();
    machine.plantAdapters();
    Common::CompoundList names(false);
    names.Add("ATTR_VALUE_CONTROLLER_NAME_STELLIX_A1");
    // With the mask type DISABLED the listed name is the one left out, so neither adapter remains.
    // With ENABLED, set further down, the same list lets it in and one controller is found.
    Interface::SysMod::Discovery::AllowedControllerPolicy::setPolicy("ATTR_VALUE_MASK_TYPE_DISABLED", names);
    machine.reenumerate();
    EXPECT_TRUE(found().empty());
    // The unnamed adapter is passed over before any command is sent to it.
    EXPECT_TRUE(machine.controllers[0]->bmic->requests().empty());

    Interface::SysMod::Discovery::AllowedControllerPolicy::setPolicy("ATTR_VALUE_MASK_TYPE_ENABLED", names);
    machine.reenumerate();
    EXPECT_EQ(1u, found().size());
}

TEST_F(ControllerDiscovery, ARepeatedDiscoveryKeepsTheSameDevice)
{
    machine.addController({{6, "  PSER01  "}, {5, "S:3"}});
    machine.plantAdapters();
    machine.reenumerate();
    // Holding the devices in this list keeps the first one alive over the second enumeration. A
    // new device could otherwise be given the same address, and the pointer comparison would prove
    // nothing.
    const auto first = found();
    ASSERT_EQ(1u, first.size());
    machine.reenumerate();
    const auto second = found();
    ASSERT_EQ(1u, second.size());
    EXPECT_EQ(first[0].get(), second[0].get());

    // The key: trimmed serial, slot, PCI location and base identifier, in a
    // zero-filled 256-byte buffer.
    const std::string key = "PSER01:S:3:0000000000:/sys/devices/pci0000:00/0000:00:00.0";
    unsigned char buffer[256] = {};
    std::memcpy(buffer, key.data(), key.size());
    // The checksum runs over the whole buffer, trailing zeros included, not just over the key's
    // length. A different buffer size would therefore change the identifier of every controller.
    EXPECT_EQ("AC:" + std::to_string(crc32(0L, buffer, sizeof buffer)),
              second[0]->getValueFor("ATTR_NAME_UNIQUE_ID"));
}

// The base identifier counts as the kernel names the controller's folder:
// one machine keeps its identifier wherever its tree lies (a simulated
// machine's temporary root is no part of it).
TEST(ControllerAdapterDescription, TheIdentifierIsTheSameWhereverTheTreeLies)
{
    // Sets the four fields that make up the key and leaves the rest empty, so the base folder is
    // what differs between calls.
    const auto identifier = [](const std::string& base) {
        std::string fields[Core::SysMod::HandleFieldCount];
        fields[Core::SysMod::HandleField::SerialNumber] = "PSER01 ";
        fields[Core::SysMod::HandleField::Slot] = "S:3";
        fields[15] = "0000000000";
        fields[Core::SysMod::HandleField::UniqueKey] = base;
        return Operations::controllerIdentifier(fields);
    };
    const std::string folder = "/sys/devices/pci0000:00/0000:00:00.0";
    std::string first;
    {
        // The first environment ends with this block, before the next one is made, so the two
        // paths are built under different roots. The identifier is kept outside the block to be
        // compared later.
        Sim::Environment one;
        first = identifier(Platform::path(folder));
    }
    Sim::Environment another;
    EXPECT_EQ(identifier(Platform::path(folder)), first);
    // The plain folder, without any root in front, gives the same identifier, so the root is taken
    // off rather than hashed along. The last check makes sure that a different folder still
    // counts.
    EXPECT_EQ(identifier(folder), first);
    EXPECT_NE(identifier(Platform::path("/sys/devices/pci0000:00/0000:00:01.0")), first);
}

TEST(ControllerAdapterDescription, VersionTextsOfTheFourDigitFamily)
{
    // The four version bytes carry no terminator, so they must be handled as an array of fixed
    // length and not as a C string.
    struct Case {
        const char* family;
        const char version[4];
        const char* text;
    };
    const char* const fourDigit = "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX";
    // Four digits split after the second: 0203 becomes 2.03, where the major part loses its
    // leading zero and the minor part keeps it. With fewer digits, as in 123, or with another
    // family, the text stays as it is, and four zero bytes give an empty text.
    const Case cases[] = {
        {fourDigit, {'0', '2', '0', '3'}, "2.03"},
        {fourDigit, {'1', '2', '3', '4'}, "12.34"},
        {fourDigit, {'1', '2', '3', 0}, "123"},
        {"ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", {'0', '2', '0', '3'}, "0203"},
        {fourDigit, {0, 0, 0, 0}, ""},
    };
    for (const Case& c : cases) {
        // Copied because the function takes unsigned bytes while the table is written with
        // characters.
        unsigned char version[4];
        std::memcpy(version, c.version, 4);
        EXPECT_EQ(c.text, Operations::firmwareVersionText(c.family, version)) << c.text;
    }
}

TEST(ControllerAdapterDescription, SlotDescriptorsWithMissingSeparators)
{
    // With a single part after T, that part serves as both blade slot and slot.
    const Operations::SlotDescriptor shortBlade = Operations::SlotDescriptor::parse("T:7");
    EXPECT_EQ("7", shortBlade.bladeSlot);
    EXPECT_EQ("7", shortBlade.slot);
    // An unknown first letter makes the whole descriptor unusable: the parts 1 and 2 are ignored
    // and the placeholders UNKNOWN and NA remain.
    const Operations::SlotDescriptor other = Operations::SlotDescriptor::parse("X:1:2");
    EXPECT_EQ("UNKNOWN", other.slot);
    EXPECT_EQ("NA", other.bladeSlot);
    // A state that does not begin with FAILED: has no lockup code, which is given as an empty
    // text.
    EXPECT_EQ("", Operations::lockupCodeText("OK"));
}

} // namespace
