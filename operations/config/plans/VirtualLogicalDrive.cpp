/*
 * Holds a logical drive's layout twice, as it is now and as it is planned, and judges the step
 * from one to the other. The constructor fills the current layout from the device's attributes and
 * copies it to the planned one, so a fresh object counts as unmodified. The drive maps are only
 * sized there; UpdateVirtualLogicalDriveInfo puts the drives in, and it has to run before the data
 * drive counts mean anything. Edits then change the planned side, wasModified compares the two,
 * and isValid refuses plans that cannot be written. Alignments are in bytes, while offsets and
 * lengths are in blocks.
 */
#include "operations/config/plans/VirtualLogicalDrive.h"

#include "common/text/Conversion.h"
#include "common/streams/DebugLogger.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/LogicalDrive.h"
#include "transport/bmic/BMICDevice.h"
#include "core/attributes/AttributeNumber.h"

namespace {

using Core::numberOf;

constexpr int PlanLogMask = 2;

// One bit per physical unit, with 16 bytes as the minimum. Up to 128 units fit in that; 200 units
// need 25 bytes, as the division rounds up. A device that is not a BMICDevice counts as 0 units
// and gets the minimum.
uint64_t mapBytesFor(const Core::Device* device)
{
    const auto* transport = dynamic_cast<const BMICDevice*>(device);
    const unsigned short units = transport ? transport->maxPhysicalUnits() : 0;
    return units <= 128 ? 16 : (static_cast<uint64_t>(units) + 7) / 8;
}

// Both ends are inclusive, so extents that share a single block overlap, while 100 to 199 and 200
// to 299 do not. The third case catches a planned extent that encloses the old one, where neither
// planned end lies inside it.
bool extentsOverlap(unsigned long long os, unsigned long long oe, unsigned long long ps, unsigned long long pe)
{
    return (os <= ps && ps <= oe) || (os <= pe && pe <= oe) || (ps <= os && pe >= oe);
}

} // namespace

unsigned short VirtualLogicalDrive::Layout::dataDriveCount() const
{
    // The rule reports the count through `data`, and its verdict is not used here. Starting from 0
    // lets isValid refuse a changed drive for which no count was given.
    unsigned short data = 0;
    Schema::LogicalDrive::isDriveCountValidFor(raidLevel, static_cast<unsigned short>(dataDrives.count()),
                                               parityGroups, data);
    return data;
}

// The device is dereferenced at once, so the pointer must not be null. A storage system that is
// not found merely leaves predictive spare rebuild off.
VirtualLogicalDrive::VirtualLogicalDrive(Common::shared_ptr<Core::Device> logicalDrive) : m_logicalDrive(logicalDrive)
{
    const Core::Device& drive = *logicalDrive;
    const Common::shared_ptr<Core::Device> storage = storageSystemFinder(logicalDrive);
    m_predictiveSpareRebuild = storage && storage->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD",
                                                                     "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
    m_number = numberOf<unsigned short>(drive, "ATTR_NAME_DRIVE_NUMBER");
    m_sectors = numberOf<unsigned char>(drive, "ATTR_NAME_SECTORS");
    m_current.alignment = numberOf<unsigned long long>(drive, "ATTR_NAME_ALIGNMENT_SIZE");
    // Levels without parity groups may lack this attribute; 0 then stands for no groups, which
    // regroup and isValid both test for.
    m_current.parityGroups = drive.hasAttribute("ATTR_NAME_PARITY_GROUP_COUNT")
                                 ? numberOf<unsigned char>(drive, "ATTR_NAME_PARITY_GROUP_COUNT")
                                 : 0;
    m_current.blockSize = numberOf<unsigned short>(drive, "ATTR_NAME_BLOCK_SIZE");
    m_current.blocksPerDrive = numberOf<unsigned long long>(drive, "ATTR_NAME_BLOCKS_PER_DRIVE");
    m_current.dataOffset = numberOf<unsigned long long>(drive, "ATTR_NAME_DATA_OFFSET");
    m_current.faultToleranceDrives = numberOf<unsigned char>(drive, "ATTR_NAME_DRIVES_FOR_FAULT_TOLERANCE");
    m_current.stripeSize = numberOf<unsigned short>(drive, "ATTR_NAME_STRIPE_SIZE");
    m_current.useableBlocks = numberOf<unsigned long long>(drive, "ATTR_NAME_USEABLE_BLOCKS");
    m_current.parityDistribution = drive.getValueFor("ATTR_NAME_PARITY_DISTRIBUTION");
    m_current.parityShift = drive.getValueFor("ATTR_NAME_PARITY_SHIFT");
    m_current.raidLevel = drive.getValueFor("ATTR_NAME_RAID");
    m_current.ioBypass = drive.hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR",
                                                 "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS");
    m_current.dataDrives = PhysicalDriveMap(mapBytesFor(logicalDrive.get()));
    // Comes last so that the planned layout starts with the values read above, the sized drive map
    // included.
    m_planned = m_current;
}

// Compares each field of Layout. A field added there has to be added here too, or a drive that
// differs in nothing else would be left out when the plan is saved. m_relocated does not count as
// a change.
bool VirtualLogicalDrive::wasModified() const
{
    const Layout& p = m_planned;
    const Layout& c = m_current;
    return p.parityGroups != c.parityGroups || p.blockSize != c.blockSize || p.blocksPerDrive != c.blocksPerDrive ||
           p.dataOffset != c.dataOffset || p.faultToleranceDrives != c.faultToleranceDrives ||
           p.stripeSize != c.stripeSize || p.useableBlocks != c.useableBlocks || p.raidLevel != c.raidLevel ||
           p.dataDrives != c.dataDrives || p.parityDistribution != c.parityDistribution ||
           p.parityShift != c.parityShift || p.ioBypass != c.ioBypass || p.alignment != c.alignment;
}

bool VirtualLogicalDrive::hasOverlapWithOriginalConfiguration() const
{
    return extentsOverlap(m_current.dataOffset, m_current.end(), m_planned.dataOffset, m_planned.end());
}

// A move to a higher offset that still overlaps the old extent is allowed only if the data drives
// do not grow in number. Going from offset 0 to 256 with 1000 blocks passes with 4 data drives
// before and after, but not with 4 before and 5 after. Moves down, or clear of the old extent,
// pass.
bool VirtualLogicalDrive::isValidIncreaseInOffsetToData() const
{
    if (m_planned.dataOffset > m_current.dataOffset && hasOverlapWithOriginalConfiguration())
        return m_current.dataDriveCount() >= m_planned.dataDriveCount();
    return true;
}

bool VirtualLogicalDrive::isValid() const
{
    const Common::shared_ptr<Core::Device> controller = storageArrayControllerFinder(m_logicalDrive);
    // A changed drive is written whole: a stripe of 0 or no data drives
    // would go to the controller as they stand, and without a geometry a
    // new size would not reach the record.
    if (wasModified() && (m_planned.stripeSize == 0 || m_planned.dataDrives.count() == 0 ||
                          m_planned.dataDriveCount() == 0)) {
        Common::DebugLogger::Log(PlanLogMask, "The planned stripe size or data drive count is zero");
        return false;
    }
    if (m_sectors == 0 && m_planned.useableBlocks != m_current.useableBlocks) {
        Common::DebugLogger::Log(PlanLogMask, "The size of a volume without a geometry cannot change");
        return false;
    }
    // The group count is tested for 0 first, so the drive count rule is not consulted without
    // groups.
    if (m_planned.raidLevel == "ATTR_VALUE_RAID_50" || m_planned.raidLevel == "ATTR_VALUE_RAID_60") {
        unsigned short data = 0;
        if (m_planned.parityGroups == 0 ||
            !Schema::LogicalDrive::isDriveCountValidFor(m_planned.raidLevel,
                                                        static_cast<unsigned short>(m_planned.dataDrives.count()),
                                                        m_planned.parityGroups, data)) {
            Common::DebugLogger::Log(PlanLogMask, "The parity group count is not valid for this volume");
            return false;
        }
    }
    // A stripe change needs the least common multiple of the old and new full stripes to fit the
    // transformation cache. A stripe of 256 on 3 data drives and one of 512 on 4 give 768 and
    // 2048, hence 6144. Without a controller the cache counts as 0 and a multiple above that is
    // refused.
    if (m_planned.stripeSize != m_current.stripeSize) {
        const unsigned int cache =
            controller ? numberOf<unsigned int>(*controller, "ATTR_NAME_TRANSFORMATION_CACHE_SIZE") : 0;
        const unsigned int full =
            Conversion::LCM<unsigned int>(static_cast<unsigned int>(m_current.stripeSize) * m_current.dataDriveCount(),
                                          static_cast<unsigned int>(m_planned.stripeSize) * m_planned.dataDriveCount());
        if (full > cache) {
            Common::DebugLogger::Log(PlanLogMask, "Stripe size migration not possible due to cache size");
            return false;
        }
    }
    if (!isValidIncreaseInOffsetToData()) {
        Common::DebugLogger::Log(PlanLogMask, "Not a valid increase in offset");
        return false;
    }
    return true;
}

// The larger alignment wins, and the planned one changes only when the argument is larger. With
// 262144 bytes and blocks of 512 the unit is 512 blocks, so an offset of 1000 goes up to 1024
// while 1024 stays. A block size of 0 gives a unit of 0 and leaves the offset alone.
void VirtualLogicalDrive::alignDataOffset(unsigned long long& offset, unsigned long long alignment,
                                          unsigned short blockSize)
{
    unsigned long long unit = 0;
    if (m_current.alignment < alignment) {
        m_planned.alignment = alignment;
        unit = blockSize ? alignment / blockSize : 0;
    } else {
        unit = blockSize ? m_current.alignment / blockSize : 0;
    }
    // An alignment below one block places the drive anywhere.
    if (unit > 1 && offset % unit != 0)
        offset += unit - offset % unit;
}

// The drives go into both layouts so that filling in the maps does not look like a change to
// wasModified.
void VirtualLogicalDrive::UpdateVirtualLogicalDriveInfo(const PhysicalDriveMap& drives, unsigned short physicalDriveCount)
{
    m_current.dataDrives.orIn(drives);
    m_planned.dataDrives.orIn(drives);
    m_physicalDriveCount = physicalDriveCount;
}
