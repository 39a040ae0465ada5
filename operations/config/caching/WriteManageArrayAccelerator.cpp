#include "operations/config/caching/WriteManageArrayAccelerator.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"
#include "common/bytes/WireBytes.h"

#include <algorithm>
#include <vector>

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Common::WireBytes;

// The cache configuration status.
constexpr uint8_t NoBatteryWriteCacheBit = 0x02;
constexpr uint8_t WaitForCacheRoomBit = 0x04;

constexpr const char* RatioPrefix = "ATTR_VALUE_CACHE_RATIO_";
constexpr std::size_t RatioPrefixLength = 23;
constexpr const char* Ratio = "ATTR_NAME_CACHE_RATIO";
constexpr const char* ReadPercent = "ATTR_NAME_CACHE_RATIO_READ_PERCENT";
constexpr const char* ArgumentInvalid = "ATTR_VALUE_STATUS_ARGUMENT_INVALID";
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* DriveNumber = "ATTR_NAME_DRIVE_NUMBER";
constexpr const char* Accelerator = "ATTR_NAME_ARRAY_ACCELERATOR";
constexpr const char* AcceleratorEnabled = "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED";
constexpr const char* DriveType = "ATTR_NAME_LOGICAL_DRIVE_TYPE";
constexpr const char* CachingAssociation = "ATTR_NAME_CACHING_ASSOCIATION";
constexpr const char* PrimaryLun = "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN";
constexpr const char* CacheLun = "ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN";
constexpr const char* CacheDriveType = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE";
constexpr const char* DriveAcceleratorName = "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR";
constexpr const char* IoBypass = "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS";

bool numberOf(const Core::Device& drive, unsigned short& number)
{
    if (!drive.hasAttribute(DriveNumber))
        return false;
    number = Conversion::toNumber<unsigned short>(drive.getValueFor(DriveNumber));
    return true;
}

// The drive number of the first device below the controller whose
// attribute the argument names has the argument's value.
bool logicalDriveNumberFrom(const DevicePtr& controller, const Core::DeviceOperation::Argument& argument,
                            unsigned short& number)
{
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(argument.second);
    const DevicePtr found = finder.find(Core::DeviceFinder::DOWN);
    return found && numberOf(*found, number);
}

} // namespace

bool CachingLogicalDrivePresent(Common::shared_ptr<Core::Device> controller)
{
    for (const DevicePtr& drive : logicalDriveFinder(controller))
        if (drive->hasAttributeAndIs(DriveType, CacheDriveType) || drive->hasAttributeAndIs(CachingAssociation, PrimaryLun))
            return true;
    return false;
}

bool WholePercent(const std::string& text, unsigned int& percent)
{
    if (text.empty() || text.size() > 3)
        return false;
    unsigned int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned int>(c - '0');
    }
    if (value > 100)
        return false;
    percent = value;
    return true;
}

bool RatioDecoder(const std::string& value, double& read, double& write)
{
    read = 0;
    write = 0;
    if (value.size() < RatioPrefixLength || value.compare(0, RatioPrefixLength, RatioPrefix) != 0)
        return false;
    const std::string rest = value.substr(RatioPrefixLength);
    const std::size_t split = rest.find('_');
    unsigned int readPart = 0;
    unsigned int writePart = 0;
    if (!WholePercent(rest.substr(0, split), readPart))
        return false;
    if (split == std::string::npos)
        writePart = readPart;
    else if (!WholePercent(rest.substr(split + 1), writePart))
        return false;
    read = readPart;
    write = writePart;
    return true;
}

bool DrellowCachingExists(Common::shared_ptr<Core::Device> controller)
{
    if (!controller)
        return false;
    Core::DeviceList arrays;
    Core::DeviceFinder finder(controller);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY"));
    finder.find(arrays, Core::DeviceFinder::DOWN);
    for (const DevicePtr& array : arrays)
        for (const DevicePtr& drive : logicalDriveFinder(array))
            if (drive->hasAttributeAndIs(CachingAssociation, CacheLun) ||
                drive->hasAttributeAndIs(CachingAssociation, PrimaryLun))
                return true;
    return false;
}

bool WriteManageArrayAccelerator::IsLogicalDriveCacheable(Common::shared_ptr<Core::Device> drive)
{
    return drive &&
           (drive->hasAttributeAndIs(DriveType, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA") ||
            drive->hasAttributeAndIs(DriveType, "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY")) &&
           !drive->hasAttributeAndIs(CachingAssociation, PrimaryLun) && !drive->hasAttributeAndIs(DriveAcceleratorName, IoBypass);
}

bool WriteManageArrayAccelerator::WriteCachingEnabledList(Common::WireBytes& status, unsigned short maxLogicalUnits,
                                                          LogicalDriveMap enabled)
{
    std::size_t place = 0;
    if (!CacheDisabledMap.placeIn(status, maxLogicalUnits, place) || !status.has(StructureLayouts::CacheConfigStatusLayout::bDisableFlag, 1))
        return false;
    status.set8(StructureLayouts::CacheConfigStatusLayout::bDisableFlag, enabled.count() == 0 ? 1 : 0);
    for (uint64_t i = 0; i < enabled.byteCount(); ++i)
        enabled.setByteAt(i, static_cast<uint8_t>(~enabled.byteAt(i)));
    return CacheDisabledMap.write(status, maxLogicalUnits, enabled);
}

void WriteManageArrayAccelerator::CreateCachingEnabledList(Common::shared_ptr<Core::Device> controller,
                                                           LogicalDriveMap& map, bool allDrives)
{
    for (const DevicePtr& drive : logicalDriveFinder(controller)) {
        unsigned short number = 0;
        if (!numberOf(*drive, number) || (!allDrives && IsLogicalDriveCacheable(drive)))
            continue;
        if (drive->hasAttributeAndIs(Accelerator, AcceleratorEnabled))
            map.setTo(number, true);
    }
}

std::string WriteManageArrayAccelerator::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR;
}

Core::OperationReturn WriteManageArrayAccelerator::visit(Schema::ArrayController& controller)
{
    BMICDevice& transport = controller;
    return visit(controller, transport);
}

Core::OperationReturn WriteManageArrayAccelerator::visit(Core::Device& device, BMICDevice& transport)
{
    Core::OperationReturn result;
    const DevicePtr controller = device.getDevicePtr();
    const bool ratioRequested = hasArgument(Ratio) || hasArgument(ReadPercent);
    if (ratioRequested) {
        const char* refusal = nullptr;
        if (DrellowCachingExists(controller))
            refusal = "ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_AVAILABLE_WITH_ZORVIKORVANE";
        else if (device.hasAttributeAndIs("ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_TRUE"))
            refusal = "ATTR_VALUE_OPERATION_FAILURE_REASON_HAS_SPLIT_CACHE";
        if (refusal != nullptr) {
            result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILED");
            result.Receive(Core::Attribute("ATTR_NAME_OPERATION_FAILURE_REASON", refusal));
            return result;
        }
    }
    // The percentages are checked before anything is sent: a read share
    // outside 0 to 100 would give sizes outside the cache.
    unsigned int writePercent = 0;
    bool readShare = false;
    if (hasArgument(ReadPercent)) {
        unsigned int read = 0;
        if (!WholePercent(getArgValue(ReadPercent), read)) {
            DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, ReadPercent, result);
            return result;
        }
        writePercent = 100 - read;
        readShare = read > 0;
    } else if (ratioRequested) {
        double read = 0;
        double write = 0;
        if (!RatioDecoder(getArgValue(Ratio), read, write)) {
            DeviceCommandReturn::ArgumentProblem(ArgumentInvalid, Ratio, result);
            return result;
        }
        writePercent = static_cast<unsigned int>(write);
        readShare = read > 0;
    }

    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (!WholeRecord::sense(sense, transport, result))
        return result;
    std::vector<unsigned char> copy(sense.payload.bytes(), sense.payload.bytes() + sense.payload.size());
    Common::WireBytes status(copy.data(), copy.size());
    const unsigned short units = transport.maxLogicalUnits();
    // The map is written only where it lies inside the status: a map the
    // controller places elsewhere refuses the whole change.
    std::size_t mapOffset = 0;
    if (!CacheDisabledMap.placeIn(status, units, mapOffset) ||
        !status.has(StructureLayouts::CacheConfigStatusLayout::bMemorySizeShiftFactor, 1)) {
        result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILURE");
        return result;
    }

    const uint16_t total = status.le16(StructureLayouts::CacheConfigStatusLayout::wTotalMemorySize);
    if (ratioRequested) {
        // Scaled up by the shift factor and down again, the write share is
        // total x percent / 100 rounded down; 64 bits hold it for any factor.
        const unsigned int shift = std::min<unsigned int>(status.u8(StructureLayouts::CacheConfigStatusLayout::bMemorySizeShiftFactor), 31);
        const uint64_t scaled = static_cast<uint64_t>(total) << shift;
        const uint64_t w = (scaled * writePercent / 100) >> shift;
        status.setLe16(StructureLayouts::CacheConfigStatusLayout::wReadCacheSize, 0);
        status.setLe16(StructureLayouts::CacheConfigStatusLayout::wWriteCacheSize, static_cast<uint16_t>(w));
        if (readShare)
            status.setLe16(StructureLayouts::CacheConfigStatusLayout::wReadCacheSize, static_cast<uint16_t>(total - w));
    }
    const bool noBatterySupport = device.hasAttributeAndIs("ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE",
                                                           "ATTR_VALUE_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE_TRUE");

    LogicalDriveMap map = LogicalDriveDriveMapTemplate2::emptyFor(units);
    CreateCachingEnabledList(controller, map, false);
    bool named = false;
    bool relativeTaken = false;
    for (auto it = beginArgument(); it != endArgument(); ++it) {
        const std::string& name = it->second.first;
        const unsigned int action = it->first;
        const std::string value = it->second.second.text();
        uint8_t flags = status.u8(StructureLayouts::CacheConfigStatusLayout::bCacheConfigurationFlags);
        if (name == "ATTR_NAME_WAIT_FOR_CACHE_ROOM" && action == ACTION_ABSOLUTE &&
            device.hasAttribute("ATTR_NAME_WAIT_FOR_CACHE_ROOM")) {
            if (value == "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE")
                flags |= WaitForCacheRoomBit;
            else if (value == "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_FALSE")
                flags &= static_cast<uint8_t>(~WaitForCacheRoomBit);
        } else if (name == "ATTR_NAME_NO_BATTERY_WRITE_CACHE" && action == ACTION_ABSOLUTE && noBatterySupport) {
            if (value == "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED")
                flags |= NoBatteryWriteCacheBit;
            else if (value == "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED")
                flags &= static_cast<uint8_t>(~NoBatteryWriteCacheBit);
        } else if (name == UniqueId) {
            named = true;
            const bool relative = action == ACTION_RELATIVE_DEFAULT || action == ACTION_RELATIVE_ALTERNATIVE;
            if (relative && !relativeTaken) {
                CreateCachingEnabledList(controller, map, true);
                relativeTaken = true;
            }
            unsigned short number = 0;
            if (logicalDriveNumberFrom(controller, *it, number))
                map.setTo(number, action == ACTION_ABSOLUTE || action == ACTION_RELATIVE_DEFAULT);
        }
        status.set8(StructureLayouts::CacheConfigStatusLayout::bCacheConfigurationFlags, flags);
    }

    bool writeMap = false;
    if (named) {
        for (const DevicePtr& drive : logicalDriveFinder(controller)) {
            unsigned short number = 0;
            if (!numberOf(*drive, number))
                continue;
            if (drive->hasAttributeAndIs(DriveType, CacheDriveType))
                map.setTo(number, false);
            else if (drive->hasAttributeAndIs(CachingAssociation, PrimaryLun))
                map.setTo(number, true);
            else if (drive->hasAttribute(Accelerator) && drive->hasAttributeAndIs(DriveAcceleratorName, IoBypass))
                map.setTo(number, false);
        }
        writeMap = true;
    } else if (ratioRequested) {
        CreateCachingEnabledList(controller, map, true);
        writeMap = true;
    }
    if (writeMap)
        WriteCachingEnabledList(status, units, map);

    const bool noBatteryOn =
        noBatterySupport && (status.u8(StructureLayouts::CacheConfigStatusLayout::bCacheConfigurationFlags) & NoBatteryWriteCacheBit) != 0;
    const bool batteryGood = device.hasAttribute("ATTR_NAME_BATTERY_PACK_COUNT") &&
                             device.getValueFor("ATTR_NAME_BATTERY_PACK_COUNT") != "0" &&
                             device.hasAttributeAndIs("ATTR_NAME_BATTERY_STATUS", "ATTR_VALUE_BATTERY_STATUS_OK");
    if (!noBatteryOn && !batteryGood && !CachingLogicalDrivePresent(controller) &&
        status.le16(StructureLayouts::CacheConfigStatusLayout::wWriteCacheSize) != 0) {
        status.setLe16(StructureLayouts::CacheConfigStatusLayout::wWriteCacheSize, 0);
        status.setLe16(StructureLayouts::CacheConfigStatusLayout::wReadCacheSize, total);
    }

    SetControllerCommand<SetControllerCacheConfigStatusTrait> set(copy.data(), copy.size());
    DeviceCommandReturn::executeCommand(set, transport, result);
    return result;
}

} // namespace Operations
