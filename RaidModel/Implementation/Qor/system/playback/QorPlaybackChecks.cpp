// The checks of a playback that need no controller's answer: each saved
// controller has a live controller of its own, as many drives as that one
// with each of its drives there, and each logical drive to be made on a
// firmware-API controller names its member drives. They are made for
// every saved controller before anything is sent to a controller: a
// playback that would stop at one stops before its first change, where
// it would otherwise leave the controllers played before it changed and
// the one it stops at with its settings applied.
#include "RaidLib/types/Addr.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlayback.h"
#include "RaidModel/Implementation/Qor/system/playback/QorPlaybackMembers.h"
#include "RaidModel/Interface/objects/controller/Adapter.h"
#include "RaidModel/Interface/objects/controller/AdapterFamily.h"
#include "RaidModel/Interface/objects/logical/LogicalDrive.h"
#include "RaidModel/Interface/objects/physical/HardDrive.h"
#include "RaidModel/Interface/system/System.h"

#include <string>
#include <vector>

namespace {

using QorPlaybackMembers::controllerNumber;
using QorPlaybackMembers::hardDrivesOf;

enum class Check { NoLiveOfItsOwn, DriveCount, DriveNotFound, NoMembers };

// One failed check, with what its line names and the force options that
// pass it over.
struct Failure {
    Check check;
    const Adapter* saved;
    uint64_t object; // the device or logical-drive number its line names
    bool underForceAll;
    bool underLogicalSize;
};

} // namespace

bool QorPlayback::hasLiveOfItsOwn(unsigned long index) const
{
    const Adapter* adapter = saved_.getAdapter(index);
    if (adapter == nullptr)
        return false;
    const uint64_t number = controllerNumber(*adapter);
    if (QorPlaybackMembers::lastWithNumber(live_, number) == nullptr)
        return false;
    for (unsigned long earlier = 0; earlier < index; ++earlier) {
        const Adapter* before = saved_.getAdapter(earlier);
        if (before != nullptr && controllerNumber(*before) == number)
            return false;
    }
    return true;
}

bool QorPlayback::checkBeforeChanges()
{
    // In the order the playback makes them.
    std::vector<Failure> failures;
    for (unsigned long s = 0; s < saved_.getNumAdapters(); ++s) {
        const Adapter* saved = saved_.getAdapter(s);
        if (saved == nullptr)
            continue;
        if (!hasLiveOfItsOwn(s)) {
            failures.push_back({Check::NoLiveOfItsOwn, saved, 0, true, false});
            continue;
        }
        Adapter& live = *QorPlaybackMembers::lastWithNumber(live_, controllerNumber(*saved));
        // Logical drives are made only on a controller that holds none.
        if (live.getLogicalDrive(0) == nullptr && !isBrisnelController(&live)) {
            for (unsigned long d = 0; saved->getLogicalDrive(d) != nullptr; ++d) {
                const LogicalDrive& drive = *saved->getLogicalDrive(d);
                if (drive.getHardDriveVector().empty())
                    failures.push_back({Check::NoMembers, saved, drive.getAddr().getLogicalDriveID(), true, true});
            }
        }
        const std::vector<HardDrive*> savedDrives = hardDrivesOf(*saved);
        const std::vector<HardDrive*> liveDrives = hardDrivesOf(live);
        if (savedDrives.size() != liveDrives.size()) {
            failures.push_back({Check::DriveCount, saved, 0, true, false});
            continue;
        }
        for (const HardDrive* drive : savedDrives)
            if (!QorPlaybackMembers::hasDevice(liveDrives, drive->getDeviceID()))
                failures.push_back({Check::DriveNotFound, saved, drive->getDeviceID(), true, false});
    }

    std::size_t stop = 0;
    while (stop < failures.size() && passesOver(failures[stop].underForceAll, failures[stop].underLogicalSize))
        ++stop;
    if (stop == failures.size())
        return true;
    for (std::size_t i = 0; i <= stop; ++i) {
        const Failure& failure = failures[i];
        const uint64_t number = controllerNumber(*failure.saved);
        switch (failure.check) {
        case Check::NoLiveOfItsOwn:
            lineNoLiveOfItsOwn(*failure.saved);
            break;
        case Check::DriveCount:
            lineDriveCountDiffers(number);
            break;
        case Check::DriveNotFound:
            lineDriveNotFound(number, failure.object);
            break;
        case Check::NoMembers:
            lineNoMembers(number, failure.object);
            break;
        }
    }
    result_.ReturnCode = -1;
    return false;
}

void QorPlayback::lineNoLiveOfItsOwn(const Adapter& saved)
{
    // The number as the file gives it, whatever its width.
    const uint64_t number = controllerNumber(saved);
    const std::string adapter = number == Addr::Unset ? std::string("without a number") : std::to_string(number);
    const std::string text = "Unmatched adapter : The adapter " + adapter +
                             " from input XML has no adapter of its own present in the system";
    lineF1(text.c_str());
}

void QorPlayback::lineDriveCountDiffers(uint64_t controller)
{
    lineAfterStamp("   Unequal physical drives in Controller " + std::to_string(static_cast<int>(controller)) +
                       "    : The physical drives from input XML varies from actual physical drives present in the system. \n",
                   "Unequal physical drives  : The physical drives from input XML varies from actual physical drives "
                   "present in the system");
}

void QorPlayback::lineDriveNotFound(uint64_t controller, uint64_t device)
{
    lineAfterStamp("   Controller " + std::to_string(static_cast<int>(controller)) +
                       "   Could not find The Hard drive with device ID " + std::to_string(static_cast<int>(device)) +
                       ".\n",
                   "Could not find The Hard drive");
}

void QorPlayback::lineNoMembers(uint64_t controller, uint64_t logical)
{
    lineF4(controller, "Logical Drive", logical,
           "Error in creating logical drive. No Physical drive found with specified DeviceID", true);
}
