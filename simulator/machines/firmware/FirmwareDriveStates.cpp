// A firmware-API adapter's drive-state requests: the target device control
// request (80) with its action word, down (6) or enable (5), for the drive
// its device handle names. A member taken down is rebuilt on a spare that
// serves its logical drive.
#include "simulator/aac/AacAdapter.h"
#include "simulator/aac/jobs/AacSpareRebuild.h"
#include "simulator/aac/logical/AacDriveSlices.h"
#include "simulator/machines/firmware/FirmwareAdapterServices.h"

#include <map>

namespace Sim {
namespace Machines {

namespace {

constexpr uint32_t TargetDeviceControl = 80;
constexpr uint32_t ActionEnable = 5, ActionDown = 6;
constexpr uint32_t StatusOk = 0, StatusBadHandle = 10001, StatusNotSupported = 10004, StatusBadLength = 22;

} // namespace

void addDriveStateRequests(AacAdapter& adapter, const AacDriveSlices& slices,
                           const std::vector<std::pair<uint32_t, uint32_t>>& capacities,
                           std::shared_ptr<AacSpareRebuild> rebuilds)
{
    const std::map<uint32_t, uint32_t> byHandle(capacities.begin(), capacities.end());
    // A copy shares the slices' state, which the adapter keeps.
    const AacDriveSlices drives = slices;
    adapter.setDeviceControlHandler(TargetDeviceControl, [byHandle, drives, rebuilds](const AacAdapter::DeviceControl& request,
                                                                           Aac::Bytes data) {
        if (data.size() < 4)
            return StatusBadLength;
        const auto drive = byHandle.find(request.handle);
        if (drive == byHandle.end())
            return StatusBadHandle;
        switch (data.u32(0)) {
        case ActionDown:
            if (!drives.setCapacity(drive->first, 0))
                return StatusBadHandle;
            rebuilds->memberFailed(drive->first);
            return StatusOk;
        case ActionEnable:
            return drives.setCapacity(drive->first, drive->second) ? StatusOk : StatusBadHandle;
        default:
            return StatusNotSupported;
        }
    });
}

} // namespace Machines
} // namespace Sim
