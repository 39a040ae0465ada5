// The display names of devices, the capacity text and the decimal parser
// they use.
#include "common/text/Conversion.h"
#include "core/devicemodel/ModRoot.h"
#include "diaglib/DisplayNames.h"
#include "tests/diaglib/AttributeDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace {

using DiagLibTest::deviceWith;
using Attributes = std::map<std::string, std::string>;

struct NameCase {
    Attributes attributes;
    std::string name;
};

void expectNames(const std::function<std::string(Common::shared_ptr<Core::Device>)>& nameOf,
                 std::initializer_list<NameCase> cases)
{
    for (const NameCase& c : cases)
        EXPECT_EQ(c.name, nameOf(deviceWith(c.attributes))) << c.name;
}

const std::string Type = "ATTR_NAME_TYPE";
const std::string Marketing = "ATTR_NAME_MARKETING_NAME";
const std::string Slot = "ATTR_NAME_SLOT";
const std::string AdapterType = "ATTR_NAME_ADAPTER_TYPE";

TEST(DisplayNames, Controllers)
{
    const Attributes place = {{"ATTR_NAME_CABINET", "1"}, {"ATTR_NAME_CELL", "2"}, {"ATTR_NAME_IO_CABINET", "3"},
                              {"ATTR_NAME_IO_BAY", "4"}, {"ATTR_NAME_IO_CHASSIS", "5"}};
    Attributes placed = place;
    placed[Slot] = "7";
    Attributes unplaced = place;
    unplaced[Marketing] = "Ctl";
    expectNames(KVXCOMMON::GetControllerName,
                {
                    {{{Marketing, "Ctl"}, {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}, {Slot, "2"}},
                     "Ctl (HBA Mode) in slot 2"},
                    {{{Slot, "0"}}, "Brisnel Controller in Embedded Slot"},
                    {{{Slot, "ATTR_VALUE_SLOT_UNKNOWN"}}, "Brisnel Controller in Unknown Slot"},
                    // Without a slot the place is not shown.
                    {unplaced, "Ctl"},
                    {placed, "Brisnel Controller in slot 7 (1,2,3,4,5)"},
                    {{{AdapterType, "ATTR_VALUE_ADAPTER_TYPE_OSTQUIN"},
                      {"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"}},
                     "Ostquin Controller (RAID Mode)"},
                    // RAID mode is told only for the one adapter type.
                    {{{AdapterType, "ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER"},
                      {"ATTR_NAME_HBA_MODE_SUPPORTED", "ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE"}},
                     "Generic Array Controller"},
                    {{{Type, "ATTR_VALUE_TYPE_HBA"}, {Slot, "3"},
                      {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}},
                     "Host Bus Adapter"},
                    {{{Type, "ATTR_VALUE_TYPE_HBA"}, {Marketing, "Sim Adapter"}, {Slot, "3"}}, "Sim Adapter"},
                });
}

TEST(DisplayNames, PhysicalAndTapeDrives)
{
    const std::string Drive = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
    const Attributes sas = {{Type, Drive},
                            {"ATTR_NAME_TOTAL_BLOCKS", "2343750000"},
                            {"ATTR_NAME_BLOCK_SIZE", "512"},
                            {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"},
                            {"ATTR_NAME_PORT", "1I"},
                            {"ATTR_NAME_BAY", "3"}};
    Attributes inBox1 = sas, inBox0 = sas;
    inBox1["ATTR_NAME_BOX"] = "1";
    inBox0["ATTR_NAME_BOX"] = "0";
    expectNames(KVXCOMMON::GetPhysicalOrTapeDriveName,
                {
                    {inBox1, "Physical Drive (1.2 TB SAS HDD) 1I:1:3"},
                    {inBox0, "Physical Drive (1.2 TB SAS HDD) 1I:3"},
                    // No box: no location at all.
                    {sas, "Physical Drive (1.2 TB SAS HDD) "},
                    {{{Type, Drive}}, "Physical Drive "},
                    {{{Type, Drive}, {"ATTR_NAME_BOX", "0"}, {"ATTR_NAME_BAY", "4"}}, "Physical Drive 4"},
                    {{{Type, Drive}, {"ATTR_NAME_TOTAL_BLOCKS", "286749488"}, {"ATTR_NAME_BLOCK_SIZE", "512"},
                      {"ATTR_NAME_BOX", "2"}},
                     "Physical Drive 146 GB2"},
                    // A size without a block size counts no bytes.
                    {{{Type, Drive}, {"ATTR_NAME_TOTAL_BLOCKS", "100"}}, "Physical Drive 0 GB"},
                    {{{Type, Drive}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"}},
                     "Physical Drive (SATA SSD) "},
                    {{{Type, Drive}, {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SOMETHING"}}, "Physical Drive "},
                    {{{Type, Drive},
                      {"ATTR_NAME_PORT", "ATTR_VALUE_PORT_UNKNOWN"},
                      {"ATTR_NAME_BOX", "ATTR_VALUE_BOX_UNKNOWN"},
                      {"ATTR_NAME_BAY", "ATTR_VALUE_BAY_UNKNOWN"}},
                     "Physical Drive Unknown:Unknown:Unknown"},
                    {{{Type, "ATTR_VALUE_TYPE_TAPE_DRIVE"}, {"ATTR_NAME_BOX", "1"}, {"ATTR_NAME_BAY", "2"}},
                     "Tape Drive 1:2"},
                    {{{Type, "ATTR_VALUE_TYPE_SEP"}, {"ATTR_NAME_PORT", "2E"}, {"ATTR_NAME_BOX", "1"},
                      {"ATTR_NAME_BAY", "2"}},
                     "Unknown drive name2E:1:2"},
                });
}

TEST(DisplayNames, StorageEnclosures)
{
    const std::string Location = "ATTR_NAME_LOCATION", Internal = "ATTR_VALUE_LOCATION_INTERNAL";
    expectNames(KVXCOMMON::GetStorageEnclosureName,
                {
                    {{}, "Storage Enclosure"},
                    {{{Marketing, "Sim Shelf"}, {"ATTR_NAME_PORT", "1E"}, {"ATTR_NAME_BOX", "2"}},
                     "Sim Shelf at Port 1E : Box 2"},
                    {{{Marketing, "Storage Enclosure"}, {"ATTR_NAME_PRODUCT_ID", "SHELF-12"}, {"ATTR_NAME_BOX", "1"}},
                     "SHELF-12 at Box 1"},
                    {{{Marketing, "Sim Shelf"}, {"ATTR_NAME_PRODUCT_ID", "SHELF-12"}, {"ATTR_NAME_PORT", "1I"}},
                     "Sim Shelf at Port 1I"},
                    {{{Marketing, "Sim Shelf"}, {Location, Internal}, {"ATTR_NAME_SERIAL_NUMBER", ""}},
                     "Internal Drive Cage"},
                    {{{Marketing, "Sim Shelf"}, {Location, Internal}, {"ATTR_NAME_SERIAL_NUMBER", "S1"}}, "Sim Shelf"},
                    {{{Location, Internal}, {"ATTR_NAME_SERIAL_NUMBER", "S1"}, {"ATTR_NAME_BOX", "1"}},
                     "Internal Drive Cage at Box 1"},
                });
}

TEST(DisplayNames, EnclosureProcessorsTrimTheirIdentity)
{
    const Attributes identity = {{"ATTR_NAME_VENDOR_ID", "  VEND  "}, {"ATTR_NAME_PRODUCT_ID", " SEP-1 \t"}};
    // The processor's parent is an enclosure in a tree.
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot())->getDevicePtr();
    auto enclosure = DiagLibTest::deviceWith({{Type, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"}});
    auto below = DiagLibTest::deviceWith(identity);
    below->Receive(Core::Attribute(Marketing, Core::AttributeValue("SEP")));
    root->receive(enclosure);
    enclosure->receive(below);
    EXPECT_EQ("Enclosure SEP (VEND SEP-1)", KVXCOMMON::GetSEPName(below));

    Attributes productOnly = {{"ATTR_NAME_PRODUCT_ID", " SEP-1 "}};
    expectNames(KVXCOMMON::GetSEPName, {
                                           {identity, "SEP (VEND SEP-1)"},
                                           {productOnly, "SEP (SEP-1)"},
                                           {{}, "SEP ()"},
                                           {{{Marketing, "Sim Backplane"}, {"ATTR_NAME_VENDOR_ID", "V"}},
                                            "Sim Backplane"},
                                       });
}

TEST(DisplayNames, LogicalDrivesArraysAndVolumes)
{
    const std::string Number = "ATTR_NAME_DRIVE_NUMBER", Primary = "ATTR_NAME_PRIMARY_LUN";
    const std::string CacheType = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE";
    expectNames(KVXCOMMON::GetLogicalDriveName,
                {
                    {{{Number, "1"}, {"ATTR_NAME_LOGICAL_DRIVE_TYPE", CacheType}, {Primary, "0"}},
                     "Logical Drive 2 (Orvane for Logical Drive 1)"},
                    {{{Number, "3"}, {Primary, "0"}}, "Logical Drive 4"},
                    {{}, "Logical Drive 1"},
                    // Kept in 16 bits, the sum too.
                    {{{Number, "65535"}}, "Logical Drive 0"},
                    {{{Number, "65537"}}, "Logical Drive 2"},
                    {{{Number, " +7x"}}, "Logical Drive 8"},
                });
    expectNames(KVXCOMMON::GetArrayName,
                {
                    {{{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}, {"ATTR_NAME_ARRAY_LABEL", "A"}},
                     "SAS Array A"},
                    {{{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SATA_SSD"},
                      {"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"},
                      {"ATTR_NAME_ARRAY_LABEL", "CA"}},
                     "SATA SSD Orvane Array CA"},
                    {{{"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_UNKNOWN"}}, "Unknown Array "},
                    {{}, "Unknown Array "},
                });
    expectNames(KVXCOMMON::GetStorageVolumeName,
                {
                    {{{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "600508B1"}, {"ATTR_NAME_DRIVE_ACCESS_NAME", "/dev/sda"}},
                     "600508B1 /dev/sda"},
                    {{{"ATTR_NAME_DRIVE_ACCESS_NAME", "/dev/sdb"}}, " /dev/sdb"},
                    {{{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "600508B1"}}, "600508B1"},
                });
}

TEST(DisplayNames, NoDeviceStillHasAName)
{
    const Common::shared_ptr<Core::Device> none;
    EXPECT_EQ("Brisnel Controller", KVXCOMMON::GetControllerName(none));
    EXPECT_EQ("Unknown drive name", KVXCOMMON::GetPhysicalOrTapeDriveName(none));
    EXPECT_EQ("SEP ()", KVXCOMMON::GetSEPName(none));
    EXPECT_EQ("Logical Drive 1", KVXCOMMON::GetLogicalDriveName(none));
}

TEST(MarketingSize, DecimalUnitsTruncated)
{
    const std::pair<unsigned long long, const char*> cases[] = {
        {0ull, "0 GB"},
        {73407865856ull, "72 GB"},
        {73407865857ull, "73 GB"},
        {146815733760ull, "146 GB"},
        {999999999999ull, "999 GB"},
        {1000000000000ull, "1 TB"},
        {1200000000000ull, "1.2 TB"},
        {1999999999999ull, "1.9 TB"},
        {2000398934016ull, "2 TB"},
        {18446744073709551615ull, "18446744 TB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.second, KVXCOMMON::ByteToMarketingSize(c.first)) << c.first;
}

TEST(DecimalParser, LeadingBlanksSignAndTrailingText)
{
    const std::pair<const char*, unsigned long long> cases[] = {
        {" 42abc", 42ull}, {"-1", 18446744073709551615ull}, {"", 0ull}, {"+5", 5ull},
        {"x12", 0ull},     {"\t\n9", 9ull},                   {"18446744073709551616", 0ull},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.second, Conversion::toNumber<unsigned long long>(c.first)) << c.first;
        unsigned long long out = 7;
        Conversion::toNumber<unsigned long long>(out, c.first);
        EXPECT_EQ(c.second, out) << c.first;
    }
}

} // namespace
