// How many drives each RAID level may have, and how many of them carry
// data. Arithmetic on the drive count is 16-bit unsigned, as the callers'
// counts are.
#include "schema/logical/LogicalDrive.h"
#include "schema/logical/LogicalDriveVocabulary.h"

namespace Schema {

using namespace Interface::StorageMod::LogicalDrive;

namespace {

using u16 = unsigned short;

u16 wrap(int value)
{
    return static_cast<u16>(value);
}

// n drives split into g parity groups of at least `perGroup` drives each.
bool groupsFit(u16 n, u16 g, u16 minimum, u16 perGroup)
{
    return n >= minimum && g >= 2 && n % g == 0 && n / g >= perGroup;
}

} // namespace

bool LogicalDrive::isDriveCountValidFor(const std::string& level, const unsigned short& drives,
                                        const unsigned char& parityGroups, unsigned short& dataDrives)
{
    const u16 n = drives;
    const u16 g = parityGroups;
    const bool even = n % 2 == 0;
    if (level == ATTR_VALUE_RAID_61) {
        dataDrives = wrap(n / 2 - 2);
        return n >= 8 && even;
    }
    if (level == ATTR_VALUE_RAID_60) {
        if (!groupsFit(n, g, 8, 4))
            return false;
        dataDrives = wrap(n - 2 * g);
        return true;
    }
    if (level == ATTR_VALUE_RAID_6) {
        dataDrives = wrap(n - 2);
        return n >= 4;
    }
    if (level == ATTR_VALUE_RAID_51) {
        dataDrives = wrap(n / 2 - 1);
        return n >= 6 && even;
    }
    if (level == ATTR_VALUE_RAID_50) {
        if (!groupsFit(n, g, 6, 3))
            return false;
        dataDrives = wrap(n - g);
        return true;
    }
    if (level == ATTR_VALUE_RAID_5 || level == ATTR_VALUE_RAID_4) {
        dataDrives = wrap(n - 1);
        return n >= 3;
    }
    if (level == ATTR_VALUE_RAID_10) {
        dataDrives = wrap(n / 2);
        return n >= 4 && even;
    }
    if (level == ATTR_VALUE_RAID_10ZDQ) {
        dataDrives = wrap(n / 3);
        return n >= 6 && n % 3 == 0;
    }
    if (level == ATTR_VALUE_RAID_1) {
        dataDrives = wrap(n / 2);
        return n == 2;
    }
    if (level == ATTR_VALUE_RAID_1ZDQ) {
        dataDrives = wrap(n / 3);
        return n == 3;
    }
    if (level == ATTR_VALUE_RAID_0) {
        dataDrives = n;
        return n >= 1;
    }
    // RAID 1E and every other text: never valid.
    return false;
}

} // namespace Schema
