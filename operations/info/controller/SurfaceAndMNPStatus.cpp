// The controller's own surface analysis of its drives (the delay, its
// aggressive mode and the parallel scans) and its monitor-and-performance
// delay.
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/IdentifyFields.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "transport/records/bmic/monitor/SurfaceStatusLayout.h"
#include "schema/controllers/ArrayControllerVocabulary.h"

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace ControllerAttributes;
using StructureLayouts::IdentifyControllerLayout::field;

namespace {

// The Sense Surface Status answer.
constexpr std::size_t SurfaceDelayOffset = StructureLayouts::SurfaceStatusLayout::at("wSurfaceDelay");
constexpr std::size_t FixedStructureLengthOffset = StructureLayouts::SurfaceStatusLayout::at("dwFixedStructureLength");
constexpr std::size_t MaxParallelScanLimitOffset = StructureLayouts::SurfaceStatusLayout::at("bMaxParallelScanLimit");
constexpr std::size_t CurrentParallelScanLimitOffset = StructureLayouts::SurfaceStatusLayout::at("bCurrentParallelScanLimit");

// The Sense MNP Status answer.
constexpr std::size_t MNPDelayOffset = StructureLayouts::MnpStatusLayout::at("wMNPDelay");

// dwYetMoreControllerFlags: the controller times its surface analysis by
// another algorithm, whose delay this answer does not carry.
constexpr unsigned AlternateSurfaceDelayBit = 11;

} // namespace

void ReadArrayControllerInfo::publishSurfaceStatusInfo(Core::Device& controller, const Identify& identify,
                                                       const Common::copy_ptr<_SURFACE_STATUS>& surface)
{
    for (const char* name : {ATTR_NAME_SURFACE_ANALYSIS_DELAY, ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED,
                             ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT, ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT})
        controller.Clear(name);
    if (IdentifyFields(identify).bit(StructureLayouts::IdentifyControllerLayout::YetMoreControllerFlags, AlternateSurfaceDelayBit))
        return;

    const Common::WireBytes answer(surface.bytes(), surface.size());
    // The controller keeps the delay in tenths of the published unit.
    const unsigned delay = answer.le16(SurfaceDelayOffset);
    publish(controller, ATTR_NAME_SURFACE_ANALYSIS_DELAY_EXTENDED, std::to_string(delay));
    publish(controller, ATTR_NAME_SURFACE_ANALYSIS_DELAY, std::to_string(delay / 10));
    publishFlag(controller, ATTR_NAME_SURFACE_ANALYSIS_MODE_AGGRESSIVE, delay == 1);

    const unsigned maximum = answer.u8(MaxParallelScanLimitOffset);
    // Both parallel-scan bytes must lie inside what the firmware defines.
    const bool parallel = answer.le32(FixedStructureLengthOffset) > CurrentParallelScanLimitOffset && maximum > 1;
    publishFlag(controller, ATTR_NAME_PARALLEL_SURFACE_SCAN_SUPPORTED, parallel);
    if (!parallel)
        return;
    publish(controller, ATTR_NAME_CURRENT_PARALLEL_SURFACE_SCAN_COUNT,
            std::to_string(answer.u8(CurrentParallelScanLimitOffset)));
    publish(controller, ATTR_NAME_MAX_PARALLEL_SURFACE_SCAN_COUNT, std::to_string(maximum));
}

void ReadArrayControllerInfo::publishMNPStatusInfo(Core::Device& controller, const Identify& identify,
                                                   const Common::copy_ptr<_MNP_STATUS>& mnp)
{
    controller.Clear(ATTR_NAME_MNP_DELAY);
    if (!controller.hasAttributeAndIs(ATTR_NAME_VOD_SUPPORTED, ATTR_VALUE_VOD_SUPPORTED_TRUE))
        return;
    const IdentifyFields fields(identify);
    const uint32_t configured = fields.value(StructureLayouts::IdentifyControllerLayout::ConfiguredLogicalDrives);
    const uint32_t logicalDrives =
        configured == 0xFF ? fields.value(StructureLayouts::IdentifyControllerLayout::ExtendedLogicalUnitCount) : configured;
    const unsigned delay =
        logicalDrives != 0 ? Common::WireBytes(mnp.bytes(), mnp.size()).le16(MNPDelayOffset) : MNP_DEFAULT;
    publish(controller, ATTR_NAME_MNP_DELAY, std::to_string(delay));
}

} // namespace Operations
