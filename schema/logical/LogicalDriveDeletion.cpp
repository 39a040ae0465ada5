// Deleting logical drives in the controller's order: cache LUNs before the
// arrays they cache, primary LUNs in the order of their cache LUNs from the
// end of the cache array, everything else highest data offset first. Each
// data volume's partition tables are invalidated and the controller's boot
// entries naming it cleared before it is taken out of the configuration;
// when the controller refuses the deletion, both are put back.
#include "schema/logical/LogicalDriveDeletion.h"

#include "common/containers/Algorithms.h"
#include "common/streams/DebugLogger.h"
#include "common/text/Conversion.h"
#include "common/containers/Map.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/controllers/ArrayController.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/controllers/BusRescanPolicy.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/search/DevicesDown.h"
#include "schema/logical/LogicalDriveConfigVocabulary.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/logical/SetSSDCacheDestroy.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Schema {

namespace Config = Interface::StorageMod::LogicalDriveConfig;
namespace Ld = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::KAVUMod::OperationReturn;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Common::WireBytes;

namespace {

// The configuration messages of the debug log.
constexpr int ConfigurationLogMask = 2;


using DevicePtr = Common::shared_ptr<Core::Device>;

Core::DeviceList logicalDrivesAtOrBelow(const DevicePtr& start)
{
    return logicalDriveFinder(start);
}

// Highest data offset first; equal offsets are exchanged, so they end in
// the reverse of the order found.
void sortByDataOffset(Core::DeviceList& drives)
{
    const auto offset = [](const DevicePtr& drive) {
        return Conversion::toNumber<unsigned long long>(drive->getValueFor(Config::ATTR_NAME_DATA_OFFSET));
    };
    Common::sort(drives.begin(), drives.end(),
                 [&](const DevicePtr& a, const DevicePtr& b) { return offset(b) < offset(a); });
}

bool isCacheArray(const Core::Device& device)
{
    return device.hasAttributeAndIs(ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY) &&
           device.hasAttributeAndIs(Config::ATTR_NAME_ARRAY_TYPE, Config::ATTR_VALUE_ARRAY_TYPE_CACHE);
}

bool hasCachingRole(const Core::Device& drive, const char* role)
{
    return drive.hasAttributeAndIs(Config::ATTR_NAME_CACHING_ASSOCIATION, role);
}

LogicalDrive* asLogicalDrive(const DevicePtr& device)
{
    return dynamic_cast<LogicalDrive*>(device.get());
}

// Puts an array's primary LUNs first, in the order of their cache LUNs from
// the end of the cache array. False when the last drives of the cache array
// are not exactly the cache LUNs of these primaries.
bool orderPrimariesByCacheLuns(const DevicePtr& array, Core::DeviceList& work)
{
    std::vector<std::string> primaries;
    Common::map<std::string, DevicePtr> primaryByNumber;
    Core::DeviceList rest;
    for (const DevicePtr& drive : work) {
        if (hasCachingRole(*drive, Config::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN)) {
            const std::string number = drive->getValueFor(Ld::ATTR_NAME_DRIVE_NUMBER);
            primaries.push_back(number);
            primaryByNumber[number] = drive;
        } else {
            rest.push_back(drive);
        }
    }
    if (primaries.empty())
        return true;
    const Core::DeviceList cacheArrays = devicesDown(
        storageSystemFinder(array), {{ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY},
                                     {Config::ATTR_NAME_ARRAY_TYPE, Config::ATTR_VALUE_ARRAY_TYPE_CACHE}});
    if (cacheArrays.empty())
        return true;
    Core::DeviceList cacheLuns = logicalDrivesAtOrBelow(*cacheArrays.begin());
    sortByDataOffset(cacheLuns);
    std::vector<std::string> matched;
    for (auto it = cacheLuns.begin(); it != cacheLuns.end() && matched.size() < primaries.size(); ++it) {
        const std::string primary = (*it)->getValueFor(Config::ATTR_NAME_PRIMARY_LUN);
        if (std::find(primaries.begin(), primaries.end(), primary) == primaries.end())
            return false;
        matched.push_back(primary);
    }
    // A primary whose cache LUN is not among the last drives of the cache
    // array cannot be deleted in order either.
    if (matched.size() < primaries.size())
        return false;
    Core::DeviceList ordered;
    for (const std::string& number : matched)
        ordered.push_back(primaryByNumber[number]);
    for (const DevicePtr& drive : rest)
        ordered.push_back(drive);
    work = ordered;
    return true;
}

// The controller parameters as sensed before boot entries were cleared.
struct BootEntries {
    bool changed = false;
    std::vector<unsigned char> sensed;
};

BootEntries clearBootEntries(ArrayController& controller, const LogicalDrive& drive)
{
    namespace P = ControllerParametersField;
    BootEntries entries;
    unsigned char identifier[P::BootLUNBytes] = {};
    Conversion::stringToArray<unsigned char>(drive.getValueFor(Config::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER), identifier,
                                             sizeof identifier);
    static const unsigned char unset[P::BootLUNBytes] = {};
    if (std::memcmp(identifier, unset, sizeof identifier) == 0)
        return entries;
    Core::OperationReturn own;
    SenseControllerCommand<SenseControllerParametersTrait> sense;
    if (!WholeRecord::sense(sense, controller, own))
        return entries;
    Common::WireBytes parameters(sense.payload.bytes(), sense.payload.size());
    if (!parameters.has(P::PrimaryBootLUN, P::BootLUNBytes) || !parameters.has(P::SecondaryBootLUN, P::BootLUNBytes))
        return entries;
    entries.sensed.assign(parameters.data(), parameters.data() + parameters.size());
    bool cleared = false;
    for (std::size_t entry : {P::PrimaryBootLUN, P::SecondaryBootLUN}) {
        if (std::memcmp(parameters.data() + entry, identifier, sizeof identifier) == 0) {
            parameters.zero(entry, P::BootLUNBytes);
            cleared = true;
        }
    }
    if (!cleared)
        return entries;
    SetControllerCommand<SetControllerParametersTrait> write(parameters.data(), parameters.size());
    entries.changed = DeviceCommandReturn::executeCommand(write, controller, own);
    return entries;
}

void restoreBootEntries(ArrayController& controller, const BootEntries& entries)
{
    if (!entries.changed)
        return;
    Core::OperationReturn own;
    SetControllerCommand<SetControllerParametersTrait> write(entries.sensed.data(), entries.sensed.size());
    DeviceCommandReturn::executeCommand(write, controller, own);
}

// Dissolves the caching pairs of the work list's drives, deleting the cache
// LUN of each primary; the first refusal ends it.
Core::OperationReturn dissolveCaching(const Core::DeviceList& work, const DevicePtr& controller,
                                      bool forcedCacheDestroy)
{
    for (const DevicePtr& device : work) {
        LogicalDrive* drive = asLogicalDrive(device);
        if (drive == nullptr || drive->hasAttributeAndIs(Ld::ATTR_NAME_STATUS, Ld::ATTR_VALUE_STATUS_NOT_CONFIGURED))
            continue;
        Core::OperationReturn result;
        const bool primary = DeleteCaching(*drive, forcedCacheDestroy, result);
        if (!result)
            return result;
        if (!primary)
            continue;
        const Core::DeviceList cacheLuns =
            devicesDown(controller, {{ATTR_NAME_TYPE, Ld::ATTR_VALUE_TYPE_LOGICAL_DRIVE},
                                     {Ld::ATTR_NAME_DRIVE_NUMBER, drive->getValueFor(Config::ATTR_NAME_CACHE_LUN).c_str()}});
        if (cacheLuns.empty())
            continue;
        if (LogicalDrive* cacheLun = asLogicalDrive(*cacheLuns.begin())) {
            result = LogicalDrive::bmicDelete(*cacheLun);
            if (!result)
                return result;
        }
    }
    return Core::OperationReturn();
}

// Deletes one drive of the work list: partition tables and boot entries
// first, put back when the controller refuses.
Core::OperationReturn deleteOne(LogicalDrive& drive, ArrayController* controller)
{
    bool bootRecordSpoiled = false;
    LogicalDrive::SpoiledGPT gpt;
    if (!hasCachingRole(drive, Config::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN) && LogicalDrive::IsStatusOK(&drive)) {
        bootRecordSpoiled = LogicalDrive::DeleteMBR(drive);
        gpt = LogicalDrive::DeleteGPT(drive);
    }
    BootEntries entries;
    if (controller != nullptr &&
        controller->hasAttributeAndIs(Config::ATTR_NAME_BOOT_VOLUME_SUPPORTED,
                                      Config::ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE) &&
        drive.hasAttribute(Config::ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER))
        entries = clearBootEntries(*controller, drive);

    Core::OperationReturn result = LogicalDrive::bmicDelete(drive);
    if (!result) {
        // A partition table the volume refused to take back is said so:
        // the drive is still there, its partitions invisible.
        bool restored = !bootRecordSpoiled || LogicalDrive::RestoreMBR(drive);
        restored = LogicalDrive::RestoreGPT(drive, gpt) && restored;
        if (!restored) {
            Common::DebugLogger::Log(ConfigurationLogMask,
                                     "Delete: the partition table of logical drive %u was not restored",
                                     static_cast<unsigned>(drive.logicalDriveNumber()));
            Core::AttributePublisher::Publish(
                result, Core::Attribute("ATTR_NAME_PARTITION_TABLE_RESTORED", "ATTR_VALUE_PARTITION_TABLE_RESTORED_FALSE"),
                false);
        }
        if (controller != nullptr)
            restoreBootEntries(*controller, entries);
    }
    return result;
}

} // namespace

bool DeleteCaching(LogicalDrive& drive, bool forcedCacheDestroy, Core::OperationReturn& result)
{
    const uint32_t mode = forcedCacheDestroy ? SetSSDCacheDestroy::FORCED : SetSSDCacheDestroy::SAFE;
    const bool primary = hasCachingRole(drive, Config::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
    if (!primary && !hasCachingRole(drive, Config::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN))
        return false;
    const uint16_t lun = primary ? Conversion::toNumber<unsigned short>(drive.getValueFor(Config::ATTR_NAME_CACHE_LUN))
                                 : drive.logicalDriveNumber();
    SetSSDCacheDestroy destroy(mode, lun);
    return DeviceCommandReturn::executeCommand<SetSSDCacheDestroy, LogicalDrive>(destroy, drive, result) && primary;
}

Core::OperationReturn LogicalDrive::bmicDelete(LogicalDrive& drive)
{
    Core::OperationReturn result;
    const unsigned short number = drive.logicalDriveNumber();
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
    if (!WholeRecord::sense(sense, drive, result))
        return result;
    Common::WireBytes record(sense.payload.bytes(), sense.payload.size());
    if (!record.setLe16(LogicalDriveConfigField::AssignedDrives, 0))
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(number, record.data(), record.size());
    DeviceCommandReturn::executeCommand(write, drive, result);
    return result;
}

Core::OperationReturn LogicalDrive::deleteLuns(Core::Device& device, BMICDevice&, bool forcedCacheDestroy,
                                               bool cachingHandled)
{
    const DevicePtr self = device.getDevicePtr();
    if (!self)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    Core::DeviceList work = logicalDrivesAtOrBelow(self);
    sortByDataOffset(work);

    const Core::DeviceList cacheArrays =
        devicesDown(self, {{ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY},
                           {Config::ATTR_NAME_ARRAY_TYPE, Config::ATTR_VALUE_ARRAY_TYPE_CACHE}});
    if (!cacheArrays.empty()) {
        const DevicePtr cacheArray = *cacheArrays.begin();
        if (cacheArray.get() != self.get()) {
            // `device` holds the cache array: every cache LUN first, then
            // each data array; the first failure is the result.
            BMICDevice* cacheTransport = dynamic_cast<BMICDevice*>(cacheArray.get());
            if (cacheTransport == nullptr)
                return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            Core::OperationReturn result = deleteLuns(*cacheArray, *cacheTransport, forcedCacheDestroy, false);
            for (auto child = device.beginChild(); result && child != device.endChild(); ++child) {
                BMICDevice* transport = dynamic_cast<BMICDevice*>(child->get());
                if (transport == nullptr || isCacheArray(**child) ||
                    !(*child)->hasAttributeAndIs(ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY))
                    continue;
                result = deleteLuns(**child, *transport, forcedCacheDestroy, true);
            }
            return result;
        }
    } else if (device.hasAttributeAndIs(ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY) &&
               !cachingHandled) {
        if (!orderPrimariesByCacheLuns(self, work))
            return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    }

    const DevicePtr controllerDevice = arrayControllerFinder(self);
    ArrayController* controller = dynamic_cast<ArrayController*>(controllerDevice.get());
    Core::OperationReturn result;
    if (!cachingHandled)
        result = dissolveCaching(work, controllerDevice, forcedCacheDestroy);
    for (auto it = work.begin(); result && it != work.end(); ++it) {
        if (LogicalDrive* drive = asLogicalDrive(*it))
            result = deleteOne(*drive, controller);
    }
    if (Operations::BusRescanSwitches::isBusScanAllowed()) {
        if (const ConcreteSCSIDevice* scsi = dynamic_cast<const ConcreteSCSIDevice*>(controllerDevice.get()))
            scsi->rescanScsiBus();
    }
    return result;
}

} // namespace Schema
