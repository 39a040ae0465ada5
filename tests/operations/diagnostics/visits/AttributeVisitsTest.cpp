// The diagnostic data copied from what discovery recorded: an external
// array controller's identity after its identify read, a drive behind a
// non-array adapter with its wear gauge, and a host bus adapter with its
// adapter type as a display text. Members keep their tables' order,
// whatever order the attributes came in.
#include "schema/controllers/ExternalArrayController.h"
#include "schema/controllers/HostBusAdapter.h"
#include "schema/drives/NonBrisnelPhysicalDrive.h"
#include "tests/operations/diagnostics/BmicDiagnosticRig.h"
#include "tests/operations/diagnostics/DeviceVisitRig.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Members = std::vector<std::pair<std::string, std::string>>;
using Given = std::vector<std::pair<const char*, const char*>>;

// Records the attributes one by one in the vector's order, so the caller decides the order in
// which the device learns them; an empty vector leaves the device as it was.
template <class Device>
void give(Device& device, const Given& attributes)
{
    for (const auto& attribute : attributes)
        device.Receive(Core::Attribute(attribute.first, attribute.second));
}

// The one section of `name` in the device node; null when absent.
CompositePtr section(const CompositePtr& node, const char* name)
{
    return childNamed(node, name);
}

// The external controller hangs below the simulated one, whose rig receives its identify command.
// Recorded attributes are copied under new labels: an absent one leaves no member, while one
// recorded as empty text keeps its member, as ActivePort shows.
TEST(ExternalArrayControllerVisit, IdentifyThenTheRecordedIdentityInTableOrder)
{
    const struct {
        const char* name;
        Given attributes; // given in reverse table order
        Members expected;
    } cases[] = {
        {"none", {}, {}},
        {"all, one empty",
         {{"ATTR_NAME_ENCLOSURE_ADDRESS", "E-7"},
          {"ATTR_NAME_TBM_ADDRESS", "T-3"},
          {"ATTR_NAME_ACTIVE_PORT", ""},
          {"ATTR_NAME_WWID", "50014380"},
          {"ATTR_NAME_CONTROLLER_PORT", "A"},
          {"ATTR_NAME_FIRMWARE_REVISION", "1.20"},
          {"ATTR_NAME_PRODUCT_ID", "ARRAY 2000"},
          {"ATTR_NAME_VENDOR_ID", "VENDOR"}},
         {{"VendorID", "VENDOR"},
          {"ProductID", "ARRAY 2000"},
          {"FirmwareRevision", "1.20"},
          {"ControllerPort", "A"},
          {"WWID", "50014380"},
          {"ActivePort", ""},
          {"TBMAddress", "T-3"},
          {"EnclosureAddress", "E-7"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BmicDiagnosticRig rig;
        // Lets the identify read succeed, so that its section holds data and not an error.
        rig.bmic->setBlock(0x15, Reply(2560).bytes);
        // Field 19 of the handle holds 300, a number too large for one byte, so both halves of it
        // can be checked in the command below.
        const auto external = SchemaTest::attach(
            rig.controller->getDevicePtr(),
            SchemaTest::make<Schema::ExternalArrayController>(TransportTest::handleWith(
                {{3, "/sys/class/scsi_generic/sg0"}, {4, "/dev/sg0"}, {19, "300"}, {22, "SCSI"}})));
        give(*external, c.attributes);
        const CompositePtr node = performDiagnostics(*external);
        EXPECT_EQ("ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER", text(node, "ATTR_NAME_TYPE"));
        // Both sections are expected even when nothing was recorded; DEVICE_INFO then has no
        // members.
        EXPECT_EQ((Sections{dataSection("PHYSICAL_DRIVE_STATUS"), dataSection("DEVICE_INFO")}), sectionsOf(node));
        EXPECT_EQ(c.expected, textMembers(section(node, "DEVICE_INFO")));
        ASSERT_EQ(1u, rig.sent(0x15).size());
        // The number is split over the command: 300 = 1 * 256 + 44, so byte 2 holds 44 and byte 9
        // holds 1. The assertion above guarantees that element 0 exists.
        EXPECT_EQ(300 & 0xFF, rig.sent(0x15)[0].cdb.at(2));
        EXPECT_EQ(300 >> 8, rig.sent(0x15)[0].cdb.at(9));
    }
}

// No reply is set for 0x15 here, and the identify section is expected to fail. DEVICE_INFO must
// still follow it, because its members come from recorded attributes and not from that reply.
TEST(ExternalArrayControllerVisit, AFailedIdentifyStillLeavesTheIdentity)
{
    BmicDiagnosticRig rig;
    const auto external = SchemaTest::attach(rig.controller->getDevicePtr(),
                                             SchemaTest::make<Schema::ExternalArrayController>(
                                                 BmicDiagnosticRig::driveHandle()));
    give(*external, {{"ATTR_NAME_VENDOR_ID", "VENDOR"}});
    const CompositePtr node = performDiagnostics(*external);
    EXPECT_EQ((Sections{errorSection("PHYSICAL_DRIVE_STATUS"), dataSection("DEVICE_INFO")}), sectionsOf(node));
    EXPECT_EQ((Members{{"VendorID", "VENDOR"}}), textMembers(section(node, "DEVICE_INFO")));
}

// The wear gauge section is expected for the NVMe, SAS_SSD and SATA_SSD interfaces only; a SATA
// disk, a bare "SAS", an empty text, the prefix alone and no interface at all do without it.
TEST(NonBrisnelPhysicalDriveVisit, TheRecordedIdentityAndTheWearGaugeByInterface)
{
    // Listed in exactly the reverse of the member order below, so a visit that copied the
    // attributes as they came would fail the comparison. The serial number is recorded empty and
    // must still appear as a member.
    const Given identity = {{"ATTR_NAME_EXINFO_SUPPORTED_LOG_PAGE_LIST", "0x00,0x2F"},
                            {"ATTR_NAME_CURRENT_TEMPERATURE", "31"},
                            {"ATTR_NAME_MARKETING_BLOCKS", "1000"},
                            {"ATTR_NAME_TOTAL_BLOCKS", "1024"},
                            {"ATTR_NAME_FIRMWARE_REVISION", "FW01"},
                            {"ATTR_NAME_SERIAL_NUMBER", ""},
                            {"ATTR_NAME_DRIVE_MODEL", "MODEL-X"},
                            {"ATTR_NAME_WWID", "5000C500"}};
    const Members identityMembers = {{"WWID", "5000C500"},        {"DriveModel", "MODEL-X"},
                                     {"SerialNumber", ""},         {"FirmwareRevision", "FW01"},
                                     {"TotalBlocks", "1024"},      {"MarketingBlocks", "1000"},
                                     {"CurrentTemperature", "31"}, {"SupportedLogPageList", "0x00,0x2F"}};
    // Takes the list by value, so identityMembers stays unchanged for the next row. Interface goes
    // to the front because the section shows it before the identity.
    auto with = [](Members members, const char* interface) {
        members.insert(members.begin(), {"Interface", interface});
        return members;
    };
    const struct {
        const char* name;
        // Null and empty differ: null records no attribute and gives no Interface member, while an
        // empty text gives the member with an empty value. The prefix ATTR_VALUE_INTERFACE_ is cut
        // off, so ATTR_VALUE_INTERFACE_SAS_SSD shows as SAS_SSD and the prefix alone shows as
        // empty.
        const char* interface; // null: none
        Given attributes;
        Members expected;
        bool wearGauge;
    } cases[] = {
        {"nothing recorded", nullptr, {}, {}, false},
        {"an NVMe drive", "ATTR_VALUE_INTERFACE_NVME", {}, {{"Interface", "NVME"}}, true},
        {"a SAS solid-state drive", "ATTR_VALUE_INTERFACE_SAS_SSD", identity, with(identityMembers, "SAS_SSD"), true},
        {"a SATA solid-state drive", "ATTR_VALUE_INTERFACE_SATA_SSD", {}, {{"Interface", "SATA_SSD"}}, true},
        {"a SATA disk", "ATTR_VALUE_INTERFACE_SATA", identity, with(identityMembers, "SATA"), false},
        // A text shorter than the interface prefix is shown as it stands.
        {"a short interface text", "SAS", {}, {{"Interface", "SAS"}}, false},
        {"an empty interface text", "", {}, {{"Interface", ""}}, false},
        {"the prefix alone", "ATTR_VALUE_INTERFACE_", {}, {{"Interface", ""}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim::Environment sim;
        const std::string handle = BmicDiagnosticRig::driveHandle();
        const auto drive = SchemaTest::attach(SchemaTest::newRoot(),
                                              SchemaTest::make<Schema::NonBrisnelPhysicalDrive>(handle, handle));
        // Tests the pointer, not the text, so the empty interface is recorded too.
        if (c.interface)
            drive->Receive(Core::Attribute("ATTR_NAME_INTERFACE", c.interface));
        give(*drive, c.attributes);
        const CompositePtr node = performDiagnostics(*drive);
        EXPECT_EQ("ATTR_VALUE_TYPE_NON_BRISNEL_PHYSICAL_DRIVE", text(node, "ATTR_NAME_TYPE"));
        // PHYSICAL_DRIVE_INFO is expected in each case, even with nothing recorded; the wear
        // gauge, when there is one, comes after it.
        Sections expected{dataSection("PHYSICAL_DRIVE_INFO")};
        if (c.wearGauge)
            expected.push_back(dataSection("WENDLE_WEAR_GAUGE"));
        EXPECT_EQ(expected, sectionsOf(node));
        EXPECT_EQ(c.expected, textMembers(section(node, "PHYSICAL_DRIVE_INFO")));
    }
}

TEST(HostBusAdapterVisit, TheRecordedIdentityWithTheAdapterTypeAsText)
{
    // Again the reverse of the expected order, here with the option-ROM version recorded empty.
    const Given identity = {{"ATTR_NAME_SUBSYSTEM_ID", "0x3241"}, {"ATTR_NAME_PCI_FUNCTION", "0"},
                            {"ATTR_NAME_PCI_DEVICE", "3"},        {"ATTR_NAME_PCI_BUS", "5"},
                            {"ATTR_NAME_OPTION_ROM_VERSION", ""}, {"ATTR_NAME_FIRMWARE_VERSION", "2.1"},
                            {"ATTR_NAME_SERIAL_NUMBER", "HBA-SN"}};
    const Members identityMembers = {{"SerialNumber", "HBA-SN"}, {"FirmwareVersion", "2.1"},
                                     {"OptionROMVersion", ""},    {"PCIBus", "5"},
                                     {"PCIDevice", "3"},          {"PCIFunction", "0"},
                                     {"PCISubsystemID", "0x3241"}};
    // Appends the identity to the case's own members, as the marketing name and the adapter type
    // come first in the section.
    auto after = [&identityMembers](Members head) {
        head.insert(head.end(), identityMembers.begin(), identityMembers.end());
        return head;
    };
    // The adapter type is looked up by its exact text: ATTR_VALUE_ADAPTER_TYPE_NVME becomes
    // "NVMe", while an unknown type, or the same one in lower case, is shown unchanged. With a
    // marketing name but no type, AdapterType is still listed, with an empty value.
    const struct {
        const char* name;
        const char* type; // null: no adapter type
        const char* marketing;
        bool identified;
        Members expected;
    } cases[] = {
        {"a CSMI adapter with only its type", "ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA", nullptr, false,
         {{"AdapterType", "Zorvik SAS HBA"}}},
        {"a generic adapter", "ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA", "Adapter X", true,
         after({{"MarketingName", "Adapter X"}, {"AdapterType", "Generic HBA"}})},
        {"an NVMe adapter", "ATTR_VALUE_ADAPTER_TYPE_NVME", nullptr, true, after({{"AdapterType", "NVMe"}})},
        {"no type after the name", nullptr, "Adapter Y", false, {{"MarketingName", "Adapter Y"}, {"AdapterType", ""}}},
        {"a type of no row", "ATTR_VALUE_ADAPTER_TYPE_OTHER", nullptr, false,
         {{"AdapterType", "ATTR_VALUE_ADAPTER_TYPE_OTHER"}}},
        {"a type differing in case", "attr_value_adapter_type_nvme", nullptr, false,
         {{"AdapterType", "attr_value_adapter_type_nvme"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sim::Environment sim;
        const auto adapter = SchemaTest::attach(SchemaTest::newRoot(),
                                                SchemaTest::make<Schema::HostBusAdapter>("adapter-handle"));
        // Identity first, then type, then marketing name: the opposite of the order in which the
        // section must show them.
        if (c.identified)
            give(*adapter, identity);
        if (c.type)
            adapter->Receive(Core::Attribute("ATTR_NAME_ADAPTER_TYPE", c.type));
        if (c.marketing)
            adapter->Receive(Core::Attribute("ATTR_NAME_MARKETING_NAME", c.marketing));
        const CompositePtr node = performDiagnostics(*adapter);
        EXPECT_EQ("ATTR_VALUE_TYPE_HBA", text(node, "ATTR_NAME_TYPE"));
        EXPECT_EQ((Sections{dataSection("HOST_BUS_ADAPTER_INFO")}), sectionsOf(node));
        EXPECT_EQ(c.expected, textMembers(section(node, "HOST_BUS_ADAPTER_INFO")));
    }
}

} // namespace
