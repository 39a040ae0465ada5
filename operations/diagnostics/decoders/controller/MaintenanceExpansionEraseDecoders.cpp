// Three controller sections whose per-drive arrays the reply may also carry
// at offsets of its own: the maintenance flags of each physical drive
// ("MAINTENANCE_OPERATION"), the supported transformations and each
// logical drive's transformation status ("SENSE_EXPANSION_ABILITY"), and
// the erase state of each physical and logical drive ("ERASE_STATE").
// An array placed by an offset from the reply is read only where it lies
// wholly inside the reply.
#include "common/text/Conversion.h"
#include "operations/diagnostics/module/ControllerDiagnosticVocabulary.h"
#include "operations/diagnostics/module/DiagnosticAssociations.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/decoders/controller/LogicalDriveNumbers.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"
#include "schema/logical/LogicalDrive.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/physical/EraseStateLayout.h"
#include "transport/records/bmic/physical/MaintenanceOperationLayout.h"
#include "transport/records/bmic/logical/SenseExpansionAbilityLayout.h"
#include "transport/records/bmic/SmallUnitCounts.h"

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

// Controllers with more units than these carry the larger arrays.
using StructureLayouts::SmallPhysicalUnits;
using StructureLayouts::SmallLogicalUnits;

// --- maintenance

namespace Maintenance = StructureLayouts::MaintenanceOperationLayout;
constexpr std::size_t MaintenanceFlags = Maintenance::at("pbMaintenanceFlags");
constexpr std::size_t MaintenanceFlagCount = Maintenance::field("pbMaintenanceFlags").size;
constexpr std::size_t OffsetToExtendedMaintenanceFlags = Maintenance::at("wOffsetToExtendedMaintenanceFlags");
constexpr FlagBitRow MaintenanceFlagRows[] = {
    setOnly(0, "ATTR_VALUE_MAINTENANCE_FLAGS_BLINKING"),
    setOnly(1, "ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_A_RUNNING"),
    setOnly(2, "ATTR_VALUE_MAINTENANCE_FLAGS_POWER_SUPPLY_LOAD_TEST_B_RUNNING"),
};

constexpr auto& MaintenanceStructure = RegisteredStructures::registered("MAINTENANCE_OPERATION");
constexpr auto& MaintenanceFlagsMember = MaintenanceStructure.member("pbMaintenanceFlags");

// One index entry per drive whose flag byte is not 0, holding the bit
// entries of its flags, published into `member`.
void addMaintenanceEntries(const CompositePtr& member, const Common::WireBytes& reply, std::size_t offset,
                           std::size_t drives)
{
    for (std::size_t n = 0; n < drives; ++n) {
        const uint8_t flags = reply.u8(offset + n);
        if (flags == 0)
            continue;
        AttributeMap entry = indexEntryMap(static_cast<unsigned short>(n));
        putAssociation(entry, deviceNumberAssociationBig(static_cast<unsigned short>(n)));
        const CompositePtr index = publishIndexEntry(member, entry);
        addFlagBitEntries(index, Ac::ATTR_NAME_MAINTENANCE_FLAGS, flags, 0, MaintenanceFlagRows);
    }
}

// --- expansion ability

namespace Expansion = StructureLayouts::SenseExpansionAbilityLayout;
constexpr std::size_t SupportFlags = Expansion::at("dwSupportFlags");
constexpr std::size_t TransformationCapabilityStatus = Expansion::at("pbTransformationCapabilityStatus");
constexpr std::size_t TransformationCapabilityCount = Expansion::field("pbTransformationCapabilityStatus").size;
constexpr std::size_t OffsetToExtendedTransformationStatus =
    Expansion::at("wOffsetToExtendedTransformationCapabilityStatus");
constexpr std::size_t MaximumLogicalDevicesSupported = Expansion::at("wMaximumLogicalDevicesSupported");
constexpr std::size_t TotalStructureLength = Expansion::at("dwTotalStructureLength");
constexpr FlagBitRow SupportFlagRows[] = {
    setOrClear(0, "ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_SUPPORTED",
               "ATTR_VALUE_SUPPORT_FLAG_VOLUME_EXPANSION_NOT_SUPPORTED", nullptr, Info),
    setOrClear(1, "ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_SUPPORTED",
               "ATTR_VALUE_SUPPORT_FLAG_STRIPE_SIZE_MIGRATION_NOT_SUPPORTED", nullptr, Info),
    setOrClear(2, "ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_SUPPORTED",
               "ATTR_VALUE_SUPPORT_FLAG_RAID_LEVEL_MIGRATION_NOT_SUPPORTED", nullptr, Info),
    setOrClear(3, "ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_SUPPORTED",
               "ATTR_VALUE_SUPPORT_FLAG_LOGICAL_DRIVE_EXTENSION_NOT_SUPPORTED", nullptr, Info),
    setOrClear(4, "ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_APPLICABLE",
               "ATTR_VALUE_SUPPORT_FLAG_EXPANSION_MEMORY_SIZE_FIELD_NOT_APPLICABLE"),
};

constexpr auto& ExpansionStructure = RegisteredStructures::registered("SENSE_EXPANSION_ABILITY");
constexpr auto& SupportFlagsMember = ExpansionStructure.member("dwSupportFlags");
constexpr auto& TransformationStatusMember =
    ExpansionStructure.member("pbTransformationCapabilityStatus");

// One index entry per listed logical drive below `drives`, with the text
// of its status code (informational above 1), published into `member`.
void addTransformationEntries(const CompositePtr& member, const Common::WireBytes& reply, std::size_t offset,
                              std::size_t drives, const Common::CompoundList& numbers)
{
    for (std::size_t n = 0; n < drives; ++n) {
        if (!LogicalDriveNumbers::holds(numbers, static_cast<unsigned>(n)))
            continue;
        const uint8_t code = reply.u8(offset + n);
        AttributeMap entry = indexEntryMap(static_cast<unsigned short>(n));
        putMetaValue(entry, Ac::ATTR_NAME_TRANSFORMATION_CAPABILITY_STATUS,
                     Core::AttributeValue(Schema::LogicalDrive::transformationCapabilityStatus(code)));
        if (code > 1)
            putStatusMark(entry, Info);
        putAssociation(entry, logicalDriveAssociation(static_cast<unsigned short>(n)));
        publishIndexEntry(member, entry);
    }
}

// --- erase progress

constexpr auto& EraseStructure = RegisteredStructures::registered("ERASE_STATE");

constexpr std::size_t OffsetToPhysicalEraseState = StructureLayouts::EraseStateLayout::at("wOffsetToPhysicalDriveEraseState");
constexpr std::size_t OffsetToLogicalEraseState = StructureLayouts::EraseStateLayout::at("wOffsetToLogicalDriveEraseState");
constexpr std::size_t MaximumPhysicalDevices = StructureLayouts::EraseStateLayout::at("wMaximumPhysicalDevicesSupported");
constexpr std::size_t MaximumLogicalDevices = StructureLayouts::EraseStateLayout::at("wMaximumLogicalDevicesSupported");

// One erase-state array: its member, where the reply places it, its
// element count, the walk's bound and the association of a drive.
struct EraseArray {
    const char* member;
    std::size_t offsetField;
    std::size_t elements;
    std::size_t boundField;
    AssociationMap (*association)(unsigned short const&);
};

void addEraseStates(const CompositePtr& structure, const Common::WireBytes& reply, const EraseArray& array)
{
    const uint32_t offset = reply.le32(array.offsetField);
    // An empty array reads nothing, wherever the reply places it.
    const CompositePtr member = addExtendedMember(
        structure, reply,
        {array.member, array.elements == 0 ? 0 : offset, array.elements, 2, Core::AttributeValue(offset),
         Core::AttributeValue(static_cast<unsigned long>(array.elements))});
    if (!member)
        return;
    const std::size_t bound = reply.le16(array.boundField);
    for (std::size_t n = 0; n < array.elements && n < bound; ++n) {
        const uint16_t state = reply.le16(offset + 2 * n);
        if (state == 0)
            continue;
        AttributeMap entry = indexEntryMap(static_cast<unsigned short>(n));
        putMetaValue(entry, Ac::ATTR_NAME_ERASE_STATUS,
                     Core::AttributeValue("0x" + Conversion::hexToString<unsigned short>(state)));
        putAssociation(entry, array.association(static_cast<unsigned short>(n)));
        publishIndexEntry(member, entry);
    }
}

} // namespace

void ReadDeviceDiagnosticInfo::GetSenseMaintenance(BMICDevice& device, CompositePtr parent)
{
    SenseControllerCommand<SenseMaintenanceTrait> command;
    const CompositePtr structure = SenseDecoding::decodeCommand(command, device, MaintenanceStructure, parent);
    if (!structure)
        return;
    const WireBytes reply = SenseDecoding::answerOf(command);
    addMaintenanceEntries(findComposite(structure, MaintenanceFlagsMember), reply, MaintenanceFlags,
                          MaintenanceFlagCount);

    const unsigned short units = device.maxPhysicalUnits();
    if (units <= SmallPhysicalUnits)
        return;
    const uint16_t offset = reply.le16(OffsetToExtendedMaintenanceFlags);
    if (const CompositePtr extended =
            addExtendedMember(structure, reply,
                              {"bExtendedMaintenanceFlags", offset, units, 1, Core::AttributeValue(offset),
                               Core::AttributeValue(static_cast<unsigned long>(units))}))
        addMaintenanceEntries(extended, reply, offset, units);
}

void ReadDeviceDiagnosticInfo::GetSenseExpansionAbility(BMICDevice& device, CompositePtr parent,
                                                        Common::CompoundList& numbers)
{
    SenseControllerCommand<SenseExpansionAbilityTrait> command;
    const CompositePtr structure = SenseDecoding::decodeCommand(command, device, ExpansionStructure, parent);
    if (!structure)
        return;
    const Common::WireBytes reply = SenseDecoding::answerOf(command);
    addFlagBitEntries(findComposite(structure, SupportFlagsMember), Ac::ATTR_NAME_SUPPORT_FLAG,
                      reply.le32(SupportFlags), 0, SupportFlagRows);
    addTransformationEntries(findComposite(structure, TransformationStatusMember), reply,
                             TransformationCapabilityStatus, TransformationCapabilityCount, numbers);

    const unsigned short units = device.maxLogicalUnits();
    const uint16_t offset = reply.le16(OffsetToExtendedTransformationStatus);
    const uint64_t end = static_cast<uint64_t>(offset) + reply.le16(MaximumLogicalDevicesSupported);
    if (units <= SmallLogicalUnits || offset == 0 || end > reply.le32(TotalStructureLength))
        return;
    if (const CompositePtr extended =
            addExtendedMember(structure, reply,
                              {"bExtendedTransformationCapabilityStatus", offset, units, 1,
                               Core::AttributeValue(offset), Core::AttributeValue(static_cast<unsigned long>(units))}))
        addTransformationEntries(extended, reply, offset, units, numbers);
}

void ReadDeviceDiagnosticInfo::GetSenseEraseProgress(BMICDevice& device, CompositePtr parent)
{
    SenseControllerCommand<SenseDriveEraseProgressTrait> command;
    const CompositePtr structure = SenseDecoding::decodeCommand(command, device, EraseStructure, parent);
    if (!structure)
        return;
    const Common::WireBytes reply = SenseDecoding::answerOf(command);
    const unsigned short physical = device.maxPhysicalUnits();
    const unsigned short logical = device.maxLogicalUnits();
    addEraseStates(structure, reply,
                   {"wPhysicalDriveEraseState", OffsetToPhysicalEraseState,
                    physical > SmallPhysicalUnits ? physical : 0u, MaximumPhysicalDevices, &deviceNumberAssociationBig});
    addEraseStates(structure, reply,
                   {"wLogicalDriveEraseState", OffsetToLogicalEraseState, logical > SmallLogicalUnits ? logical : 0u,
                    MaximumLogicalDevices, &logicalDriveAssociation});
}

} // namespace Operations
