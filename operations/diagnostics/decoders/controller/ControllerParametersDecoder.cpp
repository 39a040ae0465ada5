// A controller's parameters ("CONTROLLER_PARAMETERS"): its configuration
// flags, elevator sort, forced transfer mode and width, rebuild and expand
// priorities, automatic drive slamming, device path selection and drive
// configuration flags. Some texts depend on the number of configured
// logical drives, which the controller's identify reply gives.
#include "operations/diagnostics/module/ControllerDiagnosticVocabulary.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"
#include "schema/controllers/ArrayController.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/controller/ControllerParametersLayout.h"
#include "transport/records/bmic/controller/IdentifyControllerLayout.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Operations {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
namespace Ac = Interface::DiagnosticMod::ArrayController;
using namespace SenseEnrichment;
using Common::WireBytes;

constexpr const char* Info = Dc::ATTR_VALUE_STATUS_INFORMATIONAL;
constexpr const char* Warning = Dc::ATTR_VALUE_STATUS_WARNING;

// The members the decoding adds to, in the decoded parameters.
constexpr auto& ParametersStructure = RegisteredStructures::registered("CONTROLLER_PARAMETERS");
// These references find the nodes that receive the texts, while the offsets of the same names
// further down read the raw bytes. A member added to the decoding needs both.
constexpr auto& ControllerConfigurationFlagsMember = ParametersStructure.member("bControllerConfigurationFlags");
constexpr auto& ElevatorStateMember = ParametersStructure.member("bElevatorState");
constexpr auto& ForcedTransferModeMember = ParametersStructure.member("bForcedTransferMode");
constexpr auto& ForcedTransferWidthMember = ParametersStructure.member("bForcedTransferWidth");
constexpr auto& RebuildPriorityMember = ParametersStructure.member("bRebuildPriority");
constexpr auto& ExpandPriorityMember = ParametersStructure.member("bExpandPriority");
constexpr auto& AutomaticDriveSlammingMember = ParametersStructure.member("bAutomaticDriveSlamming");
constexpr auto& DevicePathSelectionMethodMember = ParametersStructure.member("bDevicePathSelectionMethod");
constexpr auto& DriveConfigurationFlagsMember = ParametersStructure.member("bDriveConfigurationFlags");

// The identify reply: the configured logical drives, and the extended
// count when the byte reads 0xFF.
constexpr std::size_t ConfiguredLogicalDrives = StructureLayouts::IdentifyControllerLayout::at("bConfiguredLogicalDrives");
// A two-byte field, read as a little-endian word by configuredLogicalDrives.
constexpr std::size_t ExtendedLogicalUnitCount = StructureLayouts::IdentifyControllerLayout::at("wExtendedLogicalUnitCount");

// The parameters the decoding reads.
namespace Parameters = StructureLayouts::ControllerParametersLayout;
// Resolved during compilation, so reading a parameter costs no search by name at run time.
constexpr std::size_t ControllerConfigurationFlags = Parameters::field("bControllerConfigurationFlags").offset;
constexpr std::size_t ElevatorState = Parameters::field("bElevatorState").offset;
constexpr std::size_t ForcedTransferMode = Parameters::field("bForcedTransferMode").offset;
constexpr std::size_t ForcedTransferWidth = Parameters::field("bForcedTransferWidth").offset;
constexpr std::size_t RebuildPriority = Parameters::field("bRebuildPriority").offset;
constexpr std::size_t ExpandPriority = Parameters::field("bExpandPriority").offset;
constexpr std::size_t AutomaticDriveSlamming = Parameters::field("bAutomaticDriveSlamming").offset;
constexpr std::size_t DevicePathSelectionMethod = Parameters::field("bDevicePathSelectionMethod").offset;
constexpr std::size_t DriveConfigurationFlags = Parameters::field("bDriveConfigurationFlags").offset;

// Only bits 2 and 3 are tested.
constexpr FlagBitRow ControllerConfigurationRows[] = {
    setOrClear(2, "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_ENABLED",
               "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_INCONSISTENCY_REPAIR_POLICY_DISABLED"),
    setOrClear(3, "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_ENABLED",
               "ATTR_VALUE_CONTROLLER_CONFIGURATION_FLAG_DEGRADED_PERFORMANCE_OPTIMIZATION_DISABLED"),
};
// Both states of the bit have a text, so a clear bit is reported as disabled and not passed over.
constexpr FlagBitRow DriveSlammingRows[] = {
    setOrClear(0, "ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_ENABLED", "ATTR_VALUE_AUTOMATIC_DRIVE_SLAMMING_DISABLED",
               Warning),
};
// A set bit 2 or 3 switches skipping never-accessed regions off.
constexpr FlagBitRow DriveConfigurationRows[] = {
    setOrClear(0, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_ENABLED",
               "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DRIVE_WRITE_CACHE_DISABLED", Warning),
    setOnly(1, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_ORVIX_POST_PROMPT_DISABLED"),
    setOrClear(2, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_DISABLED",
               "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_EXPANSION_ENABLED"),
    setOrClear(3, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_DISABLED",
               "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIP_NEVER_ACCESSED_REGIONS_DURING_REBUILD_ENABLED"),
    setOnly(4, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_SKIPPING_READ_BUT_NEVER_WRITTEN_REGIONS"),
    setOnly(5, "ATTR_VALUE_DRIVE_CONFIGURATION_FLAG_DISABLE_FIRMWARE_ENABLEMENT_OF_DRIVE_WRITE_CACHE"),
};

// The configured logical-drive count of the controller's identify reply;
// 0 when the controller left the buffer as it was filled.
unsigned short configuredLogicalDrives(BMICDevice& device)
{
    // A separate command from the one that fetches the parameters, since the count is part of the
    // identify reply.
    SenseControllerCommand<IdentifyControllerTrait> identify;
    identify(device); // the count is read whatever the outcome
    const Common::WireBytes reply = SenseDecoding::answerOf(identify);
    // One byte can't hold a count above 255, and 0xFF is reserved as the sign to look in the wider
    // field.
    const uint8_t count = reply.u8(ConfiguredLogicalDrives);
    // A byte of 5 gives 5 and the word is ignored; a byte of 0xFF with a word of 300 gives 300.
    // The word is taken as it is, even when it is below 255.
    return count == 0xFF ? reply.le16(ExtendedLogicalUnitCount) : count;
}

// Joins the three steps that the single-valued parameters share: find the member's node, set the
// text, and mark it if asked. A null status means that no mark is set here, not that an existing
// one is cleared.
void setMeta(const CompositePtr& structure, const StructureLayout::Member& member, const char* attribute,
             const std::string& text, const char* status = nullptr)
{
    const CompositePtr node = ReadDeviceDiagnosticInfo::findComposite(structure, member);
    setMetaValue(node, attribute, Core::AttributeValue(text));
    if (status != nullptr)
        setStatusMark(node, status);
}

} // namespace

// Sends two commands through the device, identify and then the parameters, and adds texts to the
// structure decoded from the second. The controller object serves just to look up the rapid
// rebuild attribute.
void ReadDeviceDiagnosticInfo::GetSenseControllerParameters(Core::Device& controller, BMICDevice& device,
                                                            CompositePtr parent)
{
    // Needed for the elevator, rebuild and expand texts below. It is fetched before the
    // parameters, so the identify command is sent even when their decoding then yields nothing.
    const unsigned short configured = configuredLogicalDrives(device);
    SenseControllerCommand<SenseControllerParametersTrait> command;
    // Without a structure there are no nodes to add to, so the method ends before it looks at the
    // reply.
    const CompositePtr structure = SenseDecoding::decodeCommand(command, device, ParametersStructure, parent);
    if (!structure)
        return;
    const Common::WireBytes reply = SenseDecoding::answerOf(command);

    // The flag bytes go through the row tables, which can give several entries for one byte; the
    // other parameters get a single text through setMeta.
    addFlagBitEntries(findComposite(structure, ControllerConfigurationFlagsMember),
                      Ac::ATTR_NAME_CONTROLLER_CONFIGURATION_FLAG, reply.u8(ControllerConfigurationFlags), 0,
                      ControllerConfigurationRows);
    // A nonzero state counts as disabled just when logical drives are configured. A state of 1
    // with 2 drives reads as disabled, but with 0 drives as enabled. A count of 0 from an identify
    // buffer left as it was filled therefore also gives enabled.
    const bool sortDisabled = configured != 0 && reply.u8(ElevatorState) != 0;
    setMeta(structure, ElevatorStateMember, Ac::ATTR_NAME_ELEVATOR_SORT,
            sortDisabled ? Ac::ATTR_VALUE_ELEVATOR_SORT_DISABLED : Ac::ATTR_VALUE_ELEVATOR_SORT_ENABLED);
    // Modes 0 and 2 are shown without a mark; any other value is pointed out as informational.
    const uint8_t mode = reply.u8(ForcedTransferMode);
    setMeta(structure, ForcedTransferModeMember, Ac::ATTR_NAME_FORCED_TRANSFER_MODE,
            Schema::ArrayController::forcedTransferMode(mode), mode != 0 && mode != 2 ? Info : nullptr);
    // Here 0 is the one value without a mark; unlike for the mode, 2 is marked.
    const uint8_t width = reply.u8(ForcedTransferWidth);
    setMeta(structure, ForcedTransferWidthMember, Ac::ATTR_NAME_FORCED_TRANSFER_WIDTH,
            Schema::ArrayController::forcedTransferWidth(width), width != 0 ? Info : nullptr);

    // Comes from the attributes of the controller object and not from either reply, so that
    // attribute has to be set before this method runs for the rapid rebuild case to apply.
    const bool rapidRebuild = controller.hasAttributeAndIs(Ac::ATTR_NAME_RAPID_REBUILD_SUPPORTED,
                                                           Ac::ATTR_VALUE_RAPID_REBUILD_SUPPORTED_TRUE);
    // The byte alone doesn't settle the text: rapid rebuild support and the drive count are passed
    // along with it.
    setMeta(structure, RebuildPriorityMember, Ac::ATTR_NAME_REBUILD_PRIORITY,
            Schema::ArrayController::rebuildPriority(rapidRebuild, configured, reply.u8(RebuildPriority)));
    // Depends on the drive count too, but not on rapid rebuild support.
    setMeta(structure, ExpandPriorityMember, Ac::ATTR_NAME_EXPAND_PRIORITY,
            Schema::ArrayController::expandPriority(configured, reply.u8(ExpandPriority)));
    addFlagBitEntries(findComposite(structure, AutomaticDriveSlammingMember), Ac::ATTR_NAME_AUTOMATIC_DRIVE_SLAMMING,
                      reply.u8(AutomaticDriveSlamming), 0, DriveSlammingRows);
    setMeta(structure, DevicePathSelectionMethodMember, Ac::ATTR_NAME_DEVICE_PATH_SELECTION_METHOD,
            Schema::ArrayController::devicePathSelectionMethod(reply.u8(DevicePathSelectionMethod)));
    // Bits 2 and 3 read inverted. A byte of 0x04 reports skipping as disabled during expansion and
    // enabled during rebuild; its clear bit 0 reports the drive write cache as disabled, and its
    // clear bit 1 adds no entry.
    addFlagBitEntries(findComposite(structure, DriveConfigurationFlagsMember), Ac::ATTR_NAME_DRIVE_CONFIGURATION_FLAG,
                      reply.u8(DriveConfigurationFlags), 0, DriveConfigurationRows);
}

} // namespace Operations
