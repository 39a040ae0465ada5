// A controller's surface analysis state ("SURFACE_STATUS"): each per-drive
// array of the reply gets one index entry, associated with its drive, for
// every index that names a logical or physical drive below the controller;
// the current volume is associated with its logical drive where the
// controller keeps extended drive maps; and on controllers of more than 32
// logical or 128 physical units the extended arrays, which the reply
// places at offsets of its own, become members of their own. The arrays'
// contents are never interpreted.
#include "common/text/CompoundList.h"
#include "core/attributes/Attribute.h"
#include "core/search/DeviceFinder.h"
#include "operations/diagnostics/module/DiagnosticAssociations.h"
#include "operations/diagnostics/module/DiagnosticDataVocabulary.h"
#include "operations/diagnostics/decoders/controller/FilterExtendedDrivemapController.h"
#include "operations/diagnostics/decoders/controller/LogicalDriveNumbers.h"
#include "operations/diagnostics/data/ReadDeviceDiagnosticInfo.h"
#include "operations/diagnostics/decoders/sensing/SenseDecoding.h"
#include "operations/diagnostics/decoders/sensing/SenseEnrichment.h"
#include "schema/search/ControllerFinders.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/monitor/SurfaceStatusLayout.h"
#include "transport/records/bmic/SmallUnitCounts.h"

#include <cstdint>
#include <string>

namespace Operations {

namespace {

namespace Dc = Interface::DiagnosticMod::AttributeComposite;
using namespace SenseEnrichment;
using Common::WireBytes;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr auto& SurfaceStatus = RegisteredStructures::registered("SURFACE_STATUS");
constexpr auto& CurrentVolumeMember = SurfaceStatus.member("wCurrentVolume");
constexpr std::size_t CurrentVolume = StructureLayouts::SurfaceStatusLayout::at("wCurrentVolume");
// Controllers of more units than these keep the extended arrays.
using StructureLayouts::SmallLogicalUnits;
using StructureLayouts::SmallPhysicalUnits;

enum class Drives : uint8_t { Logical, Physical, PhysicalShifted };

struct DriveArray {
    const StructureLayout::Member* member;
    unsigned count;
    Drives drives;
};
constexpr DriveArray fixedArray(const char* member, unsigned count, Drives drives)
{
    return DriveArray{&SurfaceStatus.member(member), count, drives};
}

// The fixed arrays, in decoding order, with their element counts.
constexpr DriveArray FixedArrays[] = {
    fixedArray("pdwCurrentBlock", 32, Drives::PhysicalShifted),
    fixedArray("pdwInconsistentBlock", 8, Drives::Logical),
    fixedArray("pdwSurfaceAnalysisPassTime", 32, Drives::Logical),
    fixedArray("pdwSurfaceAnalysisPassCount", 32, Drives::Logical),
    fixedArray("pwControllerResets", 32, Drives::Logical),
    fixedArray("pdwBlocksReassigned", 32, Drives::Logical),
    fixedArray("pdwBigCurrentBlock", 128, Drives::Physical),
    fixedArray("pdwBigInconsistentBlock", 32, Drives::Logical),
};

struct ExtendedDriveArray {
    const char* member;
    std::size_t offsetField;
    unsigned width;
    bool logical; // counted by logical units, else by physical units
    bool entries;
};

// Each extended array with the status member that holds its offset.
constexpr ExtendedDriveArray ExtendedArrays[] = {
    {"wExtendedSurfaceAnalysisStatus", StructureLayouts::SurfaceStatusLayout::at("dwOffsetToExtendedSurfaceAnalysisStatus"), 2, true,
     false},
    {"dwExtendedSurfaceAnalysisPassTime", StructureLayouts::SurfaceStatusLayout::at("dwOffsetToExtendedSurfaceAnalysisPassTime"), 4, true,
     true},
    {"dwExtendedSurfaceAnalysisPassCount", StructureLayouts::SurfaceStatusLayout::at("dwOffsetToExtendedSurfaceAnalysisPassCount"), 4,
     true, true},
    {"wExtendedControllerResets", StructureLayouts::SurfaceStatusLayout::at("dwOffsetToExtendedControllerResets"), 2, true, true},
    {"dwExtendedBlocksReassigned", StructureLayouts::SurfaceStatusLayout::at("dwOffsetToExtendedBlocksReassigned"), 4, true, true},
    {"qwExtendedInconsistentBlock", StructureLayouts::SurfaceStatusLayout::at("dwOffsetToExtendedInconsistentBlock"), 8, true, true},
    {"qwExtendedCurrentBlock", StructureLayouts::SurfaceStatusLayout::at("dwOffsetToExtendedCurrentBlock"), 8, false, true},
};

struct DriveLists {
    DevicePtr controller;
    Common::CompoundList logical{false};
    Common::CompoundList physical{false};
};

// The device numbers of the physical drives below the controller, each
// kept once.
Common::CompoundList physicalDriveNumbers(const DevicePtr& controller)
{
    Common::CompoundList numbers(false);
    if (!controller)
        return numbers;
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    Common::list<DevicePtr> found;
    finder.find(found, Core::DeviceFinder::DOWN);
    for (const DevicePtr& drive : found)
        if (drive)
            numbers.Add(drive->getValueFor("ATTR_NAME_DEVICE_NUMBER"));
    return numbers;
}

DriveLists driveListsOf(BMICDevice& device)
{
    DriveLists lists;
    Core::Device* framework = dynamic_cast<Core::Device*>(&device);
    if (framework != nullptr)
        lists.controller = storageSystemFinder(framework->getDevicePtr());
    lists.logical = LogicalDriveNumbers::of(device);
    lists.physical = physicalDriveNumbers(lists.controller);
    return lists;
}

// The index entry of index `i` of an array over `drives`, when that index
// names a drive the lists hold.
void addIndexEntry(const CompositePtr& member, unsigned i, Drives drives, const DriveLists& lists)
{
    const auto index = static_cast<unsigned short>(i);
    AttributeMap entry = indexEntryMap(index);
    switch (drives) {
    case Drives::Logical:
        if (!lists.logical.contains(std::to_string(i)))
            return;
        putAssociation(entry, logicalDriveAssociation(index));
        break;
    case Drives::Physical:
        if (!lists.physical.contains(std::to_string(i)))
            return;
        putAssociation(entry, deviceNumberAssociationBig(index));
        break;
    case Drives::PhysicalShifted:
        if (!lists.physical.contains(std::to_string(shiftedDeviceNumber(index, lists.controller))))
            return;
        putAssociation(entry, deviceNumberAssociationSmall(index, lists.controller));
        break;
    }
    publishIndexEntry(member, entry);
}

void addFixedArrayEntries(const CompositePtr& structure, const DriveLists& lists)
{
    for (const DriveArray& array : FixedArrays) {
        const CompositePtr member = ReadDeviceDiagnosticInfo::findComposite(structure, *array.member);
        for (unsigned i = 0; i < array.count; ++i)
            addIndexEntry(member, i, array.drives, lists);
    }
}

// The current volume's logical drive, where extended drive maps are kept.
void associateCurrentVolume(const CompositePtr& structure, const Common::WireBytes& reply, const DriveLists& lists)
{
    if (!FilterExtendedDrivemapController().applyImpl(lists.controller))
        return;
    setEntry(ReadDeviceDiagnosticInfo::findComposite(structure, CurrentVolumeMember), Dc::ATTR_NAME_ASSOCIATION,
             Core::AttributeValue(logicalDriveAssociation(reply.le16(CurrentVolume))));
}

// The extended arrays of a large controller. Their places come from the
// controller: an array is published only where it lies wholly inside the
// reply (a reply grown to its stated length included).
void addExtendedArrays(const CompositePtr& structure, const Common::WireBytes& reply, BMICDevice& device,
                       const DriveLists& lists)
{
    for (const ExtendedDriveArray& array : ExtendedArrays) {
        const unsigned short units = array.logical ? device.maxLogicalUnits() : device.maxPhysicalUnits();
        if (units <= (array.logical ? SmallLogicalUnits : SmallPhysicalUnits))
            continue;
        const uint32_t offset = reply.le32(array.offsetField);
        const CompositePtr member = addExtendedMember(
            structure, reply,
            {array.member, offset, units, array.width, Core::AttributeValue(offset),
             Core::AttributeValue(static_cast<unsigned long>(units))});
        if (!member || !array.entries)
            continue;
        for (unsigned i = 0; i < units; ++i)
            addIndexEntry(member, i, array.logical ? Drives::Logical : Drives::Physical, lists);
    }
}

} // namespace

void ReadDeviceDiagnosticInfo::GetSenseSurfaceStatus(BMICDevice& device, CompositePtr parent)
{
    const DriveLists lists = driveListsOf(device);
    SenseControllerCommand<SenseSurfaceStatusTrait> command(0);
    const CompositePtr structure = SenseDecoding::decodeCommand(command, device, SurfaceStatus, parent);
    if (!structure)
        return;
    const Common::WireBytes reply = SenseDecoding::answerOf(command);
    addFixedArrayEntries(structure, lists);
    associateCurrentVolume(structure, reply, lists);
    addExtendedArrays(structure, reply, device, lists);
}

} // namespace Operations
