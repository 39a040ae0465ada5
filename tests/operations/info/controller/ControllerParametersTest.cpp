#include "operations/info/controller/ControllerAttributes.h"
#include "tests/operations/info/controller/IdentifyInfoSupport.h"

using namespace InfoTest;
using Operations::ReadArrayControllerInfo;

namespace {

// The replies the parameters step reads, and the controller it publishes on.
struct ParameterRun {
    ParameterRun() : controller(SchemaTest::controller("1"))
    {
        identify.field("bConfiguredLogicalDrives", 1);
    }
    void attribute(const char* name, const char* value) { controller->Receive(Core::Attribute(name, value)); }
    void flagOn(const char* name) { attribute(name, Operations::ControllerAttributes::flagValue(name, true).c_str()); }
    // Ports of one kind with their connection modes.
    void ports(bool internal, std::vector<uint8_t> modes, int count = -1)
    {
        subsystem.set(internal ? 492 : 493, 1, count < 0 ? modes.size() : unsigned(count));
        for (std::size_t i = 0; i < modes.size(); ++i)
            subsystem.set((internal ? 708 : 964) + 32 * i + 9, 1, modes[i]);
    }
    void notInRaidMode() { identify.filledTo(512).field("bCurrentControllerMode", 1); }
    void run()
    {
        ReadArrayControllerInfo::publishParameterInfo(
            *controller, ReadArrayControllerInfo::Identify(identify.bytes.data(), identify.bytes.size()),
            Common::copy_ptr<_CONTROLLER_PARAMETERS>(parameters.bytes.data(), parameters.bytes.size()),
            Common::copy_ptr<_SUBSYSTEM_PARAMETERS>(subsystem.bytes.data(), subsystem.bytes.size()), "");
    }

    Common::shared_ptr<Schema::ArrayController> controller;
    IdentifyBlock identify;
    Block parameters{512};
    Block subsystem{2048};
};

struct ParameterCase {
    const char* name;
    std::function<void(ParameterRun&)> setup;
    Expected expected;
};

void runCases(const std::vector<ParameterCase>& cases)
{
    for (const ParameterCase& c : cases) {
        ParameterRun run;
        c.setup(run);
        run.run();
        expectAttributes(*run.controller, c.expected, c.name);
    }
}

const char* const Match = "ATTR_VALUE_ALL_PORTS_MATCH_TRUE";
const char* const NoMatch = "ATTR_VALUE_ALL_PORTS_MATCH_FALSE";

TEST(ControllerParameters, PortModesOfAMixedModeController)
{
    const auto mixed = [](ParameterRun& r) { r.flagOn("ATTR_NAME_HBA_MIXED_MODE_SUPPORTED"); };
    runCases({
        {"all ports in RAID mode",
         [&](ParameterRun& r) { mixed(r); r.ports(true, {0, 0}); r.ports(false, {0}); },
         {{"ATTR_NAME_ALL_PORTS_MATCH", Match}, {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_BRISNEL"}}},
        {"internal ports differ",
         [&](ParameterRun& r) { mixed(r); r.ports(true, {0, 1}); r.ports(false, {1}); },
         {{"ATTR_NAME_ALL_PORTS_MATCH", NoMatch}, {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"}}},
        {"ports without a mode between HBA ports",
         [&](ParameterRun& r) { mixed(r); r.ports(true, {0xFF, 1, 0xFF}); r.ports(false, {1}); },
         {{"ATTR_NAME_ALL_PORTS_MATCH", Match}, {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}},
        {"no ports", mixed,
         {{"ATTR_NAME_ALL_PORTS_MATCH", Match}, {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_MIXED"}}},
        {"an uncounted mode stops the scan",
         [&](ParameterRun& r) { mixed(r); r.ports(true, {0, 5}); r.ports(false, {1}); },
         {{"ATTR_NAME_ALL_PORTS_MATCH", NoMatch}, {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_BRISNEL"}}},
        // Entry 8 of the internal ports would be the first external entry.
        {"a port count past the eight entries",
         [&](ParameterRun& r) {
             mixed(r); r.ports(true, {1, 1, 1, 1, 1, 1, 1, 1}, 200); r.ports(false, {0}, 0);
         },
         {{"ATTR_NAME_ALL_PORTS_MATCH", Match}, {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}},
        {"external count past the eight entries",
         [&](ParameterRun& r) {
             mixed(r); r.ports(false, {1, 1, 1, 1, 1, 1, 1, 1}, 255);
             r.subsystem.set(964 + 32 * 8 + 9, 1, 0);
         },
         {{"ATTR_NAME_ALL_PORTS_MATCH", Match}, {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}},
        {"no mixed mode leaves the mode alone",
         [](ParameterRun& r) {
             r.attribute("ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA");
             r.ports(true, {0, 1});
         },
         {{"ATTR_NAME_ALL_PORTS_MATCH", ""}, {"ATTR_NAME_CONTROLLER_MODE", "ATTR_VALUE_CONTROLLER_MODE_HBA"}}},
    });
}

TEST(ControllerParameters, PromptTimeoutPrioritiesAndRaidSettings)
{
    const auto vod = [](ParameterRun& r) { r.flagOn("ATTR_NAME_VOD_SUPPORTED"); };
    const auto transformer = [](ParameterRun& r) { r.controller->setTransformationMemorySize(1); };
    const Expected defaults = {{"ATTR_NAME_EXPAND_PRIORITY", "ATTR_VALUE_EXPAND_PRIORITY_MEDIUM"},
                               {"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_MEDIUM"},
                               {"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_ENABLED"},
                               {"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"},
                               {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION",
                                "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED"},
                               {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED"},
                               {"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED"}};
    // Every setting on, which no configured logical drive overrides.
    const auto allOn = [=](ParameterRun& r) {
        vod(r), transformer(r);
        r.identify.field("bMoreControllerFlags", 0x20);
        r.parameters.set(5, 1, 0x0C).set(6, 2, 16).set(10, 1, 1).set(14, 1, 0).set(15, 1, 0).set(125, 1, 0x01);
    };
    runCases({
        {"prompt time-out 0", [](ParameterRun&) {}, {{"ATTR_NAME_POST_PROMPT_TIMEOUT", "0"}}},
        {"prompt time-out 255", [](ParameterRun& r) { r.parameters.set(120, 1, 255); },
         {{"ATTR_NAME_POST_PROMPT_TIMEOUT", "255"}}},
        {"no configured logical drive", [=](ParameterRun& r) { allOn(r); r.identify.field("bConfiguredLogicalDrives", 0); },
         defaults},
        {"extended count of none",
         [=](ParameterRun& r) {
             allOn(r); r.identify.field("bConfiguredLogicalDrives", 0xFF).field("wExtendedLogicalUnitCount", 0);
         },
         defaults},
        {"configured, every setting on", allOn,
         {{"ATTR_NAME_EXPAND_PRIORITY", "ATTR_VALUE_EXPAND_PRIORITY_LOW"},
          {"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_LOW"},
          {"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_DISABLED"},
          {"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_16"},
          {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", "ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED"},
          {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED"},
          {"ATTR_NAME_DRIVE_WRITE_CACHE", "ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED"}}},
        {"configured past 255 through the extended count",
         [=](ParameterRun& r) {
             allOn(r); r.identify.field("bConfiguredLogicalDrives", 0xFF).field("wExtendedLogicalUnitCount", 300);
         },
         {{"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_16"},
          {"ATTR_NAME_ELEVATOR_SORT", "ATTR_VALUE_ELEVATOR_SORT_DISABLED"}}},
        {"priority bytes and the rapid-rebuild flag reach the code maps",
         [=](ParameterRun& r) {
             transformer(r); r.flagOn("ATTR_NAME_RAPID_REBUILD_SUPPORTED");
             r.parameters.set(14, 1, 72).set(15, 1, 118);
         },
         {{"ATTR_NAME_EXPAND_PRIORITY", "ATTR_VALUE_EXPAND_PRIORITY_HIGH"},
          {"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_RAPID_MEDIUM"}}},
        {"rapid rebuild without configured drives",
         [=](ParameterRun& r) {
             r.flagOn("ATTR_NAME_RAPID_REBUILD_SUPPORTED"); r.identify.field("bConfiguredLogicalDrives", 0);
         },
         {{"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_RAPID_HIGH"}}},
        {"no transformer: no expand priority", [](ParameterRun& r) { r.parameters.set(14, 1, 118); },
         {{"ATTR_NAME_EXPAND_PRIORITY", ""}, {"ATTR_NAME_REBUILD_PRIORITY", "ATTR_VALUE_REBUILD_PRIORITY_HIGH"}}},
        {"queue depth without a value", [=](ParameterRun& r) { vod(r); r.parameters.set(6, 2, 0x40); },
         {{"ATTR_NAME_QUEUE_DEPTH", ""},
          {"ATTR_NAME_INCONSISTENCY_REPAIR_POLICY", "ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED"}}},
        {"automatic queue depth", [=](ParameterRun& r) { vod(r); r.parameters.set(6, 2, 0xFFFF); },
         {{"ATTR_NAME_QUEUE_DEPTH", "ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC"}}},
        {"no VOD support", [](ParameterRun& r) { r.parameters.set(6, 2, 2); },
         {{"ATTR_NAME_QUEUE_DEPTH", ""}, {"ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION", ""}}},
        {"drive write cache fixed by the firmware",
         [](ParameterRun& r) {
             r.identify.field("bMoreControllerFlags", 0x20).field("dwYetMoreControllerFlags", 1u << 14);
             r.parameters.set(125, 1, 0x01);
         },
         {{"ATTR_NAME_DRIVE_WRITE_CACHE", ""}}},
    });
}

TEST(ControllerParameters, FirmwareFlagsBootVolumesSparesAndRebuildMode)
{
    // A firmware that fills its identify reply and reports every feature.
    const auto features = [](ParameterRun& r) {
        r.identify.filledTo(512).field("dwEvenMoreControllerFlags", 0x10 | 0x20 | 0x40 | 0x2000 | 0x4000 | 0x8000);
        r.flagOn("ATTR_NAME_BOOT_VOLUME_SUPPORTED");
        r.flagOn("ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED");
        r.flagOn("ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED");
        r.flagOn("ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED");
        r.controller->setTransformationMemorySize(1);
        for (std::size_t i = 0; i < 16; ++i)
            r.parameters.set(156 + i, 1, 0xA0 + i);
    };
    const Expected cleared = {{"ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION", ""},
                              {"ATTR_NAME_RAID1_WRITE_BUFFERING", ""},
                              {"ATTR_NAME_FIRMWARE_REQUEST_COALESCING", ""}};
    runCases({
        {"every feature, settings on",
         [=](ParameterRun& r) {
             features(r);
             r.parameters.set(5, 1, 0x10 | 0x40 | 0x80).set(125, 1, 0xC0).set(188, 4, 197).set(196, 4, 0x04);
             r.parameters.set(200, 4, 0x20).set(204, 2, 3);
         },
         {{"ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL",
           "ATTR_VALUE_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_TRUE"},
          {"ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION",
           "ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_TRUE"},
          {"ATTR_NAME_FIRMWARE_REQUEST_COALESCING", "ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_FALSE"},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING", "ATTR_VALUE_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING_TRUE"},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING",
           "ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_TRUE"},
          {"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_TRUE"},
          {"ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_TRUE"},
          {"ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT",
           "ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE"},
          {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF"},
          {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "00000000000000000000000000000000"},
          {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE"},
          {"ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS", "ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_ENABLED"},
          {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED"},
          {"ATTR_NAME_RIGHT_PHYS_ENABLED", "ATTR_VALUE_RIGHT_PHYS_ENABLED_TRUE"},
          {"ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT", "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_TRUE"},
          {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50"},
          {"ATTR_NAME_CURRENT_REBUILD_MODE", "ATTR_VALUE_CURRENT_REBUILD_MODE_MANUAL"}}},
        {"every feature, settings off",
         [=](ParameterRun& r) {
             features(r);
             r.parameters.set(188, 4, 196).set(196, 4, 0x04).set(200, 4, 0x200).set(204, 2, 6);
         },
         {{"ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION",
           "ATTR_VALUE_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION_FALSE"},
          {"ATTR_NAME_FIRMWARE_REQUEST_COALESCING", "ATTR_VALUE_FIRMWARE_REQUEST_COALESCING_TRUE"},
          {"ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_VALUE_RAID1_WRITE_BUFFERING_FALSE"},
          {"ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS", "ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_DISABLED"},
          {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED"},
          {"ATTR_NAME_RIGHT_PHYS_ENABLED", "ATTR_VALUE_RIGHT_PHYS_ENABLED_FALSE"},
          {"ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT", "ATTR_VALUE_LOOK_FOR_MISSING_SPARES_AT_BOOT_FALSE"},
          {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", "ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT"},
          {"ATTR_NAME_CURRENT_REBUILD_MODE", "ATTR_VALUE_CURRENT_REBUILD_MODE_AUTOMATIC"}}},
        {"flags not filled by the firmware",
         [](ParameterRun& r) {
             r.identify.field("dwEvenMoreControllerFlags", 0xFFFFFFFF);
             r.parameters.set(5, 1, 0xFF).set(125, 1, 0xFF);
         },
         {{"ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL",
           "ATTR_VALUE_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL_FALSE"},
          {"ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION", ""},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING",
           "ATTR_VALUE_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING_FALSE"},
          {"ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING",
           "ATTR_VALUE_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING_FALSE"},
          {"ATTR_NAME_RAID1_WRITE_BUFFERING", ""},
          {"ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_FALSE"},
          {"ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT",
           "ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_FALSE"},
          {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_FALSE"},
          {"ATTR_NAME_PREDICTIVE_SPARE_REBUILD", ""},
          {"ATTR_NAME_BOOT_VOLUME_PRIMARY", ""},
          {"ATTR_NAME_RIGHT_PHYS_ENABLED", ""},
          {"ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT", ""},
          {"ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING", ""},
          {"ATTR_NAME_CURRENT_REBUILD_MODE", ""}}},
    });

    // Outside the RAID mode only the port modes, the prompt time-out, the
    // drive write cache, the authentication support and the boot volumes
    // are published, and the three cleared attributes stay away.
    ParameterRun r;
    features(r);
    r.notInRaidMode();
    r.flagOn("ATTR_NAME_VOD_SUPPORTED");
    r.identify.field("bMoreControllerFlags", 0x20);
    for (const char* name : {"ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION",
                             "ATTR_NAME_RAID1_WRITE_BUFFERING", "ATTR_NAME_FIRMWARE_REQUEST_COALESCING"})
        r.flagOn(name);
    r.run();
    Expected expected = cleared;
    for (const char* absent :
         {"ATTR_NAME_REBUILD_PRIORITY", "ATTR_NAME_EXPAND_PRIORITY", "ATTR_NAME_ELEVATOR_SORT", "ATTR_NAME_QUEUE_DEPTH",
          "ATTR_NAME_HAS_SPLITCACHE", "ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED",
          "ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS", "ATTR_NAME_RIGHT_PHYS_ENABLED", "ATTR_NAME_CURRENT_REBUILD_MODE"})
        expected[absent] = "";
    expected["ATTR_NAME_POST_PROMPT_TIMEOUT"] = "0";
    expected["ATTR_NAME_DRIVE_WRITE_CACHE"] = "ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED";
    expected["ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT"] =
        "ATTR_VALUE_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT_TRUE";
    expected["ATTR_NAME_BOOT_VOLUME_PRIMARY"] = "A0A1A2A3A4A5A6A7A8A9AAABACADAEAF";
    expectAttributes(*r.controller, expected, "not in RAID mode");
}

} // namespace
