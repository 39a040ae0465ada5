/*
 * Works out what a machine description implies without changing it: a logical drive's size from
 * its level and members, whether a drive reports wear, and which drives belong to no array.
 */
#include "simulator/machines/description/MachineDescription.h"

#include <algorithm>

namespace Sim {
namespace Machines {

unsigned dataMembers(int raidLevel, std::size_t members)
{
    const unsigned n = static_cast<unsigned>(members);
    switch (raidLevel) {
    case 0:
        return n;
    case 1:
        return n == 2 ? 1 : 0;
    case 10:
        return n >= 4 && n % 2 == 0 ? n / 2 : 0;
    case 5:
        return n >= 3 ? n - 1 : 0;
    case 6:
        return n >= 4 ? n - 2 : 0;
    default:
        return 0;
    }
}

uint64_t logicalDriveBlocks(const LogicalDriveSpec& logicalDrive)
{
    // RAID 5 over 4 members of 1000 blocks gives 3 * 1000 = 3000; a member count the level does
    // not allow gives 0.
    return logicalDrive.memberBlocks * dataMembers(logicalDrive.raidLevel, logicalDrive.members.size());
}

bool reportsWear(const DriveSpec& drive)
{
    return drive.solidState && drive.enduranceUsed != 0;
}

std::vector<uint16_t> unassignedDrives(const ControllerSpec& controller)
{
    std::vector<uint16_t> taken;
    for (const ArraySpec& array : controller.arrays) {
        taken.insert(taken.end(), array.drives.begin(), array.drives.end());
        taken.insert(taken.end(), array.spares.begin(), array.spares.end());
    }
    std::vector<uint16_t> free;
    // Walking the drive numbers keeps the result ascending, and a spare listed by several arrays
    // does no harm.
    for (uint16_t n = 0; n < controller.drives.size(); ++n)
        if (std::find(taken.begin(), taken.end(), n) == taken.end())
            free.push_back(n);
    return free;
}

} // namespace Machines
} // namespace Sim
