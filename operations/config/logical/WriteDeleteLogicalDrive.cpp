#include "operations/config/logical/WriteDeleteLogicalDrive.h"

#include "common/text/Conversion.h"
#include "common/streams/DebugLogger.h"
#include "core/capabilities/Capability.h"
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/CommandManager.h"
#include "operations/config/plans/HistoryReplay.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/VirtualArray.h"
#include "operations/config/logical/VolumePartitionProbe.h"
#include "operations/config/arrays/spares/WriteSetSpareMode.h"
#include "operations/discovery/rediscovery/WriteStorageReenumerate.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/LogicalDriveDeletionFilters.h"

#include <utility>

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* DriveNumber = "ATTR_NAME_DRIVE_NUMBER";
constexpr const char* TypeArray = "ATTR_VALUE_TYPE_ARRAY";
constexpr const char* TypeLogicalDrive = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
constexpr const char* StatusFailure = "ATTR_VALUE_STATUS_FAILURE";
constexpr const char* CacheDestroyType = "ATTR_NAME_CACHE_DESTROY_TYPE";
constexpr const char* SkipUndo = "ATTR_NAME_SKIP_UNDO";
constexpr const char* SkipUndoTrue = "ATTR_VALUE_SKIP_UNDO_TRUE";
constexpr const char* PredictiveSpareRebuild = "ATTR_NAME_PREDICTIVE_SPARE_REBUILD";
constexpr const char* PredictiveSpareRebuildOn = "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED";
constexpr const char* SpareAssociation = "ASSOCIATION_SPARE_DRIVE";
constexpr const char* PartitionTableRestored = "ATTR_NAME_PARTITION_TABLE_RESTORED";
constexpr const char* PartitionTableRestoredFalse = "ATTR_VALUE_PARTITION_TABLE_RESTORED_FALSE";
constexpr int ConfigurationLogMask = 2;

// The operations a default restoration performs, in order.
constexpr const char* ManageControllerParameters = "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS";
constexpr const char* ManageAdvancedControllerParameters = "OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS";
constexpr const char* SetSpareMode = "OPERATION_WRITE_SET_SPARE_MODE";
constexpr const char* ManageArrayAccelerator = "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR";

Core::DeviceList findFrom(const DevicePtr& start, const char* name, const std::string& value,
                          Core::DeviceFinder::EnDirection direction, const char* type = nullptr)
{
    Core::DeviceList found;
    if (!start)
        return found;
    Core::DeviceFinder finder(start);
    if (type != nullptr)
        finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, type));
    if (name != nullptr)
        finder.AddAttribute(Core::Attribute(name, value));
    finder.find(found, direction);
    return found;
}

DevicePtr firstFrom(const DevicePtr& start, const char* name, const std::string& value,
                    Core::DeviceFinder::EnDirection direction, const char* type = nullptr)
{
    const Core::DeviceList found = findFrom(start, name, value, direction, type);
    return found.empty() ? DevicePtr() : *found.begin();
}

// Performs `name` on `device` with its capability's defaults; false when
// the device does not offer it.
bool performWithDefaults(const DevicePtr& device, const char* name, Core::OperationReturn& outcome)
{
    const Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(name);
    if (!operation)
        return false;
    operation->setDefaultArguments(device);
    outcome = device->perform(operation);
    return true;
}

} // namespace

std::string WriteDeleteLogicalDrive::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_DELETE_LOGICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteDeleteLogicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<FilterDeleteableLogicalDrive>());
}

Common::shared_ptr<Core::Capability> WriteDeleteLogicalDrive::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

std::string WriteDeleteLogicalDrive::ToString() { return "Undo Delete: " + m_controllerId; }

ConfigMod::Command::Notes WriteDeleteLogicalDrive::notes() const { return m_notes; }

void WriteDeleteLogicalDrive::record(const Core::Device& storage, const Core::Device& array, Schema::LogicalDrive& drive)
{
    m_controllerId = storage.getValueFor(UniqueId);
    m_logicalDriveNumber = drive.logicalDriveNumber();
    m_arrayId = array.getValueFor(UniqueId);
    m_volumeVisible = drive.hasAttributeAndIs("ATTR_NAME_IS_VOLUME_HIDDEN", "ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE")
                          ? "ATTR_VALUE_VOLUME_VISIBLE_FALSE"
                          : "ATTR_VALUE_VOLUME_VISIBLE_TRUE";
    m_raidLevel = drive.getValueFor("ATTR_NAME_RAID");
    m_stripeSize = drive.getValueFor("ATTR_NAME_STRIPE_SIZE");
    m_sectors = drive.getValueFor("ATTR_NAME_SECTORS");
    m_useableBlocks = drive.getValueFor("ATTR_NAME_USEABLE_BLOCKS");
    m_arrayAccelerator = drive.getValueFor("ATTR_NAME_ARRAY_ACCELERATOR");
    m_gpt = VolumePartitionProbe::validGptHeaders(drive);
    m_bHadMBR = Schema::LogicalDrive::HasMBR(drive);
}

Core::OperationReturn WriteDeleteLogicalDrive::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    const DevicePtr self = drive.getDevicePtr();

    const DevicePtr storage = storageSystemFinder(self);
    const DevicePtr arrayDevice = firstFrom(self, nullptr, std::string(), Core::DeviceFinder::UP, TypeArray);
    auto* array = dynamic_cast<Schema::Array*>(arrayDevice.get());
    if (!storage || array == nullptr) {
        result = Core::OperationReturn(StatusFailure);
        return result;
    }
    const bool predictive = storage->hasAttributeAndIs(PredictiveSpareRebuild, PredictiveSpareRebuildOn);
    const Core::DeviceList drives = findFrom(storage, nullptr, std::string(), Core::DeviceFinder::DOWN, TypeLogicalDrive);

    bool forced = true;
    if (hasArgument(CacheDestroyType)) {
        if (hasArgumentAndIs(CacheDestroyType, "ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE")) {
            forced = false;
        } else if (!hasArgumentAndIs(CacheDestroyType, "ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED")) {
            DeviceCommandReturn::ArgumentProblem(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                                 CacheDestroyType, result);
            return result;
        }
    }

    WriteDeleteLogicalDrive* entry = new WriteDeleteLogicalDrive();
    entry->record(*storage, *arrayDevice, drive);
    const unsigned short number = drive.logicalDriveNumber();
    const bool lastDeletable = arrayDevice->getValueFor("ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE") ==
                               drive.getValueFor(DriveNumber);

    array->RemoveLogicalDriveNumber(number);
    BMICDevice& transport = drive;
    result = Schema::LogicalDrive::deleteLuns(drive, transport, forced, false);
    if (!result) {
        // The drive is still there: the array's map says so again.
        array->AddLogicalDriveNumber(number);
        delete entry;
        return result;
    }
    // The drives behind it move down over the space it leaves. The plan is
    // built afresh from the tree: a plan cached earlier may not know the
    // drives created or resized since.
    bool recordable = true;
    if (!lastDeletable) {
        VirtualArrayFactory factory;
        Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(arrayDevice);
        factory.dispose(plan);
        plan = factory.getVirtualArray(arrayDevice);
        plan->Delete(number);
        result = plan->save(false);
        factory.dispose(plan);
        recordable = static_cast<bool>(result);
    }

    // The controller's defaults go back once its last drive is gone, and
    // only then: a refused deletion leaves the controller as it was.
    if (drives.size() == 1)
        result = ResetDefaults(storage, true);

    releaseUselessSpares(*arrayDevice, number, predictive);

    // The drive is gone whether or not the defaults came back: its record
    // stays available to undo the deletion. After a failed repack the
    // array is not in a state the record could restore.
    if (recordable && !hasArgumentAndIs(SkipUndo, SkipUndoTrue))
        ConfigMod::CommandManager.AddCommand(storage->getValueFor(UniqueId), entry);
    else
        delete entry;
    return result;
}

void WriteDeleteLogicalDrive::releaseUselessSpares(Core::Device& arrayDevice, unsigned short deleted, bool predictive)
{
    auto* array = dynamic_cast<Schema::Array*>(&arrayDevice);
    if (array == nullptr || array->logicalDriveMap().count() == 0)
        return;
    for (auto child = arrayDevice.beginChild(); child != arrayDevice.endChild(); ++child) {
        const Core::Device& other = **child;
        if (other.getPublicValueFor(ATTR_NAME_TYPE).toString() != TypeLogicalDrive ||
            Common::toWord(other.getValueFor(DriveNumber)) == deleted)
            continue;
        if (!other.hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_0") || predictive)
            return;
    }
    if (!arrayDevice.hasAssociation(SpareAssociation))
        return;
    const Common::shared_ptr<Core::DeviceAssociation> spares = arrayDevice.getAssociation(SpareAssociation);
    for (auto it = spares->beginDevice(); it != spares->endDevice(); ++it)
        if (*it)
            (*it)->Receive(Core::Attribute("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"));
    PhysicalDriveMap none = array->spareDriveList();
    none.clearAll();
    array->SpareDriveListIs(none);
    arrayDevice.clear(spares);
}

Core::OperationReturn WriteDeleteLogicalDrive::ResetDefaults(Common::shared_ptr<Core::Device> device, bool clearSpares)
{
    Core::OperationReturn result;
    if (!device)
        return result;
    performWithDefaults(device, ManageControllerParameters, result);
    if (result)
        performWithDefaults(device, ManageAdvancedControllerParameters, result);
    if (!result)
        return result;

    auto* controller = dynamic_cast<Schema::ArrayController*>(device.get());
    if (clearSpares && controller != nullptr &&
        device->hasAttributeAndIs(PredictiveSpareRebuild, PredictiveSpareRebuildOn)) {
        Core::OperationReturn scratch;
        WriteSetSpareMode().AddOrClearSparesToRaid0Volumes(*controller, scratch, true);
        device->Reenumerate(Core::Device::ReenumeratePredicate());
    }
    Core::OperationReturn ignored;
    performWithDefaults(device, SetSpareMode, ignored);
    if (result)
        performWithDefaults(device, ManageArrayAccelerator, ignored);
    return result;
}

bool WriteDeleteLogicalDrive::Undo()
{
    m_notes.clear();
    const DevicePtr controller = HistoryReplay::uniqueDevice(m_controllerId);
    const DevicePtr array = HistoryReplay::firstBelow(controller, m_arrayId);
    const HistoryReplay::Geometry geometry{m_volumeVisible, m_raidLevel,     m_stripeSize,
                                           m_sectors,       m_useableBlocks, m_arrayAccelerator};
    if (!controller || !HistoryReplay::create(array, geometry, m_logicalDriveNumber))
        return false;

    // The drive exists again: what follows is reported, never answered
    // false, or a second Undo would create the drive twice.
    if (!m_bHadMBR && !m_gpt.primary && !m_gpt.backup)
        return true;
    // The new drive joins the tree from the array's map when the creation
    // did not read the controller again.
    DevicePtr found = firstFrom(controller, DriveNumber, std::to_string(m_logicalDriveNumber),
                                Core::DeviceFinder::DOWN, TypeLogicalDrive);
    if (!found) {
        if (auto* plan = dynamic_cast<Schema::Array*>(array.get()))
            plan->AddLogicalDriveNumber(static_cast<unsigned short>(m_logicalDriveNumber));
        array->Reenumerate(LogicalReenumeratePredicate());
        found = firstFrom(controller, DriveNumber, std::to_string(m_logicalDriveNumber), Core::DeviceFinder::DOWN,
                          TypeLogicalDrive);
    }
    auto* drive = dynamic_cast<Schema::LogicalDrive*>(found.get());
    bool restored = drive != nullptr;
    if (drive != nullptr && m_bHadMBR) {
        Schema::LogicalDrive::RestoreMBR(*drive);
        restored = Schema::LogicalDrive::HasMBR(*drive);
    }
    if (drive != nullptr && (m_gpt.primary || m_gpt.backup)) {
        Schema::LogicalDrive::RestoreGPT(*drive, m_gpt);
        restored = VolumePartitionProbe::gptHeadersValid(*drive, m_gpt) && restored;
    }
    if (!restored) {
        Common::DebugLogger::Log(ConfigurationLogMask,
                                 "Undo Delete: the partition table of logical drive %u on %s was not restored",
                                 static_cast<unsigned>(m_logicalDriveNumber), m_controllerId.c_str());
        m_notes.emplace_back(PartitionTableRestored, PartitionTableRestoredFalse);
    }
    return true;
}

bool WriteDeleteLogicalDrive::Redo()
{
    m_notes.clear();
    const DevicePtr controller = HistoryReplay::uniqueDevice(m_controllerId);
    return controller && HistoryReplay::remove(controller, m_logicalDriveNumber);
}

} // namespace Operations
