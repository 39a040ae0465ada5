/*
 * Hooks a drive's new-revision callback so that the controller's stored identify record for that
 * drive carries the new revision text. The record is fetched when the callback runs, not when it
 * is set, so changes made to its other bytes in the meantime survive the write back.
 */
#include "simulator/machines/framework/FrameworkDriveRevisions.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/bmic/BmicControllerProfile.h"

#include <algorithm>
#include <string>
#include <vector>

namespace Sim {
namespace Machines {

namespace {

constexpr std::size_t RevisionAt = BmicField::PhysicalDevice::FirmwareRevision, RevisionLength = 8;

} // namespace

void followDriveRevision(SimDisk& disk, const std::shared_ptr<BmicController>& controller, uint16_t number)
{
    // The identify record is addressed by the drive's number.
    const uint32_t parameter = bmicPhysicalDriveParameter(number);
    const uint16_t index = bmicPhysicalDriveIndex(number);
    // Held weakly: the controller's storage model holds the disk.
    const std::weak_ptr<BmicController> held = controller;
    disk.onNewRevision = [held, parameter, index](const std::string& revision) {
        const std::shared_ptr<BmicController> answering = held.lock();
        if (!answering)
            return;
        std::vector<uint8_t> record = answering->blockOf(BmicOpcode::IdentifyPhysicalDevice, parameter, index);
        // A record too short to hold the whole field is left as it is, not grown.
        if (record.size() < RevisionAt + RevisionLength)
            return;
        // Cut or space-padded to exactly eight bytes, so "1.20" is stored with four trailing
        // spaces and nothing of a longer old revision remains.
        std::string field = revision.substr(0, RevisionLength);
        field.resize(RevisionLength, ' ');
        std::copy(field.begin(), field.end(), record.begin() + RevisionAt);
        answering->setBlock(BmicOpcode::IdentifyPhysicalDevice, parameter, index, std::move(record));
    };
}

} // namespace Machines
} // namespace Sim
