// The edits of an array plan: drives added, taken out or exchanged, one
// logical drive resized or migrated, a logical drive added or dropped, and
// the logical drives laid out again. Only the plan changes.
#include "operations/config/plans/VirtualArray.h"

#include "common/containers/Algorithms.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/ParityGroupLevels.h"

namespace {

using Schema::isParityGroupLevel;

// Whole parity groups of the layout's group size join (`join`) or leave
// the layout of a RAID 50 or 60 drive; false for any other layout.
bool regroup(VirtualLogicalDrive::Layout& p, const PhysicalDriveMap& drives, bool asParityGroups, bool join)
{
    // A group count of 0 is turned away here together with the ungrouped levels, because the next
    // step divides by it.
    if (!asParityGroups || !isParityGroupLevel(p.raidLevel) || p.parityGroups == 0)
        return false;
    // The group size comes from the drives the layout held before the edit, so callers run this
    // before they assign the new map. With 12 drives in 2 groups it is 6, and 6 joining drives
    // raise the count to 3. The division drops a remainder: 4 joining drives would add no group.
    const unsigned long long perGroup = p.dataDrives.count() / p.parityGroups;
    if (perGroup != 0) {
        const unsigned long long groups = drives.count() / perGroup;
        p.parityGroups = static_cast<unsigned char>(join ? p.parityGroups + groups : p.parityGroups - groups);
    }
    return true;
}

} // namespace

// The map is merged before n is taken, so a drive the array already holds is not counted twice.
// Each logical drive is then spread over the whole array, and the offsets follow in a single
// layOut once the loop has refilled them.
void VirtualArray::Expand(const PhysicalDriveMap& drives, const bool& asParityGroups, unsigned int alignment)
{
    m_dataDrives.orIn(drives);
    m_alignment = alignment;
    const unsigned long long n = m_dataDrives.count();
    for (VirtualLogicalDrive& drive : m_logicalDrives) {
        VirtualLogicalDrive::Layout& p = drive.m_planned;
        regroup(p, drives, asParityGroups, true);
        const bool odd = n % 2 != 0;
        // Mirroring needs pairs, so an odd count calls for another level. Going from 4 to 5 drives
        // gives RAID 6 where it is supported and otherwise RAID 5; going from 2 to 3 fails n > 3
        // and leaves RAID 5 as the one choice.
        if ((p.raidLevel == "ATTR_VALUE_RAID_1" || p.raidLevel == "ATTR_VALUE_RAID_10") && odd) {
            p.dataDrives.assign(m_dataDrives);
            if (n > 3 && m_raid6Supported) {
                p.stripeSize = m_raid6DefaultStripeSize;
                p.raidLevel = "ATTR_VALUE_RAID_6";
            } else if (m_raid5Supported) {
                p.stripeSize = m_raid5DefaultStripeSize;
                p.raidLevel = "ATTR_VALUE_RAID_5";
            }
        } else {
            p.dataDrives.assign(m_dataDrives);
        }
        // dataDriveCount reads the level, the map and the group count, so this has to follow the
        // changes to them. With n at 5 and 3 data drives the result is 2.
        p.faultToleranceDrives = static_cast<unsigned char>(n - p.dataDriveCount());
        refill(drive);
    }
    layOut(m_logicalDrives.begin(), 0, false);
}

void VirtualArray::Shrink(const PhysicalDriveMap& drives, const bool& asParityGroups, unsigned int alignment)
{
    m_dataDrives.subtract(drives);
    m_alignment = alignment;
    const unsigned long long n = m_dataDrives.count();
    for (VirtualLogicalDrive& drive : m_logicalDrives) {
        VirtualLogicalDrive::Layout& p = drive.m_planned;
        // As in Expand, regroup has to see the old map, hence its place ahead of both assignments.
        // Levels are not converted here, whatever number of drives remains.
        if (regroup(p, drives, asParityGroups, false)) {
            p.dataDrives.assign(m_dataDrives);
            p.faultToleranceDrives = static_cast<unsigned char>(n - p.dataDriveCount());
        } else {
            p.dataDrives.assign(m_dataDrives);
            if (p.raidLevel == "ATTR_VALUE_RAID_1ZDQ" || p.raidLevel == "ATTR_VALUE_RAID_10ZDQ")
                p.faultToleranceDrives = static_cast<unsigned char>(n - p.dataDriveCount());
        }
        refill(drive);
    }
    layOut(m_logicalDrives.begin(), 0, false);
}

// Applies `change` to the drive with this number, then packs the list again from block 0 in list
// order. The target and the drives behind it take the array's alignment, while those ahead keep
// their own. A number that matches no drive changes no layout through `change`, but the offsets
// are still recomputed.
template <class Change>
void VirtualArray::relayAfterChange(const unsigned short& number, Change change)
{
    unsigned long long offset = 0;
    bool after = false;
    for (VirtualLogicalDrive& drive : m_logicalDrives) {
        if (drive.m_number == number) {
            // The change runs before the offset is worked out because it may alter blocksPerDrive,
            // which the running offset adds below. If a drive at block 100 grows from 50 to 80
            // blocks, the next one starts at 180 or later.
            change(drive);
            drive.m_planned.alignment = m_alignment;
            after = true;
        } else if (after) {
            drive.m_planned.alignment = m_alignment;
        }
        raise(offset, unitOf(drive));
        drive.m_planned.dataOffset = offset;
        offset += drive.m_planned.blocksPerDrive;
    }
}

void VirtualArray::Extend(const unsigned short& number, const unsigned long long& size)
{
    relayAfterChange(number, [&](VirtualLogicalDrive& drive) {
        VirtualLogicalDrive::Layout& p = drive.m_planned;
        p.useableBlocks = size;
        // Below the boundary the record holds the size as whole cylinders, so a remainder would be
        // lost there. With 255 heads and 32 sectors the unit is 8160 blocks, and a size of 100000
        // would be cut to 97920.
        const bool cut = (drive.m_sectors == 32 && size < Schema::LogicalDrive::MAX_BOOT_BOUNDARY_32) ||
                         (drive.m_sectors == 63 && size < Schema::LogicalDrive::MAX_BOOT_BOUNDARY_63);
        if (cut) {
            const unsigned long long track = static_cast<unsigned long long>(drive.m_heads) * drive.m_sectors;
            p.useableBlocks -= p.useableBlocks % track;
        }
        refill(drive);
    });
}

void VirtualArray::Migrate(const unsigned short& number, const std::string& raid, const unsigned char& groups,
                           const unsigned short& stripe, const std::string& parityShift,
                           const std::string& parityDistribution)
{
    relayAfterChange(number, [&](VirtualLogicalDrive& drive) {
        VirtualLogicalDrive::Layout& p = drive.m_planned;
        p.parityGroups = groups;
        p.stripeSize = stripe;
        p.raidLevel = raid;
        p.parityShift = parityShift;
        p.parityDistribution = parityDistribution;
        // Taken after the level and the group count are set, since dataDriveCount depends on both.
        // The subtraction relies on the drive's own map matching the array's, as this edit does
        // not assign it.
        p.faultToleranceDrives = static_cast<unsigned char>(m_dataDrives.count() - p.dataDriveCount());
        refill(drive);
    });
}

// Appends a drive behind the last one in the list, which is taken to be the one that ends furthest
// out. Without `align` the planned alignment is a single block and the drive starts right at that
// end; with it, alignDataOffset may push the start up.
void VirtualArray::MoveLogicalDrive(VirtualLogicalDrive& drive, bool align)
{
    unsigned long long start = 0;
    if (!m_logicalDrives.empty()) {
        const VirtualLogicalDrive& last = m_logicalDrives.back();
        start = last.m_planned.dataOffset + last.m_planned.blocksPerDrive;
        drive.m_planned.ioBypass = m_plannedIoBypass;
        if (align) {
            drive.m_planned.alignment = m_alignment;
            drive.alignDataOffset(start, m_alignment, m_physicalDriveBlockSize);
        } else {
            drive.m_planned.alignment = m_physicalDriveBlockSize;
        }
    } else {
        // The first drive in an empty array settles the I/O bypass for the array, and drives added
        // later copy it from m_plannedIoBypass.
        m_plannedIoBypass = drive.m_current.ioBypass && m_acceleratedIoPath;
        drive.m_planned.ioBypass = m_plannedIoBypass;
        drive.m_planned.alignment = m_physicalDriveBlockSize;
    }
    drive.m_planned.dataDrives.assign(m_dataDrives);
    // Makes UpdateConfigBuffer clear the drive type mix flag when the record is written.
    drive.m_relocated = true;
    drive.m_planned.dataOffset = start;
    m_logicalDrives.push_back(drive);
}

// Both sets are exchanged outright instead of merged. Offsets, sizes and levels stay, so no new
// layout is needed.
void VirtualArray::Replace(const PhysicalDriveMap& data, const PhysicalDriveMap& spares, unsigned long long)
{
    m_dataDrives.assign(data);
    m_spareDrives.assign(spares);
    for (VirtualLogicalDrive& drive : m_logicalDrives) {
        drive.m_planned.dataDrives.assign(m_dataDrives);
        drive.m_relocated = true;
    }
}

void VirtualArray::Delete(const unsigned short& number)
{
    for (auto it = m_logicalDrives.begin(); it != m_logicalDrives.end(); ++it) {
        if (it->m_number == number) {
            // Erasing ends the use of this iterator, so the loop has to stop here.
            m_logicalDrives.erase(it);
            break;
        }
    }
    RemoveGaps();
}

void VirtualArray::RemoveGaps()
{
    if (m_logicalDrives.empty())
        return;
    auto start = m_logicalDrives.begin();
    unsigned long long gapStart = 0;
    unsigned long long previousEnd = 0;
    bool gap = false;
    for (auto it = m_logicalDrives.begin(); it != m_logicalDrives.end(); ++it) {
        // Current positions are compared, in blocks. A distance shorter than one alignment unit is
        // padding and not a gap: with a unit of 256, a drive ending at 1000 and the next starting
        // at 1024 leave 24 blocks, which is passed over. Drives ahead of the first real gap are
        // not laid out again.
        const unsigned long long unit = it->m_current.alignment / m_physicalDriveBlockSize;
        if (it->m_current.dataOffset - previousEnd > unit - 1) {
            start = it;
            gapStart = previousEnd;
            gap = true;
            break;
        }
        previousEnd = it->m_current.dataOffset + it->m_current.blocksPerDrive;
    }
    if (!gap) {
        start = m_logicalDrives.begin();
        gapStart = 0;
    }
    layOut(start, gapStart, false);
    const VirtualLogicalDrive& last = m_logicalDrives.back();
    // The first layout stands if the last drive ends at or before the array's space. Otherwise the
    // same drives are laid out once more from the same start, with the flag set.
    if (space() >= last.m_planned.dataOffset + last.m_planned.blocksPerDrive)
        return;
    layOut(start, gapStart, true);
}

void VirtualArray::AlignLogicalDrives() { layOut(m_logicalDrives.begin(), 0, false); }
