#include "schema/filters/LogicalDriveCreationFilters.h"

#include "common/text/Conversion.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/module/KAVUModVocabulary.h"
#include "schema/logical/Array.h"
#include "schema/search/ControllerFinders.h"
#include "schema/filters/ControllerStatusFilters.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/logical/LogicalDrive.h"
#include "transport/bmic/BMICDevice.h"
#include "core/filters/FilterRefusal.h"

namespace {

using Core::refuse;

using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

constexpr const char* TypeArray = "ATTR_VALUE_TYPE_ARRAY";
constexpr const char* TypeLogicalDrive = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
constexpr const char* Status = "ATTR_NAME_STATUS";
constexpr const char* StatusOk = "ATTR_VALUE_STATUS_OK";
constexpr const char* StatusInitializing = "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE";
constexpr const char* NextDataOffset = "ATTR_NAME_NEXT_DATA_OFFSET";
constexpr const char* FreeBlocks = "ATTR_NAME_FREE_BLOCKS";

constexpr const char* WrongType = "ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE";

constexpr unsigned long long LargestSmallOffset = 0xFFFFFFFFull;
constexpr unsigned long long CachingMinimumBlocksLess1 = 0x1FFFFFFull;
constexpr unsigned long long DataMinimumBlocksLess1 = 0x7D81ull;
constexpr unsigned char SectorsForSizeTest = 63;

bool has(const Core::Device& device, const char* name, const char* value)
{
    return device.hasAttributeAndIs(name, value);
}

// The largest size a new logical drive could have on the array; 0 when the
// array has no data drives to spread it over.
unsigned long long largestCreatable(const Common::shared_ptr<Core::Device>& device, bool caching)
{
    const auto* array = dynamic_cast<const Schema::Array*>(device.get());
    if (array == nullptr)
        return 0;
    const unsigned short drives = static_cast<unsigned short>(array->dataDriveList().count());
    if (drives == 0)
        return 0;
    const unsigned short stripe = Schema::LogicalDrive::maxStripeAlignment(device, 16);
    const unsigned long long freeBlocks = Common::toQWord(device->getValueFor(FreeBlocks));
    unsigned long long size = 0;
    Schema::LogicalDrive::MaxUserSize(true, true, caching, freeBlocks, SectorsForSizeTest, stripe, drives, drives,
                                      size, false);
    return size;
}

} // namespace

Core::FilterReturn FilterIsDataLogicalDevice::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    if (!device)
        return Core::FilterReturn();
    // The device's type attributes alone decide: the filters of one device
    // that chain this test share the answer while a search memo keeps it,
    // one per kind of array asked for.
    static const char kinds[2] = {};
    return Core::rememberedAnswer(device, &kinds[m_bCacheArray ? 1 : 0], [&] { return ofDevice(*device); });
}

Core::FilterReturn FilterIsDataLogicalDevice::ofDevice(const Core::Device& device) const
{
    Core::FilterReturn result;
    // The type is compared where it lies (a second look at the same name
    // is answered from the bag's last lookup).
    const bool array = has(device, ATTR_NAME_TYPE, TypeArray);
    if (array && !m_bCacheArray) {
        if (!has(device, "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"))
            refuse(result, WrongType, "This array is not a data array - ATTR_NAME_ARRAY_TYPE != ATTR_VALUE_ARRAY_TYPE_DATA");
    } else if (array) {
        if (!has(device, "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"))
            refuse(result, WrongType,
                   "This array is not a cache array - ATTR_NAME_ARRAY_TYPE != ATTR_VALUE_ARRAY_TYPE_CACHE");
    } else if (has(device, ATTR_NAME_TYPE, TypeLogicalDrive)) {
        if (!has(device, "ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"))
            refuse(result, WrongType,
                   "This logical volume is not a data volume - (ATTR_NAME_LOGICAL_DRIVE_TYPE) != "
                   "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA");
    }
    return result;
}

Core::FilterReturn FilterCreateLogicalDrive::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    Core::FilterReturn result = FilterIsDataLogicalDevice(m_bCachingVolume).applyImpl(device);
    if (!result || !device)
        return result;

    const Common::shared_ptr<Core::Device> storage = storageSystemFinder(device);
    const Common::shared_ptr<Core::Device> controller = storageArrayControllerFinder(device);
    // Without an array controller there is nothing to create on.
    if (!storage || !controller) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK",
               "Controller attr ATTR_NAME_STATUS is not OK");
        return result;
    }
    const bool largeDrives = has(*controller, "ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED",
                                 "ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE");
    const bool enhancedRpi =
        has(*controller, "ATTR_NAME_ENHANCED_RPI_SUPPORTED", "ATTR_VALUE_ENHANCED_RPI_SUPPORTED_TRUE");

    result = FilterChain(storage).apply(FilterControllerStatus()).apply(FilterControllerStatusHBAMode()).result();
    if (!result)
        return result;

    // A device without a status counts as OK.
    const bool statusGiven = device->hasAttribute(Status);
    const bool initializing = statusGiven && has(*device, Status, StatusInitializing);
    const bool ok = !statusGiven || has(*device, Status, StatusOk);
    if (initializing && !enhancedRpi) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE",
               "The array status is initializing but the controller does not support enhanced RPI");
        return result;
    }
    if (!initializing && !ok) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK",
               "The array status is not OK - ATTR_NAME_STATUS != OK");
        return result;
    }
    const Common::shared_ptr<const Core::DeviceList> logicalDrives = logicalDrivesDown(device);
    for (const auto& drive : *logicalDrives) {
        if (has(*drive, Status, "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY")) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_ENCRYPTION_STATUS_NOT_OK",
                   "One or more encrypted logical drives is missing its encryption key");
            return result;
        }
    }
    if (has(*storage, "ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE") &&
        has(*storage, "ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED",
            "ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE")) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT",
               "Encryption is enabled but encrypted volume creation is disabled - (dwEncryptionStatus & BIT24)");
        return result;
    }
    if (!device->hasAttribute(NextDataOffset) || !device->hasAttribute(FreeBlocks)) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK",
               "There is no space in the array - attributes ATTR_NAME_NEXT_DATA_OFFSET and ATTR_NAME_FREE_BLOCKS "
               "are not published");
        return result;
    }
    if (!m_bIgnoreMaxLogicalDrives) {
        auto* transport = dynamic_cast<BMICDevice*>(storage.get());
        if (transport != nullptr && logicalDrivesDown(storage)->size() >= transport->maxLogicalUnits()) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED",
                   "The maximum number of logical drives has been reached on this controller");
            return result;
        }
    }
    if (!largeDrives && Common::toQWord(device->getValueFor(NextDataOffset)) > LargestSmallOffset) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_MAX_CREATEABLE_OFFSET_REACHED",
               "The maximum data offset in the array has been reached (>2TB not supported)");
        return result;
    }
    // An array without data drives has no creatable size at all.
    const unsigned long long largest = largestCreatable(device, m_bCachingVolume);
    if (m_bCachingVolume && largest <= CachingMinimumBlocksLess1) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE",
               "The caching volume size available is smaller than the minimum allowable size");
        return result;
    }
    if (!m_bCachingVolume && largest <= DataMinimumBlocksLess1) {
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE",
               "The size available is smaller than the minimum allowable data volume size");
        return result;
    }
    if (has(*controller, "ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT", "ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE"))
        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT", nullptr);
    return result;
}
