// Renumbering a logical drive on the simulated controller: the reorder
// buffer in both layouts, the exchange of two numbers and the identity,
// the refusals that send nothing, the filter and the capability.
#include "operations/config/logical/WriteRenumberLogicalDrive.h"
#include "tests/operations/config/CapabilityText.h"
#include "tests/support/rigs/ConfigRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ConfigTest::Attributes;

constexpr uint8_t Reorder = 0x56;
constexpr const char* DriveNumber = "ATTR_NAME_DRIVE_NUMBER";

uint16_t le16(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t le32(const std::vector<uint8_t>& b, std::size_t at)
{
    return le16(b, at) | (static_cast<uint32_t>(le16(b, at + 2)) << 16);
}

// Data logical drive `number` of a configured controller of `logicalUnits`
// units whose firmware renumbers.
struct RenumberRig : ConfigTest::ControllerRig {
    explicit RenumberRig(unsigned short logicalUnits = 64, unsigned short number = 2)
        : ConfigTest::ControllerRig(128, logicalUnits)
    {
        says({{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "2"},
              {"ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", "ATTR_VALUE_FIRMWARE_SUPPORTS_REORDER_COMMAND_TRUE"}});
        drive(0, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}});
        auto data = array(0, PhysicalDriveMap(16));
        set(*data, {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"}});
        target = logicalDrive(data, number, {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                                             {DriveNumber, std::to_string(number)}});
    }
    Core::OperationReturn perform(const Attributes& arguments)
    {
        // Through the device, as a framework client performs it.
        return ConfigTest::performOn<Operations::WriteRenumberLogicalDrive>(*target, arguments);
    }
    Common::shared_ptr<Schema::LogicalDrive> target;
};

// The map's entries as sent: `units` entries from byte `at`.
std::vector<uint16_t> mapOf(const std::vector<uint8_t>& buffer, std::size_t at, unsigned units)
{
    std::vector<uint16_t> entries;
    for (unsigned k = 0; k < units; ++k)
        entries.push_back(le16(buffer, at + 2 * k));
    return entries;
}

std::vector<uint16_t> identityExcept(unsigned units, uint16_t a, uint16_t b)
{
    std::vector<uint16_t> entries;
    for (unsigned k = 0; k < units; ++k)
        entries.push_back(static_cast<uint16_t>(k));
    entries[a] = b;
    entries[b] = a;
    return entries;
}

TEST(RenumberLogicalDrive, SendsTheExchangeInTheLayoutOfTheControllersUnits)
{
    const struct {
        unsigned short units;
        const char* requested;
        uint16_t to;
    } cases[] = {
        {32, "5", 5},
        {32, "2", 2},
        {64, "5", 5},
        {64, "2", 2},
        {64, "63", 63},
        {234, "233", 233},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.units) + " units, to " + c.requested);
        RenumberRig rig(c.units);
        const Core::OperationReturn result = rig.perform({{DriveNumber, c.requested}});
        EXPECT_EQ("ATTR_VALUE_STATUS_SUCCESS", result.getValueFor("ATTR_NAME_STATUS"));
        const auto sent = rig.sent(Reorder);
        ASSERT_EQ(1u, sent.size());
        ASSERT_EQ(1u, rig.bmic->requests().size());
        const std::vector<uint8_t>& buffer = sent[0].dataOut;
        ASSERT_EQ(512u, buffer.size());
        EXPECT_EQ(0u, sent[0].driveIndex);
        const std::size_t map = c.units > 32 ? 44 : 0;
        if (c.units > 32) {
            EXPECT_EQ(std::vector<uint8_t>(32, 0), std::vector<uint8_t>(buffer.begin(), buffer.begin() + 32));
            EXPECT_EQ(44u, le16(buffer, 32));
            EXPECT_EQ(c.units, le16(buffer, 34));
            EXPECT_EQ(44u + 2u * c.units, le32(buffer, 36));
            EXPECT_EQ(44u, le32(buffer, 40));
        }
        EXPECT_EQ(identityExcept(c.units, 2, c.to), mapOf(buffer, map, c.units));
        EXPECT_EQ(std::vector<uint8_t>(512 - map - 2 * c.units, 0),
                  std::vector<uint8_t>(buffer.begin() + map + 2 * c.units, buffer.end()));
    }
}

TEST(RenumberLogicalDrive, RefusesWhatTheMapCannotHoldBeforeSendingAnything)
{
    struct Case {
        const char* name;
        unsigned short units;
        Attributes arguments;
        std::string status;
        std::string argument;
    };
    const Case cases[] = {
        // Absent, the number would read 0 and exchange the drive with logical drive 0.
        {"absent", 64, {}, "ATTR_VALUE_STATUS_ARGUMENT_MISSING", DriveNumber},
        {"the unit count", 64, {{DriveNumber, "64"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", DriveNumber},
        {"past 16 bits", 64, {{DriveNumber, "65538"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", DriveNumber},
        {"not a number", 64, {{DriveNumber, "x"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", DriveNumber},
        {"32 units, number 32", 32, {{DriveNumber, "32"}}, "ATTR_VALUE_STATUS_ARGUMENT_INVALID", DriveNumber},
        // 44 + 2 x 235 bytes no longer fit the 512-byte buffer.
        {"235 units", 235, {{DriveNumber, "5"}}, "ATTR_VALUE_STATUS_FAILURE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenumberRig rig(c.units);
        const Core::OperationReturn result = rig.perform(c.arguments);
        EXPECT_EQ(c.status, result.getValueFor("ATTR_NAME_STATUS"));
        EXPECT_EQ(c.argument, result.getValueFor("ATTR_NAME_ARGUMENT_NAME"));
        EXPECT_TRUE(rig.bmic->requests().empty());
    }

    RenumberRig old;
    old.controller->Clear("ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND");
    const Core::OperationReturn refused = old.perform({{DriveNumber, "5"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", refused.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE",
              refused.getValueFor("ATTR_NAME_UNAVAILABLE_REASON"));
    EXPECT_TRUE(old.bmic->requests().empty());
}

TEST(RenumberLogicalDrive, AFailedReorderReportsTheController)
{
    RenumberRig rig;
    rig.bmic->injectFaultFor(Reorder, Sim::checkCondition(5, 0x24, 0));
    const Core::OperationReturn result = rig.perform({{DriveNumber, "5"}});
    EXPECT_EQ("ATTR_VALUE_STATUS_FAILURE", result.getValueFor("ATTR_NAME_STATUS"));
    EXPECT_EQ("5", result.getValueFor("ATTR_NAME_SCSI_SENSE_KEY"));
}

TEST(RenumberLogicalDrive, FilterCases)
{
    struct Case {
        const char* name;
        Attributes controller;
        Attributes drive;
        std::string reason;
    };
    const Case cases[] = {
        {"available", {}, {}, ""},
        {"no reorder support", {{"ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", "ATTR_VALUE_FIRMWARE_SUPPORTS_REORDER_COMMAND_FALSE"}},
         {}, "ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE"},
        {"not configured", {}, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_CONFIGURED"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED"},
        {"not configured, no reorder support",
         {{"ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND", "ATTR_VALUE_FIRMWARE_SUPPORTS_REORDER_COMMAND_FALSE"}},
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_CONFIGURED"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE"},
        {"initialising", {}, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING"},
        {"caching drive", {}, {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}},
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE"},
        {"controller with SSD caching", {{"ATTR_NAME_CACHE_ARRAY_COUNT", "1"}}, {},
         "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE"},
        {"unconfigured controller", {{"ATTR_NAME_LOGICAL_DRIVE_COUNT", "0"}}, {},
         "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RenumberRig rig;
        rig.says(c.controller);
        rig.set(*rig.target, c.drive);
        EXPECT_EQ(c.reason, ConfigTest::reasonOf(
                                Operations::WriteRenumberLogicalDrive().pFilterImpl()->applyImpl(rig.target->getDevicePtr())));
    }
    RenumberRig absent;
    absent.controller->Clear("ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE",
              ConfigTest::reasonOf(
                  Operations::WriteRenumberLogicalDrive().pFilterImpl()->applyImpl(absent.target->getDevicePtr())));
}

TEST(RenumberLogicalDrive, CapabilityOffersEveryNumberBelowTheUnits)
{
    RenumberRig rig(64, 3);
    std::string expected = "ATTR_NAME_DRIVE_NUMBER:";
    for (unsigned i = 0; i < 64; ++i)
        expected += " " + std::to_string(i) + (i == 3 ? "(d)(c)" : "");
    EXPECT_EQ(std::vector<std::string>{expected},
              ConfigTest::capabilityLines(
                  *Operations::WriteRenumberLogicalDrive().getCapabilityPtr(rig.target->getDevicePtr())));

    rig.target->Clear(DriveNumber);
    EXPECT_TRUE(ConfigTest::capabilityLines(
                    *Operations::WriteRenumberLogicalDrive().getCapabilityPtr(rig.target->getDevicePtr()))
                    .empty());
}

} // namespace
