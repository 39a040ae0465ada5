/*
 * Drives one read of an array controller: it identifies the controller, settles family and status,
 * then publishes what further senses answer. One identify reply is passed by reference through the
 * steps, and the run's `senses` let them share answers already taken. A failure travels in a
 * single `result`: once a guarded sense leaves one there, the following senses are skipped, and
 * the visit finally turns it into a communication-error state. Attributes on the device are shared
 * state as well, so moving a step can change what a later one finds.
 */
#include "operations/info/controller/ReadArrayControllerInfo.h"

#include "core/operations/OperationContext.h"
#include "operations/discovery/senses/EnumerationSenses.h"
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/ControllerNameSets.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/discovery/senses/KeptControllerSense.h"
#include "operations/info/policy/WriteAllowedControllerDiscovery.h"
#include "operations/info/policy/WriteBusRescanType.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/logical/LogicalDriveConfigLayout.h"
#include "transport/records/bmic/logical/SenseExpansionAbilityLayout.h"
#include "transport/records/bmic/subsystem/SubsystemParametersLayout.h"

namespace Operations {

namespace Vocabulary = Interface::StorageMod::ArrayController;
using namespace Vocabulary;
using namespace ControllerAttributes;
using StructureLayouts::IdentifyControllerLayout::field;

namespace {

// A configuration of a newer major version than this system reads.
constexpr uint8_t NewestConfigurationMajorVersion = 16;
// The logical-drive configuration, the expansion ability and the
// subsystem information.
namespace Expansion = StructureLayouts::SenseExpansionAbilityLayout;
// Byte positions are looked up by member name at compile time; the little-endian reads below take
// them as plain offsets into the answers.
constexpr std::size_t AssignedDrivesOffset = StructureLayouts::LogicalDriveConfigLayout::at("wAssignedDrives");
constexpr std::size_t ConfigMajorVersionOffset = StructureLayouts::LogicalDriveConfigLayout::at("bConfigModMajorVer");
constexpr std::size_t SupportFlagsOffset = Expansion::at("dwSupportFlags");
constexpr std::size_t ExpansionMemoryOffset = Expansion::at("dwExpansionMemorySize");
constexpr std::size_t CurrentPowerOffset = StructureLayouts::SubsystemParametersLayout::at("dwCurrentControllerPowermW");

// The model name matters for one family only: a controller of any other known family gets the last
// value without its name being looked up.
std::string adapterTypeOf(const std::string& family, const std::string& name)
{
    if (family == ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN)
        return ATTR_VALUE_ADAPTER_TYPE_GENERIC_ARRAY_CONTROLLER;
    if (family == ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN &&
        isInControllerNameSet(ControllerNameSet::HostBusAdapterModels, name))
        return ATTR_VALUE_ADAPTER_TYPE_OSTQUIN;
    return ATTR_VALUE_ADAPTER_TYPE_BRISNEL;
}

} // namespace

std::string ReadArrayControllerInfo::nameImpl() const { return OPERATION_READ_ARRAY_CONTROLLER_INFO; }

Core::OperationReturn ReadArrayControllerInfo::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    // Both passes of a run and the run's discoveries identify the
    // controller and sense its logical drives and caches: the first ask of
    // the run goes to the controller, the later ones take its answer.
    const EnumerationSenses senses(*this, &controller);
    SenseControllerCommand<IdentifyControllerTrait> identifyCommand;
    Core::OperationReturn identifyResult;
    const bool identified = senses.execute<IdentifyControllerTrait>(identifyCommand, controller, 0, identifyResult);
    // Refers into the command object, so `identifyCommand` has to live as long as any step uses
    // the reply.
    const Identify& identify = identifyCommand.payload;

    const Common::shared_ptr<Core::OperationContext> context = getOperationContext();
    // A missing context counts as top-down. The bottom-up pass leaves here, before the status is
    // reset, so the status and state set by the top-down pass stay as they are.
    if (context && context->isBottomUpReenumerateContext()) {
        if (isBrisnelMode(identify))
            publishDriveTypeCounts(controller);
        return result;
    }

    // Both switches must allow the rescan, and standing after the bottom-up return keeps it to the
    // top-down pass.
    if (WriteBusRescanType::isBusScanAllowed() && WriteBusRescanType::isDiscoveryBusScanAllowed())
        controller.rescanScsiBus();

    // Starts from a good status and no state, so that a failure from an earlier read does not
    // linger. This must stay ahead of every SetControllerStatusNotOk call below, or it would wipe
    // out what they report.
    publish(controller, ATTR_NAME_STATUS, ATTR_VALUE_STATUS_OK);
    controller.Clear(ATTR_NAME_CONTROLLER_STATE);

    const std::string name = controller.getValueFor(ATTR_NAME_CONTROLLER_NAME);
    const std::string family = WriteAllowedControllerDiscovery::controllerNameToFamilyString(name);
    publish(controller, ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family);
    publish(controller, ATTR_NAME_ADAPTER_TYPE, adapterTypeOf(family, name));

    // The version is compared as exact text with the attribute the device holds at this point, so
    // "2.04" matches and "2.040" does not.
    if (isInControllerNameSet(ControllerNameSet::NeedsUpgradeFrom204, name) &&
        controller.getValueFor(ATTR_NAME_FIRMWARE_VERSION) == "2.04")
        controller.SetControllerStatusNotOk(ATTR_VALUE_CONTROLLER_STATE_PURSUVEX_204_FIRMWARE_NEEDS_UPGRADE);
    else if (name == ATTR_VALUE_CONTROLLER_NAME_GENERIC)
        controller.SetControllerStatusNotOk(ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_RECOGNIZED);

    // A controller that did not answer its identify has nothing to decode:
    // its failure is the run's, and no attribute comes from the zeros.
    if (!identified)
        result = identifyResult;
    else if (family != ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_UNKNOWN)
        readKnownController(controller, identify, name, family, senses, result);

    // Published for an unidentified or unknown controller too, since the name is made from the
    // device and not from the identify reply.
    publishIfNotEmpty(controller, ATTR_NAME_MARKETING_NAME,
                      ArrayControllerMarketingNameFor(controller.getDevicePtr().get()));
    // Comes last so that it covers the identify as well as the guarded senses. The expansion and
    // logical-drive configuration senses do not write to `result`, so their failure alone does not
    // lead here.
    if (!result)
        controller.SetControllerStatusNotOk(ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_COMMUNICATION_ERROR);
    return result;
}

static constexpr const auto& TaskFlags = field("wTaskFlags");

void ReadArrayControllerInfo::readKnownController(Schema::ArrayController& controller, const Identify& identify,
                                                  const std::string& name, const std::string& family,
                                                  const EnumerationSenses& senses, Core::OperationReturn& result)
{
    const IdentifyFields fields(identify);
    const auto& yetMoreFlags = StructureLayouts::IdentifyControllerLayout::YetMoreControllerFlags;

    // The sense is sent only when the identify reply has this bit set. If it fails, support and
    // memory size are left untouched and the read carries on.
    if (fields.bit(yetMoreFlags, 22)) {
        SenseControllerCommand<SenseExpansionAbilityTrait> expansion;
        if (expansion(controller)) {
            const Common::WireBytes answer(expansion.payload.bytes(), expansion.payload.size());
            // Bit 5 of the flags: 0x60 shifted by 5 is 3, whose lowest bit is 1, so true; 0x1F
            // gives 0, so false.
            controller.setPowerlessTransformSupport(((answer.le32(SupportFlagsOffset) >> 5) & 1u) != 0);
            controller.setTransformationMemorySize(answer.le32(ExpansionMemoryOffset));
        }
    }

    // The test is inverted: a clear bit 0 means locked out. Clearing the attribute first removes a
    // value from an earlier read, so after this step its presence means lockout and its absence
    // means none.
    if (isInControllerNameSet(ControllerNameSet::EncryptionConfigLockout, name)) {
        controller.Clear(ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT);
        if (!fields.bit(StructureLayouts::IdentifyControllerLayout::EncryptionStatus, 0))
            publish(controller, ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT, ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE);
    }

    // The validity test has to come first: a reply that does not reach this member says nothing
    // about bit 8.
    if (isEvenMoreControllerFlagsValid(identify) && fields.bit(StructureLayouts::IdentifyControllerLayout::EvenMoreControllerFlags, 8))
        controller.SetControllerStatusNotOk(ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_ZMR_MODE);

    publishFlag(controller, ATTR_NAME_PMS_RUNNING, fields.bit(TaskFlags, 10));
    publishControllerAndHBAModeInfo(controller, identify, senses);
    if (isBrisnelMode(identify))
        publishDisabledConfigInfo(controller, identify);
    // Two bits of the same feature byte: 0x03 is supported and enabled, 0x01 is supported but not
    // enabled.
    publishFlag(controller, ATTR_NAME_DRIVE_ERASE_ENABLED, (fields.feature(0) & 0x02) != 0);
    publishFlag(controller, ATTR_NAME_DRIVE_ERASE_SUPPORTED, (fields.feature(0) & 0x01) != 0);

    // Looks at the mode as it stands on the device after the steps above. An unknown mode or a
    // refused configuration scan skips the identify details and the guarded senses, while the
    // power mode below is still published.
    if (controller.hasAttributeAndIs(ATTR_NAME_CONTROLLER_MODE, ATTR_VALUE_CONTROLLER_MODE_UNKNOWN)) {
        controller.SetControllerStatusNotOk(ATTR_VALUE_CONTROLLER_STATE_UNSUPPORTED_CONTROLLER_MODE);
    } else if (scanLogicalDriveConfigurations(controller, identify, senses)) {
        publishIdentifyInfo(controller, identify);
        readGuardedSenses(controller, identify, family, senses, result);
    }
    publishPowerMode(controller, identify);
}

bool ReadArrayControllerInfo::scanLogicalDriveConfigurations(Schema::ArrayController& controller,
                                                             const Identify& identify,
                                                             const EnumerationSenses& senses)
{
    const IdentifyFields fields(identify);
    // 0xFF in the short count means that the number is in the extended member: 12 is taken as 12,
    // but 0xFF with an extended count of 300 gives 300.
    const uint32_t configured = fields.value(StructureLayouts::IdentifyControllerLayout::ConfiguredLogicalDrives);
    const uint16_t wanted = static_cast<uint16_t>(
        configured == 0xFF ? fields.value(StructureLayouts::IdentifyControllerLayout::ExtendedLogicalUnitCount) : configured);
    uint16_t found = 0;
    // Drive numbers may have gaps, so `index` can run ahead of `found`. With two drives at 0 and 5
    // the loop asks for 0 to 5 and stops; with none configured it asks nothing.
    for (uint16_t index = 0; index < controller.maxLogicalUnits() && found < wanted; ++index) {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration(index);
        // A drive whose sense fails is passed over and not counted, so the scan looks further
        // instead of ending early.
        if (!senseOncePerRun<SenseLogicalDriveConfigurationTrait>(senses, configuration, controller, index))
            continue;
        const Common::WireBytes answer(configuration.payload.bytes(), configuration.payload.size());
        // No assigned drives means that nothing is configured under this number, so it must not
        // use up one of the wanted places.
        if (answer.le16(AssignedDrivesOffset) == 0)
            continue;
        ++found;
        // Version 16 is still accepted and 17 is refused. The first refusal ends the scan, and the
        // caller then skips the decoding steps.
        if (answer.u8(ConfigMajorVersionOffset) > NewestConfigurationMajorVersion) {
            controller.SetControllerStatusNotOk(ATTR_VALUE_CONTROLLER_STATE_NEED_UPDATED_STORAGEMOD_VERSION);
            return false;
        }
    }
    // Also reached when fewer drives answered than were wanted; a shortfall is not treated as a
    // failure.
    return true;
}

void ReadArrayControllerInfo::readGuardedSenses(Schema::ArrayController& controller, const Identify& identify,
                                                const std::string& family, const EnumerationSenses& senses,
                                                Core::OperationReturn& result)
{
    // Declared outside the block because the controller-parameter step further down needs this
    // record too.
    Common::copy_ptr<_SUBSYSTEM_PARAMETERS> subsystem;
    if (result) {
        SenseControllerCommand<SenseSubsystemInformationTrait> sense;
        if (senses.execute<SenseSubsystemInformationTrait>(sense, controller, 0, result)) {
            subsystem = sense.payload;
            publishSubsystemSystemInfo(controller, subsystem);
            // The identify reply, not the subsystem answer, tells whether the firmware supplies
            // the power value.
            if (isExtraControllerFlagsValid(identify)) {
                const Common::WireBytes answer(subsystem.bytes(), subsystem.size());
                publish(controller, ATTR_NAME_CONTROLLER_CURRENT_POWER_MW,
                        std::to_string(answer.le32(CurrentPowerOffset)));
            }
        }
    }
    // Cache, surface and MNP senses depend on this mode; the subsystem and parameter senses are
    // read in every mode that gets this far.
    const bool raidMode = isBrisnelMode(identify);
    if (raidMode && result) {
        SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
        if (senses.execute<SenseControllerCacheConfigStatusTrait>(sense, controller, 0, result))
            publishAcceleratorInfo(controller, sense.payload, identify);
    }
    if (result) {
        SenseControllerCommand<SenseControllerParametersTrait> sense;
        if (senses.execute<SenseControllerParametersTrait>(sense, controller, 0, result))
            publishParameterInfo(controller, identify, sense.payload, subsystem, "");
    }
    if (!raidMode)
        return;
    if (result) {
        SenseControllerCommand<SenseSurfaceStatusTrait> sense;
        if (senses.execute<SenseSurfaceStatusTrait>(sense, controller, 0, result))
            publishSurfaceStatusInfo(controller, identify, sense.payload);
    }
    // One family is left out of this sense. Unlike the others here it does not go through
    // `senses`, so it takes no answer kept from earlier in the run.
    if (result && family != ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX) {
        SenseControllerCommand<SenseMNPStatusTrait> sense;
        if (DeviceCommandReturn::executeCommand(sense, controller, result))
            publishMNPStatusInfo(controller, identify, sense.payload);
    }
}

} // namespace Operations
