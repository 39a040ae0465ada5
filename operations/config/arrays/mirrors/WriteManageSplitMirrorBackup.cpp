/*
 * Manages an array whose mirror was split with a backup: it joins the two halves again, keeping
 * the data of either side, or turns the backup into an ordinary visible array. GetSyncableArray
 * finds the backup that belongs to an array, and the filter, the capability and the visit all
 * build on it. The visit turns the action into either a set of source drives for a join or an
 * array to activate, and refuses the action when neither results. A join sends one command per
 * pair and returns; an activation rewrites the backup's records one by one and may then rescan the
 * bus.
 */
#include "operations/config/arrays/mirrors/WriteManageSplitMirrorBackup.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/LogicalDriveMapField.h"
#include "operations/config/arrays/mirrors/SplitMirrorPairs.h"
#include "operations/config/arrays/SplitMirrorRecord.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/search/DevicesDown.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/filters/LogicalDriveDeletionFilters.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "schema/filters/SplitMirrorFilters.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/commands/CommandTransports.h"
#include "common/bytes/WireBytes.h"

#include <vector>

namespace Operations {

namespace {

namespace Names = Interface::KAVUMod::Capability;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Drives = SplitMirrorPairs::Drives;
namespace Field = Schema::LogicalDriveConfigField;
namespace Record = SplitMirrorRecord;

constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* StatusOk = "ATTR_VALUE_STATUS_OK";
constexpr const char* ArrayType = "ATTR_NAME_ARRAY_TYPE";
constexpr const char* Primary = "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY";
constexpr const char* Orphan = "ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN";
constexpr const char* ActionName = "ATTR_NAME_SPLIT_MIRROR_ACTION";
constexpr const char* Activate = "ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP";
constexpr const char* Remirror = "ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR";
constexpr const char* Rollback = "ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK";

using SplitMirrorPairs::byDataOffset;
using SplitMirrorPairs::crossSigned;

// Levels that already hold two copies; joining such halves makes a three-way mirror, while RAID 0
// halves make a two-way one.
bool isMirrorLevel(const Core::Device& drive)
{
    return drive.hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_1") ||
           drive.hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_10");
}

// A volume shown to the host again, no longer a backup nor half of a set.
void clearBackupMarks(Common::WireBytes& fields)
{
    // The mask clears one bit and leaves the other flags of the byte; the cast is needed because ~
    // works on int.
    fields.set8(Field::BIOSDisableFlag, static_cast<uint8_t>(fields.u8(Field::BIOSDisableFlag) & ~Record::Hidden));
    fields.set8(Field::LogicalDriveProperty,
                static_cast<uint8_t>(fields.u8(Field::LogicalDriveProperty) & ~Record::BackupVolume));
    // With the signature at zero the volume names no other half, so crossSigned no longer pairs it
    // with a former partner that has a signature of its own.
    fields.setLe32(Field::OtherVolumeSignature, 0);
    fields.setLe32(Field::BackupTimestamp, 0);
}

bool anySet(const DriveMap& map)
{
    return map.count() != 0;
}

// Holds no operation and no state: the partner search is static, so the filter can run it by
// itself. The unnamed namespace keeps the class apart from the one of the same name in the join
// operation.
class WriteJoinArrayFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        // Null for a device that is not an array; the test for a saved array below turns that into
        // a refusal.
        const auto* array = dynamic_cast<const Schema::Array*>(device.get());
        const DevicePtr controller = arrayControllerFinder(device);
        const bool nway = controller && controller->hasAttributeAndIs("ATTR_NAME_NWAY_MIRRORING_SUPPORTED",
                                                                      "ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_TRUE");
        FilterChain chain(device);
        chain.apply(FilterControllerStatus())
            .apply(FilterIsNotCaching())
            .apply(FilterMirrorBackupAndRollbackSupported())
            .step([&](Core::FilterReturn& result) {
                if (!device->hasAttributeAndIs(Status, StatusOk) &&
                    !device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"))
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK";
                // Overwrites the general reason set just above, since an initializing array is
                // also not OK.
                if (device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"))
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE";
            })
            .test([&] { return array != nullptr && anySet(array->logicalDriveMap()); },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED")
            .step([&](Core::FilterReturn& result) {
                for (const auto& drive : Schema::devicesDown(device, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}})) {
                    // Keeps the reason of the first drive refused; later drives are not looked at.
                    if (!result)
                        break;
                    if (!drive->hasAttributeAndIs(Status, StatusOk))
                        result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK";
                    else if (!drive->hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_0") &&
                             !(nway && isMirrorLevel(*drive)))
                        result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0";
                }
            })
            .step([&](Core::FilterReturn& result) {
                // A primary needs its backup at hand, whereas an orphaned backup has no partner
                // and passes without a search. Any other array type, a backup that still has its
                // primary included, is refused here.
                if (device->hasAttributeAndIs(ArrayType, Primary)) {
                    if (!WriteManageSplitMirrorBackup::GetSyncableArray(device))
                        result = "ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND";
                } else if (!device->hasAttributeAndIs(ArrayType, Orphan)) {
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE";
                    result.Comment("Array type is not Split Mirror Set Backup Orphan");
                }
            });
        return chain.result();
    }
};

} // namespace

std::string WriteManageSplitMirrorBackup::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_SPLIT_MIRROR_BACKUP;
}

Common::shared_ptr<Core::Filter> WriteManageSplitMirrorBackup::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteJoinArrayFilter>());
}

Common::shared_ptr<Core::Device> WriteManageSplitMirrorBackup::GetSyncableArray(Common::shared_ptr<Core::Device> array)
{
    const DevicePtr controller = arrayControllerFinder(array);
    if (!array || !controller)
        return DevicePtr();
    // Sorted by data offset, as the candidates' drives are below, so that equal indexes form a
    // pair.
    const Drives own = byDataOffset(array);
    const std::string number = array->getValueFor("ATTR_NAME_ARRAY_NUMBER");
    for (const auto& candidate : Schema::devicesDown(controller, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY"}})) {
        // The visited array is itself among the controller's arrays and is passed over by its
        // number.
        if (!candidate || candidate->getValueFor("ATTR_NAME_ARRAY_NUMBER") == number)
            continue;
        const Drives theirs = byDataOffset(candidate);
        // An empty list has to be refused explicitly, because the loop below would leave matches
        // true for it. The equal sizes keep theirs[i] within range.
        if (!array->hasAttribute("ATTR_NAME_INTERFACE") ||
            !candidate->hasAttributeAndIs("ATTR_NAME_INTERFACE", array->getValueFor("ATTR_NAME_INTERFACE")) ||
            own.empty() || own.size() != theirs.size())
            continue;
        bool matches = true;
        for (std::size_t i = 0; i < own.size() && matches; ++i) {
            const auto* g = dynamic_cast<const Schema::LogicalDrive*>(own[i].get());
            const auto* c = dynamic_cast<const Schema::LogicalDrive*>(theirs[i].get());
            // The null tests come first, as the sibling test uses both pointers. The last
            // condition gives the search a direction: the candidate's drives must be the backup
            // side, so a primary finds its backup but a backup does not find its primary.
            matches = g != nullptr && c != nullptr && crossSigned(*own[i], *theirs[i]) &&
                      own[i]->hasAttributeAndIs(Status, StatusOk) && theirs[i]->hasAttributeAndIs(Status, StatusOk) &&
                      g->isSplitMirrorSibling(controller, *c) &&
                      theirs[i]->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_TYPE",
                                                   "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP");
        }
        // The first array whose pairs all match is taken, and later candidates are not compared.
        if (matches)
            return candidate;
    }
    return DevicePtr();
}

void WriteManageSplitMirrorBackup::SetLogicalDrives(Common::shared_ptr<Core::Device> device, LogicalDriveMap& map)
{
    // Adds to the map without clearing it, so the caller passes an empty one to get the drives of
    // just this array.
    for (const auto& drive : Schema::devicesDown(device, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_LOGICAL_DRIVE"}}))
        map.set(Common::toWord(drive->getValueFor("ATTR_NAME_DRIVE_NUMBER")));
}

Common::shared_ptr<Core::Capability> WriteManageSplitMirrorBackup::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    // The offered actions follow the same cases that visit accepts: activation alone for an
    // orphan, all three for an array with a syncable backup, and an empty action class otherwise.
    CapabilityPtr root(new Core::Capability());
    CapabilityPtr actions(new CapabilityClass(ActionName, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                              Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                              Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    if (device && device->hasAttributeAndIs(ArrayType, Orphan)) {
        actions->Subscribe(CapabilityPtr(new CapabilityInstance(Activate, true, false)));
    } else if (GetSyncableArray(device)) {
        // The first instance is marked as the default, so an array with a backup defaults to
        // remirroring.
        actions->Subscribe(CapabilityPtr(new CapabilityInstance(Remirror, true, false)));
        actions->Subscribe(CapabilityPtr(new CapabilityInstance(Rollback, false, false)));
        actions->Subscribe(CapabilityPtr(new CapabilityInstance(Activate, false, false)));
    }
    root->Subscribe(actions);
    return root;
}

Core::OperationReturn WriteManageSplitMirrorBackup::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const DevicePtr arrayPtr = array.getDevicePtr();
    const DevicePtr controller = arrayControllerFinder(arrayPtr);
    if (!hasArgument(ActionName)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", ActionName, result);
        return result;
    }
    const bool orphan = array.hasAttributeAndIs(ArrayType, Orphan);
    // Searched for again at the time of the visit, so the action is judged by the devices as they
    // are now and not by an earlier capability.
    const DevicePtr partner = GetSyncableArray(arrayPtr);
    // Marks the logical drives whose data is kept in a join; it stays empty for an activation.
    LogicalDriveMap sources = Schema::emptyLogicalDriveMap(array.maxLogicalUnits());
    const std::string action = getArgValue(ActionName);

    // After the cases below either joining is set, or activated points to an array, or neither;
    // the last means that the action is refused.
    bool joining = false;
    DevicePtr activated;
    if (orphan) {
        if (action == Activate)
            activated = arrayPtr;
    } else if (partner) {
        if (action == Remirror) {
            // Remirroring keeps the visited array's data, so its drives are the sources and the
            // backup's are ended.
            SetLogicalDrives(arrayPtr, sources);
            joining = true;
        } else if (action == Rollback) {
            // Rolling back keeps the backup's data, so the partner's drives are the sources and
            // the visited array's own drives give way.
            SetLogicalDrives(partner, sources);
            joining = true;
        } else if (action == Activate) {
            // For a primary the backup is what gets activated; the visited array's records are not
            // rewritten.
            activated = partner;
        }
    }
    // Neither a join nor an activation: the array's situation does not
    // allow the action, and nothing is touched.
    if (!joining && !activated)
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", ActionName, result);
    if (!result)
        return result;

    const unsigned short units = array.maxPhysicalUnits();
    BMICDevice& transport = array;
    if (joining) {
        // The joined volumes span the data drives of both halves, so the map and the drive count
        // below come from this union.
        PhysicalDriveMap both = array.dataDriveList();
        if (const auto* other = dynamic_cast<const Schema::Array*>(partner.get()))
            both.orIn(other->dataDriveList());
        const auto drives = static_cast<uint16_t>(both.count());
        const Drives own = byDataOffset(arrayPtr);
        const Drives theirs = byDataOffset(partner);
        // Pairs are checked one at a time as they are joined, so a mismatch stops the loop after
        // earlier pairs have been sent.
        for (std::size_t i = 0; i < own.size() && result; ++i) {
            // A missing partner counts as one whose signatures do not match.
            if (i >= theirs.size() || !crossSigned(*own[i], *theirs[i])) {
                result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILED");
                result.Receive(Core::Attribute("ATTR_NAME_OPERATION_FAILURE_REASON",
                                               "ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH"));
                break;
            }
            // Decides the direction for this pair. With own drive 1 and partner 4, remirroring has
            // set 1, so 1 is the source and 4 the other; a rollback has set 4, which swaps them.
            const bool ownIsSource = sources.isSet(SplitMirrorPairs::numberOf(own[i]));
            const DevicePtr& source = ownIsSource ? own[i] : theirs[i];
            const DevicePtr& other = ownIsSource ? theirs[i] : own[i];
            SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(SplitMirrorPairs::numberOf(source));
            // The source's record is the starting point, so the joined volume keeps the settings
            // of the side whose data is kept.
            if (!WholeRecord::sense(sense, transport, result))
                break;
            Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> join(sense.payload.bytes(), sense.payload.size());
            Common::WireBytes fields(join.bytes(), join.size());
            // Both places that will be written must lie inside the record that was read; otherwise
            // nothing is sent for this pair.
            if (!dataDriveMapField().fitsIn(fields, units) || !fields.has(Record::OtherVolumeDriveNumber, 2)) {
                result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
                break;
            }
            fields.setLe16(Record::OtherVolumeDriveNumber, SplitMirrorPairs::numberOf(other));
            // One mirrored half is enough to choose the three-way layout, so both sides are asked.
            if (isMirrorLevel(*own[i]) || isMirrorLevel(*theirs[i])) {
                fields.setLe16(Field::FaultToleranceMode, Record::NWayMirror);
                // Two thirds of the drives hold copies: 6 drives give 2 * 6 / 3 = 4.
                fields.setLe16(Field::DrivesConsumedForFaultTolerance, static_cast<uint16_t>(2 * drives / 3));
            } else {
                // A two-way mirror keeps half its drives as copies; left as
                // read (none, from RAID 0 halves) the record describes no
                // valid layout and is not stamped.
                fields.setLe16(Field::FaultToleranceMode, Record::Mirror);
                // With 4 drives 2 are copies.
                fields.setLe16(Field::DrivesConsumedForFaultTolerance, static_cast<uint16_t>(drives / 2));
            }
            fields.setLe16(Field::AssignedDrives, drives);
            dataDriveMapField().store(fields, units, both);
            // The flag tells the controller which kind of join is meant; the choice of source
            // above has to agree with it.
            fields.set8(Record::BreakUpFlags, action == Rollback ? Record::Rollback : Record::Remirror);
            // The source may be the hidden backup, as in a rollback, and the joined volume must
            // not keep those marks.
            clearBackupMarks(fields);
            // Comes after the last change to the record, so that what is stamped is what is sent.
            // A failed stamp ends the loop before the command goes out.
            if (!Schema::LogicalDrive::Stamp(controller, transport, join)) {
                result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
                break;
            }
            SetLogicalDriveCommand<JoinSplitLogicalDriveTrait> command(SplitMirrorPairs::numberOf(source), join.bytes(),
                                                                       join.size());
            DeviceCommandReturn::executeCommand(command, transport, result);
        }
        return result;
    }

    // Reached only for an activation, since a join has returned above. The drives are handled in
    // data offset order until one fails.
    for (const auto& device : byDataOffset(activated)) {
        if (!result)
            break;
        auto* drive = dynamic_cast<Schema::LogicalDrive*>(device.get());
        // Devices that are no logical drive are passed over without failing the activation.
        if (drive == nullptr)
            continue;
        // Here each logical drive carries its own commands, unlike the join, which sends them
        // through the visited array.
        BMICDevice& own = *drive;
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(drive->logicalDriveNumber());
        if (!WholeRecord::sense(sense, own, result))
            break;
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> record(sense.payload.bytes(), sense.payload.size());
        Common::WireBytes fields(record.bytes(), record.size());
        if (!dataDriveMapField().fitsIn(fields, units)) {
            result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
            break;
        }
        // Writes back the drives just read, so activation changes the marks of the volume but not
        // its members.
        dataDriveMapField().store(fields, units, dataDriveMapField().read(fields, units));
        clearBackupMarks(fields);
        if (!Schema::LogicalDrive::Stamp(controller, own, record)) {
            result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
            break;
        }
        // An ordinary configuration write and not the join command, because no other volume is
        // involved.
        SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(drive->logicalDriveNumber(), record.bytes(),
                                                                      record.size());
        DeviceCommandReturn::executeCommand(set, own, result);
    }
    // An activated volume is no longer hidden, and the rescan lets the host notice it. It also
    // runs when the loop stopped early, since drives before the failure may already be visible.
    if (BusRescanSwitches::isBusScanAllowed()) {
        // A null controller, or one that is no SCSI device, gives null and skips the rescan
        // without changing the result.
        if (auto* scsi = dynamic_cast<SCSIDevice*>(controller.get()))
            scsi->rescanScsiBus();
    }
    return result;
}

} // namespace Operations
