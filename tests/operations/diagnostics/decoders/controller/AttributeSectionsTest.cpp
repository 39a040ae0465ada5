// The sections copied from a device's attributes (the wear gauge of a
// solid-state drive, the total board power of a controller) and the
// extended drive map filter.
#include "operations/diagnostics/decoders/controller/FilterExtendedDrivemapController.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "tests/operations/diagnostics/DiagnosticTree.h"
#include "tests/support/rigs/SchemaTree.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace DiagnosticTest;
using Operations::ReadDeviceDiagnosticInfo;
using Attributes = std::vector<std::pair<const char*, std::string>>;
using Members = std::vector<std::pair<std::string, std::string>>; // (name, value)

// Passes the pairs to the device's Receive in list order, building a Core::Attribute from each
// name and text. TotalBoardPower calls Receive directly instead, because its reading is a number
// and not text.
template <class Device>
void give(Device& device, const Attributes& attributes)
{
    for (const auto& attribute : attributes)
        device.Receive(Core::Attribute(attribute.first, attribute.second));
}

// The section's members, each checked for its four attributes and its
// size being the value's length.
Members membersOf(const CompositePtr& section)
{
    Members members;
    for (const CompositePtr& member : children(section)) {
        // The checks here are EXPECT and not ASSERT, because gtest's ASSERT macros return without
        // a value and so cannot stand in a function that returns Members.
        EXPECT_EQ("ATTR_NAME_MEMBER", member->first);
        // Comparing the whole key list also fails on an extra attribute, not just on a missing
        // one.
        EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME", "ATTR_NAME_SIZE", "ATTR_NAME_TYPE", "ATTR_NAME_VALUE"}),
                  keys(member));
        EXPECT_EQ("char []", text(member, "ATTR_NAME_TYPE"));
        const std::string value = text(member, "ATTR_NAME_VALUE");
        // The size is the character count as decimal text with no terminator counted, so
        // "3.500000" must report "8".
        EXPECT_EQ(std::to_string(value.size()), text(member, "ATTR_NAME_SIZE"));
        members.emplace_back(text(member, "ATTR_NAME_NAME"), value);
    }
    return members;
}

// Without this attribute, or with its FALSE value, the section ends after Supported. The cases
// that expect further members therefore start from this list.
const Attributes Supported{{"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_TRUE"}};

// The base is taken by value, so the shared lists stay unchanged and calls can be nested.
// Attributes are given to the drive in the joined order.
Attributes with(Attributes base, const Attributes& more)
{
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

// The three attributes that are left out once the wear-out trip is TRUE. The days are a bare
// number and are shown as they stand, while the two warnings lose their ATTR_VALUE prefix, which
// leaves "FALSE" and "5PERCENT".
const Attributes Outlook{
    {"ATTR_NAME_EXINFO_SSD_REMAINING_DAYS_UNTIL_WEAROUT", "400"},
    {"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_FALSE"},
    {"ATTR_NAME_EXINFO_HAS_UTILIZATION_WARNING", "ATTR_VALUE_EXINFO_HAS_UTILIZATION_WARNING_5PERCENT"},
};
// FALSE and TRUE alternate here, so a member that took its neighbour's value would fail the
// comparison. Unlike the outlook, these warnings are still shown when the drive has tripped.
const Attributes NvmeWarnings{
    {"ATTR_NAME_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD",
     "ATTR_VALUE_WARNING_AVAILABLE_SPARE_SPACE_BELOW_THRESHOLD_FALSE"},
    {"ATTR_NAME_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD",
     "ATTR_VALUE_WARNING_TEMPERATURE_EXCEEDED_CRITICAL_THRESHOLD_TRUE"},
    {"ATTR_NAME_WARNING_DEVICE_RELIABILITY_DEGRADED", "ATTR_VALUE_WARNING_DEVICE_RELIABILITY_DEGRADED_FALSE"},
    {"ATTR_NAME_WARNING_MEDIA_IN_READ_ONLY_MODE", "ATTR_VALUE_WARNING_MEDIA_IN_READ_ONLY_MODE_TRUE"},
    {"ATTR_NAME_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED",
     "ATTR_VALUE_WARNING_VOLATILE_MEMORY_BACKUP_DEVICE_FAILED_FALSE"},
};
const Members OutlookMembers{
    {"RemainingDaysUntilWearout", "400"}, {"Has56DayWarning", "FALSE"}, {"HasUtilizationWarning", "5PERCENT"}};
// The order is part of the expectation, since the test compares these as vectors.
const Members WarningMembers{{"HasAvailableSpareSpaceBelowThresholdWarning", "FALSE"},
                             {"HasTemperatureExceededCriticalThresholdWarning", "TRUE"},
                             {"HasDeviceReliabilityWarning", "FALSE"},
                             {"HasMediaInReadOnlyModeWarning", "TRUE"},
                             {"HasVolatileMemoryBackupDeviceFailedWarning", "FALSE"}};

// The counterpart of with for expected members: it works on a copy and appends, so the nesting
// order in a case is the order the section must have.
Members join(Members a, const Members& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(WearGauge, TheSectionCopiesTheDrivesWearAttributesInItsOrder)
{
    const Attributes usage{{"ATTR_NAME_EXINFO_LOG_FULL", "ATTR_VALUE_EXINFO_LOG_FULL_FALSE"},
                           {"ATTR_NAME_EXINFO_SSD_UTILIZATION", "3.500000"},
                           {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "1234"},
                           {"ATTR_NAME_EXINFO_POWER_CYCLES", "17"}};
    const Members usageMembers{
        {"LogFull", "FALSE"}, {"Utilization", "3.500000"}, {"PowerOnHours", "1234"}, {"PowerCycles", "17"}};
    // The trip attribute has three situations to cover: FALSE here, TRUE below, and absent. FALSE
    // and absent both let the outlook through, but just the FALSE value adds a
    // HasSmartTripSSDWearout member.
    const Attributes notTripped{
        {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_FALSE"}};
    const Attributes tripped{
        {"ATTR_NAME_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT", "ATTR_VALUE_EXINFO_HAS_SMART_TRIP_SSD_WEAROUT_TRUE"}};
    // Status is shown whenever the drive has one, even if wear data is unsupported, and comes
    // before Supported. In the gaps case the 56-day warning is received before the power-on hours
    // yet is expected after them, so the section's order is its own. In the last case the prefix
    // "ATTR_VALUE_EXINFO_LOG_FULL_" is 27 characters long, and dropping 27 characters from
    // "SOMETHING_ELSE_ALTOGETHER_XYES" leaves "YES".
    const struct {
        const char* name;
        Attributes attributes;
        Members members;
    } cases[] = {
        {"nothing at all", {}, {{"Supported", "FALSE"}}},
        {"a status alone", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE"}},
         {{"Status", "PREDICTIVE_FAILURE"}, {"Supported", "FALSE"}}},
        {"not supported, whatever else it holds",
         with({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
               {"ATTR_NAME_EXINFO_SUPPORTED", "ATTR_VALUE_EXINFO_SUPPORTED_FALSE"}},
              with(usage, Outlook)),
         {{"Status", "OK"}, {"Supported", "FALSE"}}},
        {"everything, not tripped", with(with(with(with(Supported, usage), notTripped), Outlook), NvmeWarnings),
         join(join(join(join({{"Supported", "TRUE"}}, usageMembers), {{"HasSmartTripSSDWearout", "FALSE"}}),
                   OutlookMembers),
              WarningMembers)},
        {"tripped: the outlook is left out", with(with(with(Supported, tripped), Outlook), NvmeWarnings),
         join({{"Supported", "TRUE"}, {"HasSmartTripSSDWearout", "TRUE"}}, WarningMembers)},
        {"no trip attribute: the outlook follows", with(Supported, Outlook),
         join({{"Supported", "TRUE"}}, OutlookMembers)},
        {"gaps keep the order",
         with(Supported, {{"ATTR_NAME_EXINFO_HAS_56DAY_WARNING", "ATTR_VALUE_EXINFO_HAS_56DAY_WARNING_TRUE"},
                          {"ATTR_NAME_EXINFO_POWER_ON_HOURS", "9"}}),
         {{"Supported", "TRUE"}, {"PowerOnHours", "9"}, {"Has56DayWarning", "TRUE"}}},
        {"a whole-number utilization", with(Supported, {{"ATTR_NAME_EXINFO_SSD_UTILIZATION", "3"}}),
         {{"Supported", "TRUE"}, {"Utilization", "3"}}},
        // Values shorter than their prefix are shown whole; longer ones lose
        // the prefix's length whatever they start with.
        {"values shorter than the cut", {{"ATTR_NAME_STATUS", "OK"}, {"ATTR_NAME_EXINFO_SUPPORTED", "TRUE"}},
         {{"Status", "OK"}, {"Supported", "TRUE"}}},
        {"a value cut without comparing",
         with(Supported, {{"ATTR_NAME_EXINFO_LOG_FULL", "SOMETHING_ELSE_ALTOGETHER_XYES"}}),
         {{"Supported", "TRUE"}, {"LogFull", "YES"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new drive and parent for each case, so no attribute or section carries over from the
        // case before.
        auto drive = SchemaTest::drive(3);
        give(*drive, c.attributes);
        const CompositePtr parent = structureNode("drive");
        ReadDeviceDiagnosticInfo::GetWendleWearGauge(*drive, parent);
        // This must be an ASSERT, because the next line indexes the first child. It also holds the
        // decoder to adding a section when the drive has no attributes at all.
        ASSERT_EQ(1u, children(parent).size());
        const CompositePtr section = children(parent)[0];
        EXPECT_EQ("ATTR_NAME_STRUCTURE", section->first);
        // The section node carries a name and nothing else, with no size or offset of its own.
        EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_NAME"}), keys(section));
        EXPECT_EQ("WENDLE_WEAR_GAUGE", text(section, "ATTR_NAME_NAME"));
        EXPECT_EQ(c.members, membersOf(section));
    }
}

TEST(TotalBoardPower, TheSectionHoldsTheControllersPowerReading)
{
    auto controller = SchemaTest::controller("1");
    const CompositePtr parent = structureNode("controller");
    // Called before the controller has a reading: the section is still added, but it has no
    // members.
    ReadDeviceDiagnosticInfo::GetTotalBoardPowerData(*controller, parent);
    // Zero is a reading like any other and must appear as "0". A decoder that took zero for absent
    // would leave the second section empty too.
    controller->Receive(Core::Attribute("ATTR_NAME_POWER_CONSUMPTION", Core::AttributeValue(0u)));
    ReadDeviceDiagnosticInfo::GetTotalBoardPowerData(*controller, parent);
    // A second call on the same parent adds a second section.
    ASSERT_EQ(2u, children(parent).size());
    EXPECT_EQ((std::vector<std::string>{"TOTAL_BOARD_POWER", "TOTAL_BOARD_POWER"}), childNames(parent));
    EXPECT_TRUE(membersOf(children(parent)[0]).empty());
    EXPECT_EQ((Members{{"PowerConsumption", "0"}}), membersOf(children(parent)[1]));

    // Wear gauges of two drives under one parent stay two sections of the same name, placed after
    // those already there. Nothing is merged or replaced.
    ReadDeviceDiagnosticInfo::GetWendleWearGauge(*SchemaTest::drive(1), parent);
    ReadDeviceDiagnosticInfo::GetWendleWearGauge(*SchemaTest::drive(2), parent);
    EXPECT_EQ((std::vector<std::string>{"TOTAL_BOARD_POWER", "TOTAL_BOARD_POWER", "WENDLE_WEAR_GAUGE",
                                        "WENDLE_WEAR_GAUGE"}),
              childNames(parent));
}

// Builds a controller whose support flags come from a 512-byte identify reply. The two variants
// differ in byte 145 alone, which is 0x40 with extended maps and 0 without.
Common::shared_ptr<Schema::ArrayController> controllerWith(const char* key, bool extendedMaps)
{
    auto controller = SchemaTest::controller(key);
    controller->InitializeSupport(
        SchemaTest::replyWith<_IDENTIFY_CONTROLLER>(512, {{145, static_cast<uint8_t>(extendedMaps ? 0x40 : 0)}}));
    return controller;
}

std::string reasonOf(const Core::FilterReturn& result)
{
    return result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON") ? result.getValueFor("ATTR_NAME_UNAVAILABLE_REASON")
                                                               : "<none>";
}

TEST(FilterExtendedDrivemapController, TheFirstControllerAtOrBelowTheDeviceDecides)
{
    const std::string notSupported = "ATTR_VALUE_UNAVAILABLE_REASON_EXTENDED_DRIVEMAP_NOT_SUPPORTED";
    const Operations::FilterExtendedDrivemapController filter;
    SchemaTest::DevicePtr root = SchemaTest::newRoot();

    const auto supporting = SchemaTest::attach(root, controllerWith("1", true));
    // A device that is itself an array controller decides for itself. An accepted result must
    // carry no reason, comment or advice.
    Core::FilterReturn result = filter.applyImpl(supporting);
    EXPECT_TRUE(result);
    EXPECT_EQ("<none>", reasonOf(result));
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_UNAVAILABLE_REASON_COMMENT"));
    EXPECT_FALSE(result.hasAttribute("ATTR_NAME_FIX_ADVICE"));

    // Attached to the same root after the supporting controller. The check on the root further
    // down depends on this order.
    const auto lacking = SchemaTest::attach(root, controllerWith("2", false));
    result = filter.applyImpl(lacking);
    EXPECT_FALSE(result);
    EXPECT_EQ(notSupported, reasonOf(result));

    // No array controller at or below: a host bus adapter, a failed
    // controller, or nothing at all.
    for (const SchemaTest::DevicePtr& device :
         {SchemaTest::DevicePtr(SchemaTest::make<Schema::HostBusAdapter>("hba-handle")),
          SchemaTest::DevicePtr(SchemaTest::make<Schema::FailedArrayController>("f")), SchemaTest::DevicePtr()}) {
        // The null pointer at the end of the list must be refused with the same reason as a device
        // without an array controller, so applyImpl has to cope with null.
        result = filter.applyImpl(device);
        EXPECT_FALSE(result);
        EXPECT_EQ(notSupported, reasonOf(result));
    }

    // Above several controllers, the first one depth first.
    EXPECT_TRUE(filter.applyImpl(root));
    // The reverse of the first tree. There, controller "1" supports the maps and "2" does not, and
    // the root is accepted. Here "3" lacks them and comes first, so the root is refused although
    // "4" has them. The filter therefore neither looks for any supporting controller nor demands
    // that all of them support the maps.
    SchemaTest::DevicePtr other = SchemaTest::newRoot();
    SchemaTest::attach(other, controllerWith("3", false));
    SchemaTest::attach(other, controllerWith("4", true));
    EXPECT_FALSE(filter.applyImpl(other));
}

} // namespace
