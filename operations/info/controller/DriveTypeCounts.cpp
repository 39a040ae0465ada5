// The bottom-up counts of what lies below a controller: arrays, logical
// drives and physical drives by role, with the caching-array and
// no-battery warnings. Everything comes from attributes other reads left on
// the devices; nothing is sent.
#include "core/devicemodel/DeviceAssociation.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/info/controller/BelowControllerVocabulary.h"
#include "operations/info/controller/ControllerAttributes.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/logical/LogicalDriveConfigVocabulary.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/drives/PhysicalDriveVocabulary.h"

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using namespace Interface::StorageMod::BelowController;
using namespace ControllerAttributes;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Logical = Interface::StorageMod::LogicalDrive;

namespace {

using DeviceList = Common::list<Common::shared_ptr<Core::Device>>;

// Walks down from the controller and collects the devices whose type attribute equals the given
// type. The list holds shared pointers, so the devices stay alive while a caller iterates over it.
DeviceList devicesOfType(Schema::ArrayController& controller, const char* type)
{
    DeviceList found;
    Core::DeviceFinder finder(controller.getDevicePtr());
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, type));
    finder.find(found, Core::DeviceFinder::DOWN);
    return found;
}

// An array without the type attribute counts as not caching, so it is still in the array count but
// not in the cache array count.
bool isCachingArray(const Core::Device& array)
{
    return array.hasAttributeAndIs(Interface::StorageMod::LogicalDriveConfig::ATTR_NAME_ARRAY_TYPE,
                                   Interface::StorageMod::LogicalDriveConfig::ATTR_VALUE_ARRAY_TYPE_CACHE);
}

bool isEncrypted(const Core::Device& logicalDrive)
{
    return logicalDrive.hasAttributeAndIs(Logical::ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION,
                                          Logical::ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON);
}

// A data drive of a caching array caches; any other data drive holds data.
bool belongsToCachingArray(const Core::Device& drive)
{
    // A drive without the association belongs to no array as a data drive. The test comes first so
    // that the association is fetched only when it exists.
    if (!drive.hasAssociation(ASSOCIATION_DATA_DRIVE))
        return false;
    const Common::shared_ptr<Core::DeviceAssociation> arrays = drive.getAssociation(ASSOCIATION_DATA_DRIVE);
    // One caching array is enough. Empty entries in the association are skipped before they are
    // dereferenced.
    for (auto it = arrays->beginDevice(); it != arrays->endDevice(); ++it)
        if (*it && isCachingArray(**it))
            return true;
    return false;
}

// Totals of one run, starting at zero. They are not disjoint: an unassigned drive that is exposed
// to the operating system is in two of them, so the drive counts can add up to more than the
// drives present.
struct Counts {
    uint16_t arrays = 0, cacheArrays = 0, dataLogicalDrives = 0, encryptedDataLogicalDrives = 0;
    uint16_t cacheLogicalDrives = 0, encryptedArrayDrives = 0, dataDrives = 0, cacheDrives = 0;
    uint16_t spareDrives = 0, unassignedDrives = 0, hbaModeDrives = 0;
};

// Sorts one drive into the counts by its type attribute. A drive whose type is missing or is none
// of those tested is counted nowhere.
void countPhysicalDrive(const Core::Device& drive, Counts& counts)
{
    const std::string type = drive.getValueFor(Drive::ATTR_NAME_DRIVE_TYPE);
    const bool exposed = drive.hasAttributeAndIs(ATTR_NAME_DRIVE_EXPOSED_TO_OS, ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE);
    if (type == Drive::ATTR_VALUE_DRIVE_TYPE_DATA) {
        // The conditional selects the counter itself, and the increment then applies to that one
        // only.
        ++(belongsToCachingArray(drive) ? counts.cacheDrives : counts.dataDrives);
    } else if (type == Drive::ATTR_VALUE_DRIVE_TYPE_SPARE) {
        ++counts.spareDrives;
    } else if (type == Drive::ATTR_VALUE_DRIVE_TYPE_HBA_MODE) {
        ++counts.hbaModeDrives;
    } else if (type == Drive::ATTR_VALUE_DRIVE_TYPE_HBA_MODE_PENDING) {
        // A drive whose HBA mode is still pending counts only once the operating system can see
        // it.
        if (exposed)
            ++counts.hbaModeDrives;
    } else if (type == Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED) {
        // Three unassigned drives, one of them exposed, add 3 to the unassigned count and 1 to the
        // HBA mode count.
        ++counts.unassignedDrives;
        if (exposed)
            ++counts.hbaModeDrives;
    }
}

bool warnsOfWriteBackWithoutBattery(Schema::ArrayController& controller)
{
    // A missing attribute works differently from test to test: without a battery status the
    // battery counts as not OK and the warning stays possible, while a missing no-battery write
    // cache or SSD caching attribute rules it out. Caching version 1 never warns.
    if (!controller.hasAttributeAndIs(ATTR_NAME_NO_BATTERY_WRITE_CACHE, ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED) ||
        controller.hasAttributeAndIs(ATTR_NAME_BATTERY_STATUS, ATTR_VALUE_BATTERY_STATUS_OK) ||
        !controller.hasAttributeAndIs(ATTR_NAME_SSD_CACHING_SUPPORTED, ATTR_VALUE_SSD_CACHING_SUPPORTED_TRUE) ||
        controller.hasAttributeAndIs(ATTR_NAME_SSD_CACHING_VERSION, "1"))
        return false;
    // The first logical drive with a write-back policy decides; the rest are not looked at.
    for (const auto& logicalDrive : logicalDriveFinder(controller.getDevicePtr()))
        if (logicalDrive->hasAttributeAndIs(ATTR_NAME_CACHE_WRITE_POLICY, ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK))
            return true;
    return false;
}

} // namespace

// Arrays and logical drives are counted and published first, then physical drives, then the
// battery warning. The type, encryption, exposure and policy attributes it relies on must already
// be on the devices.
void ReadArrayControllerInfo::publishDriveTypeCounts(Schema::ArrayController& controller)
{
    // Most of these are published again below in any case. The encryption drive count is not: it
    // returns only while encryption is enabled, so without this step an old number would stay.
    for (const char* name : {ATTR_NAME_ARRAY_COUNT, ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT, ATTR_NAME_CACHE_ARRAY_COUNT,
                             ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT, ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT,
                             ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT, ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT,
                             ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT, ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT,
                             ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT})
        controller.Clear(name);
    Counts counts;

    for (const auto& device : devicesOfType(controller, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)) {
        ++counts.arrays;
        if (isCachingArray(*device))
            ++counts.cacheArrays;
        // Null when a device of the array type is not a Schema::Array. It still counts as an array
        // but adds no encrypted drives.
        const Schema::Array* array = dynamic_cast<const Schema::Array*>(device.get());
        // An array's drives are added once, at its first encrypted logical drive. An array of 4
        // data drives with two encrypted logical drives adds 4, and the break prevents 8.
        for (const auto& logicalDrive : logicalDriveFinder(device)) {
            if (isEncrypted(*logicalDrive)) {
                if (array != nullptr)
                    counts.encryptedArrayDrives =
                        static_cast<uint16_t>(counts.encryptedArrayDrives + array->dataDriveList().count());
                break;
            }
        }
    }
    // A separate pass from the controller itself, so a logical drive is counted by its type
    // without regard to the array it was found under.
    for (const auto& logicalDrive : logicalDriveFinder(controller.getDevicePtr())) {
        const std::string type = logicalDrive->getValueFor(ATTR_NAME_LOGICAL_DRIVE_TYPE);
        if (type == ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA) {
            ++counts.dataLogicalDrives;
            if (isEncrypted(*logicalDrive))
                ++counts.encryptedDataLogicalDrives;
        } else if (type == ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE) {
            ++counts.cacheLogicalDrives;
        }
    }
    publish(controller, ATTR_NAME_ARRAY_COUNT, std::to_string(counts.arrays));
    publish(controller, ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT, std::to_string(counts.dataLogicalDrives));
    publish(controller, ATTR_NAME_CACHE_ARRAY_COUNT, std::to_string(counts.cacheArrays));
    publish(controller, ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT, std::to_string(counts.cacheLogicalDrives));
    publish(controller, ATTR_NAME_ENCRYPTED_DATA_LOGICAL_DRIVE_COUNT, std::to_string(counts.encryptedDataLogicalDrives));
    // Cleared on each run because it is set again only when more than one caching array exists;
    // none or one is no error.
    controller.Clear(ATTR_NAME_CACHE_ARRAY_COUNT_ERROR);
    if (counts.cacheArrays > 1)
        publish(controller, ATTR_NAME_CACHE_ARRAY_COUNT_ERROR, ATTR_VALUE_CACHE_ARRAY_COUNT_ERROR_TRUE);

    for (const auto& drive : devicesOfType(controller, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE))
        countPhysicalDrive(*drive, counts);
    publish(controller, ATTR_NAME_DATA_PHYSICAL_DRIVE_COUNT, std::to_string(counts.dataDrives));
    publish(controller, ATTR_NAME_CACHE_PHYSICAL_DRIVE_COUNT, std::to_string(counts.cacheDrives));
    publish(controller, ATTR_NAME_SPARE_PHYSICAL_DRIVE_COUNT, std::to_string(counts.spareDrives));
    publish(controller, ATTR_NAME_UNASSIGNED_PHYSICAL_DRIVE_COUNT, std::to_string(counts.unassignedDrives));
    publish(controller, ATTR_NAME_HBA_MODE_PHYSICAL_DRIVE_COUNT, std::to_string(counts.hbaModeDrives));
    // The number was collected in the array pass above and is withheld unless encryption is
    // enabled.
    if (controller.hasAttributeAndIs(ATTR_NAME_ENCRYPTION_ENABLED, ATTR_VALUE_ENCRYPTION_ENABLED_TRUE))
        publish(controller, ATTR_NAME_ENCRYPTION_PHYSICAL_DRIVE_COUNT, std::to_string(counts.encryptedArrayDrives));

    controller.Clear(ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING);
    if (warnsOfWriteBackWithoutBattery(controller))
        publish(controller, ATTR_NAME_SSD_CACHING_NOBATTERY_WARNING, ATTR_VALUE_SSD_CACHING_NOBATTERY_WARNING_TRUE);
}

} // namespace Operations
