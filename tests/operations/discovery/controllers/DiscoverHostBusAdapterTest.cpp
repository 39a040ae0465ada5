/*
 * Checks how an adapter handle, a record of text fields, becomes the attributes of a host bus
 * adapter, and how the discovery adds such adapters below the root. The property tests build a
 * handle with adapterHandle, changing just the fields under test, and pass it through publishFrom,
 * which calls SetHBAProperties on a fresh adapter without running a discovery. The discovery tests
 * plant handles in the global command cache state first and then visit the root or re-enumerate
 * the machine. Both halves rest on one rule: a PCI location of the wrong length gets the adapter
 * rejected.
 */
#include "common/text/Conversion.h"
#include "operations/discovery/controllers/DiscoverHostBusAdapter.h"
#include "operations/discovery/controllers/HostBusAdapterNames.h"
#include "schema/controllers/HostBusAdapter.h"
#include "tests/support/rigs/DiscoveryMachine.h"
#include "transport/cache/CommandCache.h"
#include "transport/handles/DeviceHandle.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using DiscoveryTest::DiscoveryMachine;

const char* const Hba = "ATTR_VALUE_TYPE_HBA";

// A plain adapter's handle: a CSMI adapter in slot 3 at 0000:04:00.0
// unless `fields` says otherwise.
std::string adapterHandle(const std::map<std::size_t, std::string>& fields = {})
{
    // The keys are field positions in the handle. The tests below tie 0 and 1 to the device and
    // subsystem identifiers, 5 to the slot, 6 to the serial number, 7 and 8 to the versions, 15 to
    // the PCI location, 17 to the description and 23 to the adapter kind.
    std::map<std::size_t, std::string> table = {
        {0, "ABCD0072"}, {1, "ABCD3020"}, {3, "/sys/devices/pci0000:00/0000:04:00.0"},
        {5, "S:3"},      {6, "HBA0001"},  {7, "20.00.07.00"},
        {8, "7.39.02.00"}, {11, "mpt2sas"}, {15, "0000040000"},
        {17, "SAS2308 PCI-Express Fusion-MPT SAS-2"}, {23, "CSMI_HBA"}};
    // An override replaces the default of the same field or adds a new one. An empty string is how
    // a test blanks a field.
    for (const auto& field : fields)
        table[field.first] = field.second;
    // Fields not in the table stay empty strings. A key must be below HandleFieldCount, as it
    // indexes this array directly.
    std::string record[Core::SysMod::HandleFieldCount];
    for (const auto& field : table)
        record[field.first] = field.second;
    return Core::SysMod::toDeviceInfo(record);
}

// The attributes SetHBAProperties publishes on a fresh adapter, and
// whether it accepted it.
struct Published {
    // Kept apart from the attributes because a rejected adapter still carries some of them.
    bool accepted;
    // Owning the adapter here keeps it alive for the lookups below and makes the struct movable
    // but not copyable.
    std::unique_ptr<Schema::HostBusAdapter> adapter;
    std::string operator[](const char* name) const { return adapter->getValueFor(name); }
    bool has(const char* name) const { return adapter->hasAttribute(name); }
};

// The same handle creates the adapter and supplies its properties, so no attribute can stem from
// another record or an earlier call.
Published publishFrom(const std::string& handle)
{
    Published result{false, std::make_unique<Schema::HostBusAdapter>(handle)};
    result.accepted = Operations::DiscoverHostBusAdapter::SetHBAProperties(result.adapter.get(), handle);
    return result;
}

// Whether the host-bus-adapter discovery failed in a re-enumeration (the
// harness's stand-in enclosure discovery visits controllers only, so its
// results on the adapters are not looked at).
bool failed(const Core::Device::ResultList& results)
{
    // Both conditions are needed: a failed result of another operation does not count, nor does a
    // successful one of this operation.
    for (const Core::OperationReturn& result : results)
        if (!result && result.getValueFor("ATTR_NAME_OPERATION_NAME") == "OPERATION_DISCOVER_HOST_BUS_ADAPTERS")
            return true;
    return false;
}

// Takes an unsigned value because identifiers can exceed the signed 32-bit range: 0xABCD3020 is
// 2882351136, which a signed int would show as negative.
std::string decimal(unsigned int value) { return std::to_string(value); }

// The baseline for the tests that follow, with the default handle. Its subsystem identifier has no
// row in the name table, so there is no HBA name and the marketing name is the description from
// field 17.
TEST(HostBusAdapterProperties, PublishesTheIdentityLocationSlotVersionsAndNames)
{
    const Published hba = publishFrom(adapterHandle());
    ASSERT_TRUE(hba.accepted);
    EXPECT_EQ("ATTR_VALUE_TYPE_HBA", hba["ATTR_NAME_TYPE"]);
    EXPECT_EQ("ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA", hba["ATTR_NAME_ADAPTER_TYPE"]);
    EXPECT_EQ("ATTR_VALUE_BUS_TYPE_PCI", hba["ATTR_NAME_BUS_TYPE"]);
    EXPECT_EQ("0", hba["ATTR_NAME_PCI_DOMAIN"]);
    EXPECT_EQ("4", hba["ATTR_NAME_PCI_BUS"]);
    EXPECT_EQ("0", hba["ATTR_NAME_PCI_DEVICE"]);
    EXPECT_EQ("0", hba["ATTR_NAME_PCI_FUNCTION"]);
    EXPECT_EQ("3", hba["ATTR_NAME_SLOT"]);
    EXPECT_EQ(decimal(0xABCD3020u), hba["ATTR_NAME_SUBSYSTEM_ID"]);
    EXPECT_EQ("ABCD3020", hba["ATTR_NAME_SUBSYSTEM_ID_HEX"]);
    EXPECT_EQ(decimal(0xABCD0072u), hba["ATTR_NAME_DEVICE_ID"]);
    EXPECT_EQ("ABCD0072", hba["ATTR_NAME_DEVICE_ID_HEX"]);
    EXPECT_FALSE(hba.has("ATTR_NAME_HBA_NAME"));
    EXPECT_EQ("SAS2308 PCI-Express Fusion-MPT SAS-2", hba["ATTR_NAME_MARKETING_NAME"]);
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", hba["ATTR_NAME_STATUS"]);
    EXPECT_EQ("20.00.07.00", hba["ATTR_NAME_FIRMWARE_VERSION"]);
    EXPECT_EQ("7.39.02.00", hba["ATTR_NAME_OPTION_ROM_VERSION"]);
    EXPECT_EQ("HBA0001", hba["ATTR_NAME_SERIAL_NUMBER"]);
}

// Two kinds have a type of their own. "DUMB_HBA" and an empty field both end up as the generic
// type, so a missing kind is not an error.
TEST(HostBusAdapterProperties, AdapterTypeFollowsTheKindField)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"CSMI_HBA", "ATTR_VALUE_ADAPTER_TYPE_CSMI_HBA"},
        {"NVME_DEVICE", "ATTR_VALUE_ADAPTER_TYPE_NVME"},
        {"DUMB_HBA", "ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA"},
        {"", "ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.second, publishFrom(adapterHandle({{23, c.first}}))["ATTR_NAME_ADAPTER_TYPE"]) << c.first;
}

// The location is ten hex digits: four for the domain and two each for bus, device and function.
// "00011A1F07" splits into 0001, 1A, 1F and 07 and is published in decimal as 1, 26, 31 and 7. A
// part made up of F's is left out on its own, so "FFFF02FF01" still gives bus 2 and function 1.
TEST(HostBusAdapterProperties, PciLocationDecidesAcceptanceAndAllFPartsStayUnpublished)
{
    struct Case {
        const char* field;
        bool accepted;
        const char* domain;
        const char* bus;
        const char* device;
        const char* function;
    };
    // nullptr: the attribute is absent.
    const Case cases[] = {
        {"0000000000", true, "0", "0", "0", "0"},
        {"FFFFFFFFFF", true, nullptr, nullptr, nullptr, nullptr}, // a SCSI host without PCI function
        {"00011A1F07", true, "1", "26", "31", "7"},
        {"FFFF02FF01", true, nullptr, "2", nullptr, "1"},
        {"000004000", false, nullptr, nullptr, nullptr, nullptr},   // nine characters
        {"00000400000", false, nullptr, nullptr, nullptr, nullptr}, // eleven characters
        {"", false, nullptr, nullptr, nullptr, nullptr},
    };
    // Acceptance depends on the length here: nine, eleven or no characters are rejected, while ten
    // F's are accepted although no part is published.
    for (const Case& c : cases) {
        const Published hba = publishFrom(adapterHandle({{15, c.field}}));
        EXPECT_EQ(c.accepted, hba.accepted) << c.field;
        const std::pair<const char*, const char*> parts[] = {{"ATTR_NAME_PCI_DOMAIN", c.domain},
                                                             {"ATTR_NAME_PCI_BUS", c.bus},
                                                             {"ATTR_NAME_PCI_DEVICE", c.device},
                                                             {"ATTR_NAME_PCI_FUNCTION", c.function}};
        for (const auto& part : parts) {
            // Presence is checked first and the value only where one is expected, so an attribute
            // that should be absent is never read.
            EXPECT_EQ(part.second != nullptr, hba.has(part.first)) << c.field << " " << part.first;
            if (part.second) {
                EXPECT_EQ(part.second, hba[part.first]) << c.field << " " << part.first;
            }
        }
        // The remaining attributes are published on a rejected adapter too.
        EXPECT_EQ("ATTR_VALUE_STATUS_OK", hba["ATTR_NAME_STATUS"]) << c.field;
    }
}

// A SCSI host on no PCI function (its location all F's, its PCI identity
// fields zeros) publishes no PCI bus type and no device or subsystem
// identifier; one whose location has any part is on a PCI function.
TEST(HostBusAdapterProperties, AnAdapterOnNoPciFunctionHasNoPciBusNorIdentifiers)
{
    // Identifier fields of zeros alone are not the reason for the missing attributes; the location
    // decides, as the second half of the test shows with some parts present.
    const Published host = publishFrom(
        adapterHandle({{0, "0000"}, {1, "0000"}, {15, "FFFFFFFFFF"}, {17, "scsi_debug"}, {23, "DUMB_HBA"}}));
    ASSERT_TRUE(host.accepted);
    for (const char* name : {"ATTR_NAME_BUS_TYPE", "ATTR_NAME_DEVICE_ID", "ATTR_NAME_DEVICE_ID_HEX",
                             "ATTR_NAME_SUBSYSTEM_ID", "ATTR_NAME_SUBSYSTEM_ID_HEX"})
        EXPECT_FALSE(host.has(name)) << name;
    EXPECT_EQ("scsi_debug", host["ATTR_NAME_MARKETING_NAME"]);
    EXPECT_EQ("ATTR_VALUE_STATUS_OK", host["ATTR_NAME_STATUS"]);

    // Domain and device are F's here, but bus 2 and function 1 remain, which is enough for the bus
    // type and the identifiers to be published.
    const Published partly = publishFrom(adapterHandle({{15, "FFFF02FF01"}}));
    EXPECT_EQ("ATTR_VALUE_BUS_TYPE_PCI", partly["ATTR_NAME_BUS_TYPE"]);
    EXPECT_EQ("ABCD0072", partly["ATTR_NAME_DEVICE_ID_HEX"]);
}

// The slot is what follows the first colon of an "S:" prefix, so "S:1:2" keeps its second colon
// and gives "1:2". Nothing after the prefix means no attribute, whereas another prefix, an empty
// field or the word UNKNOWN gives the unknown value.
TEST(HostBusAdapterProperties, SlotForms)
{
    // nullptr: "ATTR_NAME_SLOT" is not published.
    const std::pair<const char*, const char*> cases[] = {
        {"S:3", "3"},
        {"S:", nullptr},
        {"S", nullptr},
        {"X:3", "ATTR_VALUE_SLOT_UNKNOWN"},
        {"UNKNOWN", "ATTR_VALUE_SLOT_UNKNOWN"},
        {"", "ATTR_VALUE_SLOT_UNKNOWN"},
        {"S:1:2", "1:2"},
        {"S:UNKNOWN", "ATTR_VALUE_SLOT_UNKNOWN"},
    };
    for (const auto& c : cases) {
        const Published hba = publishFrom(adapterHandle({{5, c.first}}));
        // An absent slot and an unknown slot are different outcomes, so presence is compared
        // before the value.
        EXPECT_EQ(c.second != nullptr, hba.has("ATTR_NAME_SLOT")) << c.first;
        if (c.second) {
            EXPECT_EQ(c.second, hba["ATTR_NAME_SLOT"]) << c.first;
        }
    }
}

// The hex form is padded to eight digits and the decimal form is not: 0000001F gives 31. Text that
// is not hex counts as 0 and is still published, in both forms.
TEST(HostBusAdapterProperties, IdentifiersKeepLeadingZerosInHexAndBadHexGivesZero)
{
    const Published hba = publishFrom(adapterHandle({{1, "0000001F"}, {0, "not hex"}}));
    EXPECT_EQ("31", hba["ATTR_NAME_SUBSYSTEM_ID"]);
    EXPECT_EQ("0000001F", hba["ATTR_NAME_SUBSYSTEM_ID_HEX"]);
    EXPECT_EQ("0", hba["ATTR_NAME_DEVICE_ID"]);
    EXPECT_EQ("00000000", hba["ATTR_NAME_DEVICE_ID_HEX"]);
}

// Three sources in order of precedence: the row for the subsystem identifier, then the description
// field, then a fixed default text.
TEST(HostBusAdapterProperties, NamesComeFromTheTableThenTheDescriptionThenTheDefault)
{
    // Pins the table size, so adding or removing a row means changing this number too.
    ASSERT_EQ(5u, Operations::HostBusAdapterNameCount);
    for (std::size_t i = 0; i < Operations::HostBusAdapterNameCount; ++i) {
        const Operations::HostBusAdapterNameRow& row = Operations::HostBusAdapterNames[i];
        // The row's number is turned back into the hex text a handle carries. The default
        // description is still in field 17, so a match also proves that the table goes before it.
        const Published hba = publishFrom(adapterHandle({{1, Conversion::hexToString<unsigned int>(row.subsystemId)}}));
        EXPECT_EQ(row.marketingName, hba["ATTR_NAME_MARKETING_NAME"]) << i;
        EXPECT_EQ(row.codeName, hba["ATTR_NAME_HBA_NAME"]) << i;
        EXPECT_EQ(row.marketingName, Operations::HBAMarketingNameFor(hba.adapter.get()));
    }

    // Identifier 1 has no row. The published name then comes from the description, but
    // HBAMarketingNameFor does not look at that and returns the default text.
    const Published described = publishFrom(adapterHandle({{1, "00000001"}}));
    EXPECT_FALSE(described.has("ATTR_NAME_HBA_NAME"));
    EXPECT_EQ("SAS2308 PCI-Express Fusion-MPT SAS-2", described["ATTR_NAME_MARKETING_NAME"]);
    EXPECT_EQ("Host Bus Adapter", Operations::HBAMarketingNameFor(described.adapter.get()));

    // With neither a row nor a description, the default text is published as the marketing name as
    // well.
    const Published bare = publishFrom(adapterHandle({{1, "00000001"}, {17, ""}}));
    EXPECT_EQ("Host Bus Adapter", bare["ATTR_NAME_MARKETING_NAME"]);
}

// SetHBAProperties is skipped on purpose, so the adapter has no subsystem identifier attribute
// when its name is looked up.
TEST(HostBusAdapterProperties, WithoutASubsystemIdentifierTheNamesFallBack)
{
    Schema::HostBusAdapter adapter(adapterHandle());
    Operations::DiscoverHostBusAdapter::PublishHBAName(&adapter);
    EXPECT_FALSE(adapter.hasAttribute("ATTR_NAME_HBA_NAME"));
    EXPECT_EQ("Host Bus Adapter", Operations::HBAMarketingNameFor(&adapter));
}

// Blank fields are left out instead of being published as empty text, and they do not get the
// adapter rejected.
TEST(HostBusAdapterProperties, EmptyVersionAndSerialFieldsLeaveTheirAttributesUnset)
{
    const Published hba = publishFrom(adapterHandle({{6, ""}, {7, ""}, {8, ""}}));
    EXPECT_TRUE(hba.accepted);
    EXPECT_FALSE(hba.has("ATTR_NAME_FIRMWARE_VERSION"));
    EXPECT_FALSE(hba.has("ATTR_NAME_OPTION_ROM_VERSION"));
    EXPECT_FALSE(hba.has("ATTR_NAME_SERIAL_NUMBER"));
}

// Runs the discovery on a whole machine. Handles have to be planted before the visit or
// re-enumeration that should find them.
class HostBusAdapterDiscovery : public ::testing::Test {
protected:
    // Plants the adapter lists as the command cache's, no array controllers.
    void plant(const std::vector<std::string>& csmi, const std::vector<std::string>& nvme,
               const std::vector<std::string>& other)
    {
        // The lists filled below are global state from which the discovery takes its adapters, one
        // list per kind.
        machine.plantAdapters();
        for (const std::string& handle : csmi)
            g_modRootCacheState.csmiAdapters.push_back(handle);
        for (const std::string& handle : nvme)
            g_modRootCacheState.nvmeAdapters.push_back(handle);
        for (const std::string& handle : other)
            g_modRootCacheState.otherAdapters.push_back(handle);
    }
    // The serial number serves as a label for the adapter. The order is that of the children, so
    // comparing the whole list also checks the order in which adapters were added.
    std::vector<std::string> serialsOfAdapters() const
    {
        std::vector<std::string> serials;
        for (const auto& hba : DiscoveryMachine::children(machine.root(), Hba))
            serials.push_back(hba->getValueFor("ATTR_NAME_SERIAL_NUMBER"));
        return serials;
    }
    DiscoveryMachine machine;
};

TEST_F(HostBusAdapterDiscovery, NoAdaptersGiveNoChildrenAndSuccess)
{
    plant({}, {}, {});
    Operations::DiscoverHostBusAdapter discover;
    // A direct visit exposes the result of this one operation; the re-enumeration below then
    // covers the same empty case through the machine. The cast relies on the root being a ModRoot.
    Core::OperationReturn result = discover.visit(*dynamic_cast<Schema::ModRoot*>(machine.root().get()));
    EXPECT_TRUE(result);
    EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_FALSE(failed(machine.reenumerate()));
    EXPECT_TRUE(serialsOfAdapters().empty());
}

// Five adapters are planted and four must remain. G2 has a location of nine characters and is
// dropped.
TEST_F(HostBusAdapterDiscovery, ReenumerationAddsCsmiThenNvmeThenGenericAndDropsBadLocations)
{
    // Generic and NVMe adapters are listed first on purpose; each kind keeps
    // its own order and the PCI location keeps the adapters apart.
    plant({adapterHandle({{6, "C1"}, {15, "0000040000"}}), adapterHandle({{6, "C2"}, {15, "0000050000"}})},
          {adapterHandle({{6, "N1"}, {15, "0000060000"}, {23, "NVME_DEVICE"}})},
          {adapterHandle({{6, "G1"}, {15, "0000000000"}, {5, "UNKNOWN"}, {23, "DUMB_HBA"}}),
           adapterHandle({{6, "G2"}, {15, "000007000"}, {23, "DUMB_HBA"}})});
    // A rejected adapter is skipped without failing the operation, so the pass still has to count
    // as successful.
    EXPECT_FALSE(failed(machine.reenumerate()));
    EXPECT_EQ((std::vector<std::string>{"C1", "C2", "N1", "G1"}), serialsOfAdapters());

    // The positions follow from the list just checked: N1 is child 2 and G1 is child 3.
    const auto adapters = DiscoveryMachine::children(machine.root(), Hba);
    ASSERT_EQ(4u, adapters.size());
    EXPECT_EQ("ATTR_VALUE_ADAPTER_TYPE_NVME", adapters[2]->getValueFor("ATTR_NAME_ADAPTER_TYPE"));
    EXPECT_EQ("ATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA", adapters[3]->getValueFor("ATTR_NAME_ADAPTER_TYPE"));
    EXPECT_EQ("ATTR_VALUE_SLOT_UNKNOWN", adapters[3]->getValueFor("ATTR_NAME_SLOT"));

    // A second pass recognises the same adapters.
    EXPECT_FALSE(failed(machine.reenumerate()));
    // Adapters added again would make this list longer than four.
    EXPECT_EQ((std::vector<std::string>{"C1", "C2", "N1", "G1"}), serialsOfAdapters());
}

} // namespace
