/*
 * Turns the raw logical-drive status answer into a status text, a count of blocks left, a map of
 * replacement drives and percentages. The functions keep no state: blocksLeft supplies the kind of
 * count percentDone takes, and the percentage from there can go on to faultTolerancePercent. The
 * two percentage functions report unusable counts by returning false and then leave the output
 * argument untouched, so callers must test the result before using it.
 */
#include "operations/info/logical/LogicalDriveProgress.h"

#include "transport/records/bmic/logical/LogicalDriveStatusLayout.h"
#include "operations/info/ReplyBytes.h"
#include "operations/info/logical/ReplyTables.h"
#include "schema/search/ControllerFinders.h"
#include "transport/records/bmic/SmallUnitCounts.h"

namespace Operations {
namespace LogicalDriveProgress {

namespace Field = StructureLayouts::LogicalDriveStatusLayout;

namespace {
using StructureLayouts::SmallPhysicalUnits;
constexpr std::size_t FixedReplacementMapBytes =
    StructureLayout::member(Field::Members, "pbBigReplacementDriveMap").size;
} // namespace

bool cachingUnsupported(const Schema::LogicalDrive& drive)
{
    // A drive without a controller counts as on one that does not support caching.
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(drive.pParent());
    const bool supported =
        controller && controller->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_SUPPORTED", "ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE");
    return !supported && !drive.hasAttributeAndIs("ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_NONE");
}

std::string statusOf(const Schema::LogicalDrive& drive, const Common::copy_ptr<_LOGICAL_DRIVE_STATUS>& status)
{
    return cachingUnsupported(drive) ? std::string("ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER")
                                     : Schema::LogicalDrive::volumeStatus(status);
}

unsigned long long blocksLeft(const Common::WireBytes& status)
{
    const unsigned long long left = status.le32(Field::BlocksLeftToRecover);
    const unsigned long long big = status.le64(Field::BigBlocksLeftToRecover);
    // With all ones in the small count and 0 in the big one, the small value is returned as it
    // stands.
    return left == 0xFFFFFFFFull && big != 0 ? big : left;
}

PhysicalDriveMap replacementDrives(const Common::WireBytes& status, unsigned physicalUnits)
{
    if (physicalUnits <= SmallPhysicalUnits)
        return bitmapAt(status, Field::BigReplacementDriveMap, FixedReplacementMapBytes);
    const std::size_t offset = status.le16(Field::OffsetToExtendedReplacementDriveMap);
    // No extended map means no replacement drives, not an error.
    if (offset == 0)
        return PhysicalDriveMap(uint64_t(0));
    return bitmapAt(status, offset, (physicalUnits + 7) / 8);
}

bool percentDone(unsigned long long total, unsigned long long left, double& percent)
{
    // Also keeps the unsigned subtraction below from wrapping. 250 left of 1000 gives 75.
    if (total == 0 || left > total)
        return false;
    percent = static_cast<double>(total - left) * 100.0 / static_cast<double>(total);
    return true;
}

bool faultTolerancePercent(double percent, unsigned drives, unsigned long long replacing, double& result)
{
    if (drives == 0 || drives < replacing)
        return false;
    // Drives not being replaced count as fully done. With 2 drives, 1 replacing at 50 percent,
    // this is 25 + 50 = 75.
    result = percent / drives + static_cast<double>(drives - replacing) * (100.0 / drives);
    return true;
}

} // namespace LogicalDriveProgress
} // namespace Operations
