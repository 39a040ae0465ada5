// The presenter's name and value maps and its two text shapers, as tables
// of cases: lookups, the summaries of long zero byte lists, values cut at
// their first byte outside the printable range, and every value table's
// size with its first and last row.
#include "diaglib/present/CKWTPresenter.h"
#include "diaglib/present/PresenterMapRows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using KVXSDL_PRIVATE::CKWTPresenter;

std::string repeated(const std::string& item, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i ? " " : "") + item;
    return text;
}

TEST(PresenterMaps, TheFirstLookupAlreadyAnswersFromTheMaps)
{
    // Each test binary's process may start here: the maps fill on first use.
    EXPECT_EQ("Warning", CKWTPresenter::displayValue("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_WARNING", ""));
    EXPECT_EQ("statusLevel", CKWTPresenter::displayName("ATTR_NAME_STATUS"));
    CKWTPresenter::InitializeStringMaps();
    EXPECT_EQ("statusLevel", CKWTPresenter::displayName("ATTR_NAME_STATUS"));
}

TEST(PresenterMaps, DisplayNames)
{
    EXPECT_EQ("MetaProperty", CKWTPresenter::displayName("ATTR_NAME_MEMBER"));
    EXPECT_EQ("MetaProperty", CKWTPresenter::displayName("ATTR_NAME_ERROR"));
    EXPECT_EQ("Device", CKWTPresenter::displayName("ATTR_NAME_DIAGNOSTIC_DATA"));
    EXPECT_EQ("ATTR_NAME_UNIQUE_ID", CKWTPresenter::displayName("ATTR_NAME_UNIQUE_ID"));
    EXPECT_EQ("", CKWTPresenter::displayName(""));
}

struct ValueCase {
    const char* what;
    std::string name;
    std::string value;
    std::string context;
    std::string expected;
};

class DisplayValue : public testing::TestWithParam<ValueCase> {};

TEST_P(DisplayValue, Shows)
{
    const ValueCase& c = GetParam();
    EXPECT_EQ(c.expected, CKWTPresenter::displayValue(c.name, c.value, c.context)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    PresenterMaps, DisplayValue,
    testing::Values(
        ValueCase{"a mapped status", "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_CRITICAL", "", "Critical"},
        ValueCase{"a type missing from the map", "ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_PORT", "", "ATTR_VALUE_TYPE_PORT"},
        ValueCase{"a power mode under its meta name", "Current Power Mode", "ATTR_VALUE_POWER_MODE_LOW_AUTOMATED", "",
                  "Balanced"},
        ValueCase{"the map before the structure rule", "ATTR_NAME_NAME", "IDENTIFY_LOGICAL_DRIVE", "ATTR_NAME_STRUCTURE",
                  "Logical Drive Identification"},
        ValueCase{"the map whatever the context", "ATTR_NAME_NAME", "IDENTIFY_LOGICAL_DRIVE", "",
                  "Logical Drive Identification"},
        ValueCase{"an unmapped structure", "ATTR_NAME_NAME", "IDENTIFY_CONTROLLER", "ATTR_NAME_STRUCTURE",
                  "Identify Controller"},
        ValueCase{"a one-character structure takes the member rule", "ATTR_NAME_NAME", "X", "ATTR_NAME_STRUCTURE", "X"},
        ValueCase{"a member loses its type prefix", "ATTR_NAME_NAME", "bPercentWriteCache", "ATTR_NAME_MEMBER",
                  "Percent Write Cache"},
        ValueCase{"a member without upper case", "ATTR_NAME_NAME", "reserved_bytes", "ATTR_NAME_MEMBER",
                  "Reserved Bytes"},
        ValueCase{"an empty member", "ATTR_NAME_NAME", "", "ATTR_NAME_MEMBER", ""},
        ValueCase{"a short number lower-cased", "ATTR_NAME_VALUE", "0x1E", "", "0x1e"},
        ValueCase{"nine zero bytes", "ATTR_NAME_VALUE", repeated("0x00", 9), "", "All Zeroes (9 x [0x00])"},
        ValueCase{"ten zero words", "ATTR_NAME_VALUE", repeated("0x0000", 10), "", "All Zeroes (10 x [0x0000])"},
        ValueCase{"nine equal non-zero bytes", "ATTR_NAME_VALUE", repeated("0xFF", 9), "", repeated("0xff", 9)},
        ValueCase{"a list whose last item is cut short", "ATTR_NAME_VALUE", repeated("0x00", 9) + " 0x0", "",
                  repeated("0x00", 9) + " 0x0"},
        ValueCase{"a long list of differing items", "ATTR_NAME_VALUE", repeated("0x00", 8) + " 0xA0", "",
                  repeated("0x00", 8) + " 0xa0"},
        ValueCase{"a long number without a second 0x", "ATTR_NAME_VALUE", "0x" + std::string(41, 'A'), "",
                  "0x" + std::string(41, 'a')},
        ValueCase{"a second 0x at once gives no item width", "ATTR_NAME_VALUE", "0x0x" + std::string(40, 'F'), "",
                  "0x0x" + std::string(40, 'f')},
        ValueCase{"0x alone is no number", "ATTR_NAME_VALUE", "0x", "", "0x"},
        ValueCase{"upper-case 0X is no number", "ATTR_NAME_VALUE", "0XAB", "", "0XAB"},
        ValueCase{"cut at a tab", "ATTR_NAME_VALUE", "ab\tc", "", "ab"},
        ValueCase{"byte 200 first", "ATTR_NAME_VALUE", std::string("\xC8") + "abc", "", ""},
        ValueCase{"a number keeps a high byte", "ATTR_NAME_VALUE", "0x1\xC8", "", "0x1\xC8"}));

struct ShapeCase {
    std::string text;
    std::string sentCase;
    std::string wordBreaker;
};

TEST(PresenterMaps, SentCaseAndWordBreaker)
{
    const std::vector<ShapeCase> cases = {
        {"IDENTIFY_LOGICAL_DRIVE", "Identify Logical Drive", "IDENTIFY_LOGICAL_DRIVE"},
        {"VPD_PAGE_80", "Vpd Page 80", "VPD_PAGE_80"},
        {"__LEAD__AND_TRAIL_", "Lead And Trail", "__LEAD__AND_TRAIL_"},
        {"CurrentRedMode", "Currentredmode", "Current Red Mode"},
        {"RAMFirmwareRev", "Ramfirmwarerev", "RAM Firmware Rev"},
        {"XBoardHostI2CAutorev", "Xboardhosti2cautorev", "X Board Host I2C Autorev"},
        {"MaxCoalesceDelay", "Maxcoalescedelay", "Max Coalesce Delay"},
        {"x", "X", "x"},
        {"", "", ""},
    };
    for (const ShapeCase& c : cases) {
        EXPECT_EQ(c.sentCase, CKWTPresenter::sentCase(c.text, " ")) << c.text;
        EXPECT_EQ(c.wordBreaker, CKWTPresenter::wordBreaker(c.text)) << c.text;
    }
    EXPECT_EQ("Vpd-Page-80", CKWTPresenter::sentCase("VPD_PAGE_80", "-"));
}

struct TableRows {
    const char* label;
    std::size_t count;
    std::string firstKey;
    std::string firstText;
    std::string lastKey;
    std::string lastText;
};

TEST(PresenterMaps, EveryValueTableFromItsFirstToItsLastRow)
{
    const std::vector<TableRows> expected = {
        {"V1", 17, "ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_PERMANENT_DISABLE_CACHE_READ_ERROR",
         "Cache is disabled because data could not be read from the cache",
         "ATTR_NAME_CACHE_DISABLE_CODEATTR_VALUE_CACHE_DISABLE_CODE_TEMPORARY_DISABLE_SNAPSHOT_OPERATION",
         "Cache is temporarily disabled due to a snapshot operation occurring"},
        {"V2", 22, "ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_BIG_MAPS_SUPPORTED",
         "Firmware supports the new big drive assignment maps (128 bits) as well as the big physical drive "
         "numbering (0x80+)",
         "ATTR_NAME_CONTROLLER_FLAGATTR_VALUE_CONTROLLER_FLAG_SPLIT_MIRRORS_SUPPORTED",
         "Firmware supports basic splitting and resyncing of mirrored volumes"},
        {"V3", 21, "ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_DISK_DRIVE_PRESENT", "Drive Present And Operational",
         "ATTR_NAME_DEVICE_FLAGATTR_VALUE_DEVICE_FLAG_WIDE_SCSI_TRANSFERS_ENABLED", "Wide SCSI Transfers Enabled"},
        {"V4", 14, "ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_ACL_DATA_LUN_CONFLICT",
         "LUN conflict while trying to migrate ACL data",
         "ATTR_NAME_SWAPPED_CABLE_FLAGATTR_VALUE_SWAPPED_CABLE_FLAG_UNSUPPORTED_DRIVE_MOVEMENT_WHILE_EXPANDING",
         "Drive rearrangement is attempted while expand is running (an unsupported operation)"},
        {"V5", 18, "ATTR_NAME_TYPEATTR_VALUE_TYPE_ARRAY", "Array", "ATTR_NAME_TYPEATTR_VALUE_TYPE_EXPANDER",
         "Expander"},
        {"V6", 5, "ATTR_NAME_LAST_FAILURE_REASONATTR_VALUE_LAST_FAILURE_REASON_TARNOX_HUNG_BUS", "VRAX Bus Is Hung",
         "ATTR_NAME_LAST_FAILURE_REASONATTR_VALUE_LAST_FAILURE_REASON_INVALID_TARGET_TSH", "Invalid Target TSH"},
        {"V7", 2, "ATTR_NAME_EXPAND_DISABLE_CODEATTR_VALUE_EXPAND_DISABLE_CODE_RAM_ALLOCATION_FAILED",
         "RAM allocation failed", "ATTR_NAME_EXPAND_DISABLE_CODEATTR_VALUE_EXPAND_DISABLE_CODE_WCXC_FATAL_CACHE_BITS",
         "WCXC fatal cache bits"},
        {"V8", 8, "ATTR_NAME_META_VALUEATTR_VALUE_INTERFACE_PARALLEL", "Parallel SCSI",
         "ATTR_NAME_META_VALUEATTR_VALUE_INTERFACE_UNKNOWN", "Unknown"},
        {"V9", 5, "ATTR_NAME_INTERFACEATTR_VALUE_INTERFACE_SATA", "SATA", "ATTR_NAME_INTERFACEATTR_VALUE_INTERFACE_SEP",
         "SEP"},
        {"V10", 2, "ATTR_NAME_ADAPTER_TYPEATTR_VALUE_ADAPTER_TYPE_CSMI_HBA", "Zorvik Rxxx Host Bus Adapter",
         "ATTR_NAME_ADAPTER_TYPEATTR_VALUE_ADAPTER_TYPE_GENERIC_HBA", "Generic or chipset Host Bus Adapter"},
        {"V11", 6, "ATTR_NAME_VARIATIONATTR_VALUE_VARIATION_MNP_SINCE_FACTORY", "Since Factory",
         "ATTR_NAME_VARIATIONATTR_VALUE_VARIATION_SERIAL_SCSI_DRIVE_LOG_CACHED", "Cached Values"},
        {"V12", 8, "Pending Power ModeATTR_VALUE_POWER_MODE_INVALID", "Invalid",
         "Current Power ModeATTR_VALUE_POWER_MODE_PERFORMANT", "Max Performance"},
        {"V13", 6, "ATTR_NAME_STATUSATTR_VALUE_STATUS_CRITICAL", "Critical",
         "ATTR_NAME_NVRAM_LOAD_STATUSATTR_VALUE_NVRAM_LOAD_STATUS_NVRAM_FAILURE", "NVRAM Failure"},
        {"V14", 18, "ATTR_NAME_NAMEFENK_LOCAL_NVRAM", "Controller NVRAM", "ATTR_NAME_NAMEVPD_PAGE_83",
         "VPD Page 83 - Array Information"},
        {"V15", 37, "ATTR_NAME_NAMEbBatteryPICRev", "Battery PIC Revision", "ATTR_NAME_NAMEdwPowerModeConfigured",
         "Current Power Mode"},
    };
    std::size_t tableCount = 0;
    const KVXSDL_PRIVATE::DisplayValueTable* tables = KVXSDL_PRIVATE::displayValueTables(tableCount);
    ASSERT_EQ(expected.size(), tableCount);
    std::size_t rows = 0;
    for (std::size_t t = 0; t < tableCount; ++t) {
        const KVXSDL_PRIVATE::DisplayValueTable& table = tables[t];
        const TableRows& e = expected[t];
        EXPECT_STREQ(e.label, table.label);
        ASSERT_EQ(e.count, table.count) << e.label;
        rows += table.count;
        const auto& first = table.rows[0];
        const auto& last = table.rows[table.count - 1];
        EXPECT_EQ(e.firstKey, std::string(first.name) + first.value) << e.label;
        EXPECT_EQ(e.lastKey, std::string(last.name) + last.value) << e.label;
        // Through the lookup: every row's key reaches its own text.
        EXPECT_EQ(e.firstText, CKWTPresenter::displayValue(first.name, first.value, "")) << e.label;
        EXPECT_EQ(e.lastText, CKWTPresenter::displayValue(last.name, last.value, "")) << e.label;
    }
    EXPECT_EQ(189u, rows);
    std::size_t names = 0;
    KVXSDL_PRIVATE::displayNameRows(names);
    EXPECT_EQ(19u, names);
}

TEST(PresenterMaps, TheSwappedCableTextCarriesTheSingleByteApostrophe)
{
    EXPECT_EQ("The maximum logical volume count has been exceeded during logical volume addition (some logical "
              "volumes couldn\x92t be added)",
              CKWTPresenter::displayValue(
                  "ATTR_NAME_SWAPPED_CABLE_FLAG",
                  "ATTR_VALUE_SWAPPED_CABLE_FLAG_MAXIMUM_LOGICAL_DRIVE_COUNT_EXCEEDED_FROM_DRIVE_MOVEMENT", ""));
}

} // namespace
