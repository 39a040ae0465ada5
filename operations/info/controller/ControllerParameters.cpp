// The controller's stored operating parameters: the mode its ports run in,
// the POST prompt time-out, priorities and the RAID-mode settings, the
// drive write cache, the firmware's features, the boot volumes, spares and
// the rebuild mode. Settings that only mean something with configured
// logical drives report their defaults on a controller without any.
#include "common/text/Conversion.h"
#include "operations/info/controller/CodeTexts.h"
#include "operations/info/controller/ControllerAttributes.h"
#include "transport/records/bmic/controller/ControllerParametersLayout.h"
#include "transport/records/bmic/subsystem/SubsystemParametersLayout.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

#include <algorithm>

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;
using StructureLayouts::IdentifyControllerLayout::at;
using StructureLayouts::IdentifyControllerLayout::field;

namespace {

// The controller parameters record, its offsets taken from its layout.
namespace Parameters {
// Looks a member up by name in the record's layout, so the offsets below follow the layout and no
// number is repeated here. Inside this namespace it hides the identify layout's function of the
// same name.
constexpr std::size_t at(std::string_view name) { return StructureLayouts::ControllerParametersLayout::field(name).offset; }
constexpr std::size_t bControllerConfigurationFlags = at("bControllerConfigurationFlags");
constexpr std::size_t wQueueDepth = at("wQueueDepth");
constexpr std::size_t bElevatorState = at("bElevatorState");
constexpr std::size_t bRebuildPriority = at("bRebuildPriority");
constexpr std::size_t bExpandPriority = at("bExpandPriority");
constexpr std::size_t bPOSTPromptTimeout = at("bPOSTPromptTimeout");
constexpr std::size_t bDriveConfigurationFlags = at("bDriveConfigurationFlags");
constexpr std::size_t sPrimaryBootLUN = at("sPrimaryBootLUN");
constexpr std::size_t sSecondaryBootLUN = at("sSecondaryBootLUN");
// One length serves both boot volumes: it is the size of the primary member, and bootVolume reads
// the secondary with it too.
constexpr std::size_t BootLUNLength = StructureLayouts::ControllerParametersLayout::field("sPrimaryBootLUN").size;
constexpr std::size_t dwTotalStructureLength = at("dwTotalStructureLength");
constexpr std::size_t dwMoreConfigFlags = at("dwMoreConfigFlags");
constexpr std::size_t dwMoreNVRAMFlags = at("dwMoreNVRAMFlags");
constexpr std::size_t wElevatorLatencySetting = at("wElevatorLatencySetting");
} // namespace Parameters

// bControllerConfigurationFlags
constexpr uint8_t InconsistencyRepair = 0x04;
constexpr uint8_t DegradedPerformanceOptimization = 0x08;
constexpr uint8_t InconsistencyEventNotification = 0x10;
constexpr uint8_t Raid1WriteBuffering = 0x40;
// An inverted flag: a set bit means that coalescing is off, so the attribute is published true
// when the bit is clear.
constexpr uint8_t RequestCoalescingOff = 0x80;
// bDriveConfigurationFlags
constexpr uint8_t DriveWriteCache = 0x01;
constexpr uint8_t FailDrivesWithSmartErrors = 0x40;
constexpr uint8_t PredictiveSpareRebuild = 0x80;
// dwMoreConfigFlags and dwMoreNVRAMFlags
constexpr uint32_t ManualRebuildMode = 0x04;
constexpr uint32_t RightPhysEnabled = 1u << 5;
// Inverted like RequestCoalescingOff: a set bit turns the search for missing spares at boot off.
constexpr uint32_t NoSearchForMissingSpares = 1u << 9;

// The subsystem record's port information: one 32-byte entry per port, at
// most 8 of each kind whatever the port counts say.
constexpr std::size_t InternalPortCountOffset = StructureLayouts::SubsystemParametersLayout::field("bInternalPortCount").offset;
constexpr std::size_t ExternalPortCountOffset = StructureLayouts::SubsystemParametersLayout::field("bExternalPortCount").offset;
constexpr std::size_t InternalPortInfoOffset = StructureLayouts::SubsystemParametersLayout::field("additionalInternalPortInfo").offset;
constexpr std::size_t ExternalPortInfoOffset = StructureLayouts::SubsystemParametersLayout::field("additionalExternalPortInfo").offset;
constexpr std::size_t PortInfoSize = StructureLayouts::SubsystemParametersLayout::AdditionalPortInfoSize;
constexpr std::size_t ConnectionModeOffset =
    StructureLayout::member(StructureLayouts::SubsystemParametersLayout::AdditionalPortInfo, "bConnectionMode").offset;
// The member's size divided by the size of one entry, 256 / 32 = 8. It comes from the internal
// ports' member but caps the external ports as well.
constexpr unsigned PortInfoEntries = StructureLayouts::SubsystemParametersLayout::field("additionalInternalPortInfo").size / PortInfoSize;
// Marks a port that reports no mode. PortModeScan also starts its reference with this value, where
// it means that no mode has been seen yet.
constexpr uint8_t NoPortMode = 0xFF;

// Identify flags.
constexpr unsigned DriveWriteCacheSupportedBit = 5; // bMoreControllerFlags
// A set bit suppresses the drive write cache attribute even when the supported bit is set.
constexpr unsigned DriveWriteCacheFixedBit = 14;    // dwYetMoreControllerFlags

// The code is the depth itself, except for 0xFFFF, which stands for automatic. A depth outside the
// table, such as 64, has no text here, and the caller publishes only a text that is not empty.
constexpr CodeText QueueDepths[] = {
    {2, ATTR_VALUE_QUEUE_DEPTH_2},   {4, ATTR_VALUE_QUEUE_DEPTH_4},   {8, ATTR_VALUE_QUEUE_DEPTH_8},
    {16, ATTR_VALUE_QUEUE_DEPTH_16}, {32, ATTR_VALUE_QUEUE_DEPTH_32}, {0xFFFF, ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC},
};

// Codes outside 1 to 5, including 0, are not listed; the caller passes the default setting's text
// for them.
constexpr CodeText LatencySettings[] = {
    {1, ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_LOW_250},
    {2, ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_100},
    {3, ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_MIDDLE_50},
    {4, ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_30},
    {5, ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_AGGRESSIVE_10},
};

// Whether every port that reports a mode reports the same one, and how
// many ports run in the RAID (0), HBA (1) and mixed (2) modes, up to the
// first port that differs.
struct PortModeScan {
    // The three members carry over from one scan call to the next, so the external ports are
    // compared with the mode that the internal ports established.
    bool match = true;
    uint16_t counts[3] = {0, 0, 0};
    uint8_t reference = NoPortMode;

    // False once a port differs: no later port is read.
    bool scan(const Common::WireBytes& subsystem, std::size_t countOffset, std::size_t infoOffset)
    {
        // The reported count is capped at the entries the record has room for: a count of 12 reads
        // 8 entries and never runs into the bytes behind them.
        const unsigned ports = std::min<unsigned>(subsystem.u8(countOffset), PortInfoEntries);
        for (unsigned i = 0; i < ports; ++i) {
            const uint8_t mode = subsystem.u8(infoOffset + i * PortInfoSize + ConnectionModeOffset);
            // The first port that reports a mode sets the reference. A port with 0xFF leaves it
            // unset, so the next port gets the chance.
            if (reference == NoPortMode)
                reference = mode;
            // Ports without a mode never cause a mismatch. With the modes 0, 0xFF, 1 the first
            // port sets the reference to 0, the second is passed over and the third makes match
            // false.
            match = !(reference != NoPortMode && mode != NoPortMode && mode != reference);
            // Keeps the index inside counts. A mode from 3 to 0xFE still takes part in the
            // comparison above but is counted nowhere.
            if (mode < 3)
                ++counts[mode];
            // The check comes after the counting, so the port that differs is in counts already:
            // the modes 0 and 1 leave {1, 1, 0}, which controllerMode reports as mixed. Stopping
            // here also matters because each pass assigns match anew, and a later matching port
            // would set it back to true.
            if (!match)
                return false;
        }
        return true;
    }

    // A pure mode needs at least one port in it and none in the other two. Everything else is
    // mixed, including counts that are all zero because there are no ports or none reports a mode
    // from 0 to 2.
    std::string controllerMode() const
    {
        if (counts[0] > 0 && counts[1] == 0 && counts[2] == 0)
            return ATTR_VALUE_CONTROLLER_MODE_BRISNEL;
        if (counts[0] == 0 && counts[1] > 0 && counts[2] == 0)
            return ATTR_VALUE_CONTROLLER_MODE_HBA;
        return ATTR_VALUE_CONTROLLER_MODE_MIXED;
    }
};

void publishPortModes(Core::Device& controller, const Common::WireBytes& subsystem)
{
    PortModeScan ports;
    // The external ports are read only when the internal ones agree; a second scan after a
    // mismatch could overwrite match with true.
    if (ports.scan(subsystem, InternalPortCountOffset, InternalPortInfoOffset))
        ports.scan(subsystem, ExternalPortCountOffset, ExternalPortInfoOffset);
    publishFlag(controller, ATTR_NAME_ALL_PORTS_MATCH, ports.match);
    publish(controller, ATTR_NAME_CONTROLLER_MODE, ports.controllerMode());
}

// Copies the volume's bytes out of the parameters record and turns them into text. Both boot
// volumes go through here and differ only in their offset.
std::string bootVolume(const Common::WireBytes& parameters, std::size_t offset)
{
    uint8_t lun[Parameters::BootLUNLength];
    for (std::size_t i = 0; i < sizeof lun; ++i)
        lun[i] = parameters.u8(offset + i);
    return Conversion::arrayToString(lun, sizeof lun, "");
}

// Callers fold the rule for a controller without logical drives into the condition: "configured ==
// 0 ||" makes the default the first text, "configured != 0 &&" makes it the second.
const char* enabledOrDisabled(bool enabled, const char* whenEnabled, const char* whenDisabled)
{
    return enabled ? whenEnabled : whenDisabled;
}

} // namespace

static constexpr const auto& MoreControllerFlags = field("bMoreControllerFlags");

// Needs the support attributes that it tests, such as those for VOD, rapid rebuild and boot
// volumes, to be on the controller already, because it publishes none of those itself. Where one
// is absent the setting that depends on it is skipped. RAID-mode settings come in three blocks,
// with the settings for all modes between them.
void ReadArrayControllerInfo::publishParameterInfo(Core::Device& controller, const Identify& identify,
                                                   const Common::copy_ptr<_CONTROLLER_PARAMETERS>& parameterRecord,
                                                   const Common::copy_ptr<_SUBSYSTEM_PARAMETERS>& subsystemRecord,
                                                   const std::string&)
{
    using namespace Parameters;
    // Null when the device is not an ArrayController. It then counts as no transformer, and
    // neither the expand priority nor the current rebuild mode is published.
    auto* arrayController = dynamic_cast<Schema::ArrayController*>(&controller);
    const IdentifyFields fields(identify);
    const Common::WireBytes parameters(parameterRecord.bytes(), parameterRecord.size());
    const Common::WireBytes subsystem(subsystemRecord.bytes(), subsystemRecord.size());

    // The one-byte count uses 0xFF as an escape to the extended count: a byte of 12 gives 12,
    // while 0xFF with an extended count of 300 gives 300. Zero matters most below, since it
    // selects the default settings.
    const uint32_t configuredByte = fields.value(StructureLayouts::IdentifyControllerLayout::ConfiguredLogicalDrives);
    const auto configured = static_cast<uint16_t>(
        configuredByte == 0xFF ? fields.value(StructureLayouts::IdentifyControllerLayout::ExtendedLogicalUnitCount) : configuredByte);
    const bool transformer = arrayController != nullptr && isATransformer(*arrayController);
    const bool evenMoreValid = isEvenMoreControllerFlagsValid(identify);
    // Reads a bit as false while the identify reply's even-more flags are not valid, so a feature
    // behind one of them is then reported as unsupported instead of being taken from meaningless
    // bits.
    const auto evenMore = [&](unsigned bit) {
        return evenMoreValid && fields.bit(StructureLayouts::IdentifyControllerLayout::EvenMoreControllerFlags, bit);
    };
    const bool raidMode = isBrisnelMode(identify);
    const uint8_t configFlags = parameters.u8(bControllerConfigurationFlags);
    const uint8_t driveFlags = parameters.u8(bDriveConfigurationFlags);
    const uint32_t nvramFlags = parameters.le32(dwMoreNVRAMFlags);

    if (controller.hasAttributeAndIsTrue(ATTR_NAME_HBA_MIXED_MODE_SUPPORTED))
        publishPortModes(controller, subsystem);

    // Published in every mode, as the plain decimal number from the record.
    publish(controller, ATTR_NAME_POST_PROMPT_TIMEOUT, std::to_string(parameters.u8(bPOSTPromptTimeout)));

    if (raidMode) {
        // The priority helpers get the logical drive count along with the raw byte, and an empty
        // text from them publishes nothing.
        if (transformer)
            publishIfNotEmpty(controller, ATTR_NAME_EXPAND_PRIORITY,
                              Schema::ArrayController::expandPriority(configured, parameters.u8(bExpandPriority)));
        const bool rapid =
            controller.hasAttributeAndIs(ATTR_NAME_RAPID_REBUILD_SUPPORTED, ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE);
        publishIfNotEmpty(controller, ATTR_NAME_REBUILD_PRIORITY,
                          Schema::ArrayController::rebuildPriority(rapid, configured, parameters.u8(bRebuildPriority)));
        // Zero in the record means that sorting is on. A controller without logical drives reports
        // enabled whatever the byte holds.
        publish(controller, ATTR_NAME_ELEVATOR_SORT,
                enabledOrDisabled(configured == 0 || parameters.u8(bElevatorState) == 0,
                                  ATTR_VALUE_ELEVATOR_SORT_ENABLED, ATTR_VALUE_ELEVATOR_SORT_DISABLED));
        // Queue depth, degraded performance optimization and the inconsistency repair policy are
        // published only with VOD support. Without logical drives they report automatic, disabled
        // and disabled, and their stored values are ignored.
        if (controller.hasAttributeAndIs(ATTR_NAME_VOD_SUPPORTED, ATTR_VALUE_VOD_SUPPORTED_TRUE)) {
            publishIfNotEmpty(controller, ATTR_NAME_QUEUE_DEPTH,
                              configured == 0 ? std::string(ATTR_VALUE_QUEUE_DEPTH_AUTOMATIC)
                                              : textForCode(QueueDepths, parameters.le16(wQueueDepth)));
            publish(controller, ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION,
                    enabledOrDisabled(configured != 0 && (configFlags & DegradedPerformanceOptimization) != 0,
                                      ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED,
                                      ATTR_VALUE_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED));
            publish(controller, ATTR_NAME_INCONSISTENCY_REPAIR_POLICY,
                    enabledOrDisabled(configured != 0 && (configFlags & InconsistencyRepair) != 0,
                                      ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_ENABLED,
                                      ATTR_VALUE_INCONSISTENCY_REPAIR_POLICY_DISABLED));
        }
    }

    // Not tied to RAID mode. The attribute appears only when the supported bit is set and the
    // fixed bit is clear; without logical drives it reads disabled.
    if (fields.bit(MoreControllerFlags, DriveWriteCacheSupportedBit) &&
        !fields.bit(StructureLayouts::IdentifyControllerLayout::YetMoreControllerFlags, DriveWriteCacheFixedBit))
        publish(controller, ATTR_NAME_DRIVE_WRITE_CACHE,
                enabledOrDisabled(configured != 0 && (driveFlags & DriveWriteCache) != 0,
                                  ATTR_VALUE_DRIVE_WRITE_CACHE_ENABLED, ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED));

    // These are removed before the mode is tested, because the block below publishes them only in
    // RAID mode and two of them only with firmware support. Clearing them inside that block would
    // leave old values on a controller that has left RAID mode.
    for (const char* name : {ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
                             ATTR_NAME_RAID1_WRITE_BUFFERING, ATTR_NAME_FIRMWARE_REQUEST_COALESCING})
        controller.Clear(name);

    if (raidMode) {
        // The support flag is published either way, while the setting itself appears only when the
        // firmware supports it.
        publishFlag(controller, ATTR_NAME_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL, evenMore(4));
        if (evenMore(4))
            publishFlag(controller, ATTR_NAME_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
                        (configFlags & InconsistencyEventNotification) != 0);
        publishFlag(controller, ATTR_NAME_FIRMWARE_REQUEST_COALESCING, (configFlags & RequestCoalescingOff) == 0);
        publishFlag(controller, ATTR_NAME_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING, evenMore(5));
        publishFlag(controller, ATTR_NAME_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING, evenMore(6));
        // The setting depends on bit 5 alone, so firmware that buffers RAID 1 writes without
        // letting them be configured still reports its state.
        if (evenMore(5))
            publishFlag(controller, ATTR_NAME_RAID1_WRITE_BUFFERING, (configFlags & Raid1WriteBuffering) != 0);
        publishFlag(controller, ATTR_NAME_HAS_SPLITCACHE, evenMore(13));
    }

    publishFlag(controller, ATTR_NAME_DRIVE_AND_CARRIER_AUTHENTICATION_SUPPORT, evenMore(14));

    if (controller.hasAttributeAndIs(ATTR_NAME_BOOT_VOLUME_SUPPORTED, ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE)) {
        publish(controller, ATTR_NAME_BOOT_VOLUME_PRIMARY, bootVolume(parameters, sPrimaryBootLUN));
        publish(controller, ATTR_NAME_BOOT_VOLUME_SECONDARY, bootVolume(parameters, sSecondaryBootLUN));
    }

    // From here on everything is for RAID mode only. A setting that should also appear in other
    // modes has to be published above this line.
    if (!raidMode)
        return;
    publishFlag(controller, ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED, evenMore(15));
    // Unlike the drive write cache, this flag is reported as stored even when no logical drive is
    // configured.
    publish(controller, ATTR_NAME_FAIL_DRIVES_WITH_SMART_ERRORS,
            enabledOrDisabled((driveFlags & FailDrivesWithSmartErrors) != 0,
                              ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_ENABLED,
                              ATTR_VALUE_FAIL_DRIVES_WITH_SMART_ERRORS_DISABLED));
    if (evenMore(15))
        publish(controller, ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                enabledOrDisabled((driveFlags & PredictiveSpareRebuild) != 0,
                                  ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED,
                                  ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_DISABLED));
    if (controller.hasAttributeAndIs(ATTR_NAME_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED,
                                     ATTR_VALUE_ENABLE_DISABLE_RIGHT_PHYS_SUPPORTED_TRUE))
        publishFlag(controller, ATTR_NAME_RIGHT_PHYS_ENABLED, (nvramFlags & RightPhysEnabled) != 0);
    // The stored bit forbids the search, so the attribute is its opposite: flags of 0x200 publish
    // false, flags of 0 publish true.
    if (controller.hasAttributeAndIsTrue(ATTR_NAME_LOOK_FOR_SPARES_DURING_LOAD_SWITCH_SUPPORTED))
        publishFlag(controller, ATTR_NAME_LOOK_FOR_MISSING_SPARES_AT_BOOT, (nvramFlags & NoSearchForMissingSpares) == 0);
    // A stored 3 gives the middle 50 setting; 0 or 9 is not in the table and gives the default
    // text.
    if (controller.hasAttributeAndIs(ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED,
                                     ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SUPPORTED_TRUE))
        publish(controller, ATTR_NAME_FLEXIBLE_LATENCY_SCHEDULER_SETTING,
                textForCode(LatencySettings, parameters.le16(wElevatorLatencySetting),
                            ATTR_VALUE_FLEXIBLE_LATENCY_SCHEDULER_SETTING_DEFAULT));
    // The record states its own length, and a shorter record does not reach the flags member; the
    // mode is then automatic. Comparing with the member's start is enough, because the tested bit
    // 0x04 lies in the first byte of the little-endian word.
    if (transformer)
        publish(controller, ATTR_NAME_CURRENT_REBUILD_MODE,
                enabledOrDisabled(parameters.le32(dwTotalStructureLength) > dwMoreConfigFlags &&
                                      (parameters.le32(dwMoreConfigFlags) & ManualRebuildMode) != 0,
                                  ATTR_VALUE_CURRENT_REBUILD_MODE_MANUAL, ATTR_VALUE_CURRENT_REBUILD_MODE_AUTOMATIC));
}

} // namespace Operations
