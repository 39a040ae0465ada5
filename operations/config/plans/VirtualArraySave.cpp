// Validating and committing an array plan: every planned drive valid and
// the drives within the array's space; the changed drives written in an
// order in which none runs into a neighbour's extent still live on the
// controller, each configuration sensed, rewritten from the plan and sent
// back.
#include "operations/config/plans/VirtualArray.h"

#include "common/containers/Algorithms.h"
#include "common/streams/DebugLogger.h"
#include "operations/config/caching/WriteManageLogicalDriveAcceleration.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "schema/logical/Array.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/encryption/Encryption.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/CommandTransports.h"
#include "common/bytes/WireBytes.h"
#include "transport/records/bmic/logical/LogicalDriveStatusLayout.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int PlanLogMask = 2;
constexpr std::size_t UnitStatus = StructureLayouts::LogicalDriveStatusLayout::UnitStatus;
constexpr std::size_t EncryptionFlags = StructureLayouts::LogicalDriveStatusLayout::EncryptionFlags;
// The same bit UpdateConfigBuffer sets or clears in MoreUnitFlags. The two constants have to
// agree, or save would miss a drive that changes its path.
constexpr uint8_t IoBypassBit = 0x08;

} // namespace

// Fit is judged by the drive with the highest planned offset alone, so the list need not be sorted
// for this test. An empty plan ends at block 0 and passes. `ignoreFit` skips the space test but
// not the checks on the single drives.
bool VirtualArray::isValid(bool ignoreFit)
{
    unsigned long long largestOffset = 0;
    unsigned long long end = 0;
    for (const VirtualLogicalDrive& drive : m_logicalDrives) {
        if (!drive.isValid()) {
            Common::DebugLogger::Log(PlanLogMask, "Logical drive is not valid");
            return false;
        }
        // The comparison includes equality so that a drive at offset 0 is picked up at the start;
        // otherwise a plan with one drive would report an end of 0.
        if (drive.m_planned.dataOffset >= largestOffset) {
            largestOffset = drive.m_planned.dataOffset;
            end = drive.m_planned.dataOffset + drive.m_planned.blocksPerDrive;
        }
    }
    if (ignoreFit || space() >= end)
        return true;
    Common::DebugLogger::Log(PlanLogMask, "Logical drives do not fit on array");
    return false;
}

// Orders the changed drives by repeated scans. A drive may be written once its planned extent
// clears the extents its neighbours hold now. Take A at 0 and B at 100, both 100 blocks long, with
// A to grow to 150 and B to move to 150. A would run into B, so it waits; B has room and goes
// first, and then A fits.
VirtualArray::LogicalDriveList VirtualArray::scheduledLogicalDrives()
{
    LogicalDriveList pending;
    for (const VirtualLogicalDrive& drive : m_logicalDrives)
        if (drive.wasModified())
            pending.push_back(drive);
    LogicalDriveList result;
    while (!pending.empty()) {
        bool scheduled = false;
        for (auto p = pending.begin(); p != pending.end(); ++p) {
            // The pending entry is matched by number to the plan's own element, because the
            // neighbours are found through its place in that list.
            auto planned = Common::find(m_logicalDrives.begin(), m_logicalDrives.end(), *p);
            if (planned == m_logicalDrives.end()) {
                pending.erase(p);
                scheduled = true;
                break;
            }
            const bool first = planned == m_logicalDrives.begin();
            const bool last = std::next(planned) == m_logicalDrives.end();
            const VirtualLogicalDrive::Layout& mine = planned->m_planned;
            const bool afterPrevious =
                first || mine.dataOffset >= std::prev(planned)->m_current.dataOffset +
                                                std::prev(planned)->m_current.blocksPerDrive - 1;
            const bool beforeNext = last || mine.dataOffset + mine.blocksPerDrive - 1 <= std::next(planned)->m_current.dataOffset;
            if (!afterPrevious || !beforeNext)
                continue;
            // Marking the drive as already moved is what frees its old extent for the neighbours
            // in later scans. It changes the plan itself, so m_current no longer tells the old
            // position afterwards.
            planned->m_current.dataOffset = mine.dataOffset;
            planned->m_current.blocksPerDrive = mine.blocksPerDrive;
            result.push_back(*planned);
            pending.erase(p);
            scheduled = true;
            // The erase has changed the list being walked, and a neighbour skipped earlier may fit
            // now, so the scan starts over.
            break;
        }
        // A full scan that schedules nothing never ends: the drives left
        // cannot be written in any order.
        if (!scheduled) {
            Common::DebugLogger::Log(PlanLogMask, "Logical drives cannot be committed in any order");
            break;
        }
    }
    // Drives that could not be placed are missing here; save notices by comparing counts.
    return result;
}

// Checks the plan, orders the changed drives, then senses, rewrites and sends one record at a
// time. The loop ends at the first result that is a failure, and m_committedDrives tells how many
// writes had succeeded by then.
Core::OperationReturn VirtualArray::save(bool drivesReplaced)
{
    Core::OperationReturn result;
    m_committedDrives = 0;
    auto* array = dynamic_cast<Schema::Array*>(m_array.get());
    const Common::shared_ptr<Core::Device> controller = arrayControllerFinder(m_array);
    // With exchanged drives the fit test is skipped. A device that is not an Array gives a null
    // pointer and is refused before the transport is taken from it.
    if (array == nullptr || !isValid(drivesReplaced))
        return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    // Counted before the scheduling, which sets the current offset and length to the planned ones.
    // A drive that only moves would no longer count as modified afterwards, and the comparison
    // below would fail.
    const std::size_t changed = static_cast<std::size_t>(
        std::count_if(m_logicalDrives.begin(), m_logicalDrives.end(),
                      [](const VirtualLogicalDrive& drive) { return drive.wasModified(); }));
    LogicalDriveList commits = scheduledLogicalDrives();
    // Nothing is written when some changed drive could not be placed.
    if (commits.size() != changed)
        return Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
    BMICDevice& transport = *array;
    bool rescan = false;
    for (auto it = commits.begin(); it != commits.end() && result; ++it) {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(it->m_number);
        if (!WholeRecord::sense(sense, transport, result))
            break;
        // The edits go into this record, built from the payload just sensed, so fields the plan
        // does not touch go back with the values the controller reported.
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> record(sense.payload.bytes(), sense.payload.size());
        bool failed = false;
        bool encrypted = false;
        // The status matters only after an exchange of drives, where it selects the write command
        // and decides on the plaintext step.
        if (drivesReplaced) {
            SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(it->m_number);
            if (DeviceCommandReturn::executeCommand(status, transport, result)) {
                const Common::WireBytes bytes(status.payload.bytes(), status.payload.size());
                failed = bytes.u8(UnitStatus) == 1;
                encrypted = (bytes.u8(EncryptionFlags) & 0x01) != 0;
            }
        }
        // Has to be read before UpdateConfigBuffer overwrites the flag in this same record.
        const bool bypassBefore = (record.bytes()[Schema::LogicalDriveConfigField::MoreUnitFlags] & IoBypassBit) != 0;
        bool wanted = false;
        // A record whose maps have no place is not sent; the drives written
        // before it stay written.
        if (!it->UpdateConfigBuffer(controller, transport, record, m_spareDrives, wanted, m_physicalDriveBlockSize)) {
            result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
            break;
        }
        // Gathered over the drives, so one exposed drive is enough for a single bus rescan at the
        // end.
        rescan = rescan || wanted;
        // A drive newly on the I/O bypass path leaves the controller cache;
        // the configuration is written whatever that answers.
        if (!bypassBefore && (record.bytes()[Schema::LogicalDriveConfigField::MoreUnitFlags] & IoBypassBit) != 0) {
            Common::list<unsigned short> bypassing;
            bypassing.push_back(it->m_number);
            Operations::WriteManageLogicalDriveAcceleration::UpdateControllerCacheState(controller, false, bypassing);
        }
        // After an exchange, a drive reported as failed has its configuration set anew. The
        // others, including healthy drives of the same exchange, go through the change command.
        if (drivesReplaced && failed) {
            SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(it->m_number, record.bytes(), record.size());
            if (DeviceCommandReturn::executeCommand(write, transport, result))
                ++m_committedDrives;
            // The controller's own mode bits decide, not an attribute read
            // at discovery.
            if (!encrypted && controller) {
                Encryption encryption(controller);
                if (encryption.IsEncryptionOn())
                    encryption.SetVolumeToPlainText(it->m_number, result);
            }
        } else {
            SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait> write(it->m_number, record.bytes(), record.size());
            if (DeviceCommandReturn::executeCommand(write, transport, result))
                ++m_committedDrives;
        }
    }
    // Runs even when a later drive failed, since earlier records may already be on the controller.
    // A null controller casts to null and skips the rescan.
    if (rescan && Operations::BusRescanSwitches::isBusScanAllowed()) {
        if (auto* scsi = dynamic_cast<SCSIDevice*>(controller.get()))
            scsi->rescanScsiBus();
    }
    return result;
}
