#include "simulator/machines/firmware/FirmwareDriveUpdates.h"

#include "simulator/aac/physical/AacPhyDevOperations.h"
#include "simulator/drives/SimDisk.h"

#include <set>
#include <string>

namespace Sim {
namespace Machines {

namespace {

// The product identification of standard INQUIRY data.
constexpr std::size_t ProductAt = 16, ProductLength = 16;

} // namespace

void addDriveFirmwareUpdates(const std::shared_ptr<AacAdapter>& adapter, const AacBusModel& buses,
                             const StorageModel& drives)
{
    const std::vector<AacDrive>& listed = adapter->model().drives;
    std::set<uint32_t> slices;
    for (std::size_t n = 0; n < listed.size(); ++n) {
        slices.insert(static_cast<uint32_t>(n));
        const AacDrive& drive = listed[n];
        const std::shared_ptr<SimDisk> disk = std::dynamic_pointer_cast<SimDisk>(
            drives.atBtl(static_cast<uint8_t>(drive.bus), static_cast<uint8_t>(drive.target), 0));
        if (!disk || disk->inquiry.size() < ProductAt + ProductLength)
            continue;
        disk->firmware = std::make_shared<SimDriveFirmware>(
            std::string(disk->inquiry.begin() + ProductAt, disk->inquiry.begin() + ProductAt + ProductLength));
        // A copy of the bus model shares the adapter's records.
        AacBusModel records = buses;
        const uint32_t handle = buses.handleOf(drive.bus, drive.target, 0);
        // The image's pieces the disk kept count as its changes; the
        // adapter's record follows the revision the disk reports.
        disk->onNewRevision = [records, handle](const std::string& revision) mutable {
            records.setRevision(handle, revision);
        };
    }
    AacDriveProtection::offer(*adapter, slices);
}

} // namespace Machines
} // namespace Sim
