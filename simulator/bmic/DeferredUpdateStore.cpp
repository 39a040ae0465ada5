/*
 * Collects firmware segments per drive through write hooks and serves part of a queued package
 * through a read hook. The hooks share ownership of the store with the caller, who can inspect the
 * same packages. Segments come first, then the status write that queues them, and then the sense
 * read has data.
 */
#include "simulator/bmic/DeferredUpdateStore.h"

#include "simulator/bmic/BmicCdb.h"
#include "simulator/bmic/BmicOpcodes.h"

namespace Sim {

namespace {

constexpr std::size_t StatusAndRequestFrom = 48, StatusAndRequestBytes = 156;

uint16_t driveOf(const BmicController::Request& request)
{
    // A CDB too short to hold both drive bytes counts as drive 0.
    return request.cdb.size() >= 10 ? bmicPhysicalDrive(request.cdb) : 0;
}

} // namespace

std::shared_ptr<DeferredUpdateStore> DeferredUpdateStore::keepOn(BmicController& controller)
{
    // The hooks run under the controller's lock, one at a time.
    std::shared_ptr<DeferredUpdateStore> store(new DeferredUpdateStore());
    controller.onWrite(BmicOpcode::WriteDeferredUpdate, [store](const BmicController::Request& request, BmicController::Fault&) {
        Held& held = store->held_[driveOf(request)];
        // Starting over also clears the queued mark, so the drive must be queued again. Other
        // segments are appended in order of arrival.
        if (request.cdb.size() >= 10 && request.cdb[4] == 1)
            held = Held();
        held.package.insert(held.package.end(), request.dataOut.begin(), request.dataOut.end());
        return false;
    });
    controller.onWrite(BmicOpcode::SetDeferredUpdateStatus, [store](const BmicController::Request& request, BmicController::Fault&) {
        const std::vector<uint8_t>& value = request.dataOut;
        Held& held = store->held_[driveOf(request)];
        // Queueing needs at least 204 bytes (48 + 156), so the read hook can copy its range
        // without running past the end. Any other value or a shorter package clears the mark.
        held.queued = value.size() >= 4 && value[0] == 2 && value[1] == 0 && value[2] == 0 && value[3] == 0 &&
                      held.package.size() >= StatusAndRequestFrom + StatusAndRequestBytes;
        return false;
    });
    controller.onRead(BmicOpcode::SenseDeferredUpdateStatus, [store](const BmicController::Request& request) {
        // Looks up without creating an entry for a drive that was sent nothing.
        auto it = store->held_.find(driveOf(request));
        if (it == store->held_.end() || !it->second.queued)
            return std::vector<uint8_t>();
        const auto from = it->second.package.begin() + StatusAndRequestFrom;
        return std::vector<uint8_t>(from, from + StatusAndRequestBytes);
    });
    return store;
}

std::vector<uint8_t> DeferredUpdateStore::package(uint16_t drive) const
{
    auto it = held_.find(drive);
    return it != held_.end() ? it->second.package : std::vector<uint8_t>();
}

bool DeferredUpdateStore::queued(uint16_t drive) const
{
    auto it = held_.find(drive);
    return it != held_.end() && it->second.queued;
}

} // namespace Sim
