// When the array accelerator settings may be changed, and the capability
// that lists them: the read share of the cache (where the ratio may
// change), the logical drives whose accelerator the user may switch, the
// write cache without a battery and waiting for cache room.
#include "operations/config/caching/WriteManageArrayAccelerator.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "operations/config/controller/FilterConfiguredController.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/records/bmic/cache/CacheConfigStatusLayout.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "common/bytes/WireBytes.h"

#include <cmath>

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Capability = Common::shared_ptr<Core::Capability>;
using PolicyCapability::addInstance;
using PolicyCapability::closedStringClass;

// The one cache disable code that does not make the filter refuse a disabled cache.
constexpr uint16_t CapacitorNotAttached = 26;
constexpr const char* BoardPresent = "ATTR_NAME_CACHE_BOARD_PRESENT";
constexpr const char* BoardPresentTrue = "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE";
constexpr const char* NoBattery = "ATTR_NAME_NO_BATTERY_WRITE_CACHE";
constexpr const char* NoBatteryEnabled = "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED";
constexpr const char* NoBatteryDisabled = "ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED";
constexpr const char* WaitForRoom = "ATTR_NAME_WAIT_FOR_CACHE_ROOM";

// Turns the result into a refusal first, then adds the optional comment and advice to it.
void refuse(Core::FilterReturn& result, const char* reason, const char* comment = nullptr, const char* advice = nullptr)
{
    result = reason;
    if (comment != nullptr)
        result.Comment(comment);
    if (advice != nullptr)
        result.Receive(Core::Attribute("ATTR_NAME_FIX_ADVICE", std::string(advice)));
}

// Decides from the controller's cache state first, then from the device and its logical drives.
// Once a reason is set, the later checks in this method test the result before setting their own,
// so the first reason is the one handed to the filter chain.
class WriteManageArrayAcceleratorFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        const DevicePtr controller = arrayControllerFinder(device);
        if (!controller) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
            return result;
        }
        // For these two firmware families a cache size without battery backing that is not "0"
        // stands in for a cache board, so the missing board alone does not refuse them.
        const bool nonBacked = (controller->hasAttributeAndIs("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY",
                                                              "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN") ||
                                controller->hasAttributeAndIs("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY",
                                                              "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK")) &&
                               controller->getValueFor("ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC") != "0";
        const bool board = controller->hasAttributeAndIs(BoardPresent, BoardPresentTrue);
        // Only one of these branches runs. A removed battery is tested before the general disabled
        // state, so that the user gets the more exact reason when both attributes are set.
        if (board && controller->hasAttributeAndIs("ATTR_NAME_CACHE_STATE",
                                                   "ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED")) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_BATTERY_WAS_HOT_REMOVED");
        } else if (board && controller->hasAttributeAndIs("ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE")) {
            // The disabled attribute alone does not refuse: the controller is asked for the cause.
            // Only a code that was read and differs from CapacitorNotAttached sets the reason;
            // when no code can be read, the result stays as it was.
            if (auto* transport = dynamic_cast<BMICDevice*>(controller.get())) {
                Core::OperationReturn own;
                SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
                if (DeviceCommandReturn::executeCommand(sense, *transport, own)) {
                    const Common::WireBytes status(sense.payload.bytes(), sense.payload.size());
                    if (status.le16(StructureLayouts::CacheConfigStatusLayout::wCacheDisableCode) != CapacitorNotAttached)
                        refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_DISABLED");
                }
            }
        } else if (!board && !nonBacked) {
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_CACHE_BOARD_NOT_PRESENT",
                   "No cache board found - ATTR_NAME_CACHE_BOARD_PRESENT != ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE");
        }
        // All three must hold: no battery pack, write cache allowed without a battery, and a
        // caching logical drive present. This is the only refusal here that also carries advice
        // for the user.
        if (result && controller->hasAttributeAndIs("ATTR_NAME_BATTERY_PACK_COUNT", "0") &&
            controller->hasAttributeAndIs(NoBattery, NoBatteryEnabled) && CachingLogicalDrivePresent(controller))
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_DRELLOW_PRESENT_WITHOUT_BATTERY",
                   "Cannot change the array accel settings when Drellows is ON with no battery and NBWC enabled",
                   "Replace or reconnect the battery");
        // This asks the device the filter was given, whereas the cache state checks above ask its
        // array controller.
        if (result && device->hasAttributeAndIs("ATTR_NAME_CACHE_OPERATIONS_SUPPORTED",
                                                "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE"))
            refuse(result, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
                   "Cache Operations not supported - ATTR_NAME_CACHE_OPERATIONS_SUPPORTED = "
                   "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE");
        // The chain starts from the result so far, so a refusal from the cache checks is carried
        // into it.
        return FilterChain(device, result)
            .apply(FilterControllerStatus())
            .apply(FilterConfiguredController())
            .test(
                [&] {
                    // One cacheable logical drive is enough. getCapabilityPtr picks its drives
                    // with the same function, but also wants the accelerator attribute, so its
                    // list can be shorter than this test suggests.
                    for (const DevicePtr& drive : logicalDriveFinder(device))
                        if (WriteManageArrayAccelerator::IsLogicalDriveCacheable(drive))
                            return true;
                    return false;
                },
                "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE",
                "No cacheable volumes - ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA && "
                "!ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN && !ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS")
            .result();
    }
};

// The largest write share of the cache in whole percent: the battery-backed
// share, or all of it with the write cache allowed without a battery; 0 for
// a cache of no size, never above 100.
unsigned int maximumWritePercent(const Core::Device& controller)
{
    // Tested before the sizes are read, so with the battery-less write cache enabled even a cache
    // of size 0 gives 100.
    if (controller.hasAttributeAndIs(NoBattery, NoBatteryEnabled))
        return 100;
    const uint32_t total = Conversion::toNumber<uint32_t>(controller.getValueFor("ATTR_NAME_CACHE_SIZE_TOTAL"));
    const uint32_t unbacked = Conversion::toNumber<uint32_t>(controller.getValueFor("ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC"));
    // Keeps the division from a zero total and the unsigned subtraction from wrapping when the
    // unbacked part is reported larger than the whole.
    if (total == 0 || unbacked > total)
        return 0;
    // Divides as floating point, since whole numbers would give 0 for every share below the total.
    // A total of 1024 with 256 unbacked gives 75; a total of 3 with 1 unbacked gives 66, rounded
    // down.
    return static_cast<unsigned int>(std::trunc(static_cast<double>(total - unbacked) / total * 100));
}

// The read part of a controller's ratio attribute; false when it cannot
// be parsed.
bool readPercentOf(const std::string& ratio, unsigned int& percent)
{
    // The decoder fills both parts, but only the read part is kept, with any fraction cut off. On
    // failure percent keeps the caller's value.
    double read = 0;
    double write = 0;
    if (!RatioDecoder(ratio, read, write))
        return false;
    percent = static_cast<unsigned int>(read);
    return true;
}

} // namespace

Common::shared_ptr<Core::Filter> WriteManageArrayAccelerator::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteManageArrayAcceleratorFilter>());
}

// Builds one entry under the root for each setting that can be changed. The read share, the
// battery-less write cache and the wait for cache room appear only where the controller's
// attributes allow them; the drive list is added whenever a controller is found. Without a
// controller the root comes back empty.
Common::shared_ptr<Core::Capability> WriteManageArrayAccelerator::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Capability root(new Core::Capability());
    const DevicePtr controller = arrayControllerFinder(device);
    if (!controller)
        return root;
    Capability drives(new CapabilityClass("ATTR_NAME_UNIQUE_ID", "ATTR_VALUE_INSTANCE_TYPE_DEVICE",
                                          "ATTR_VALUE_CARDINALITY_MULTIPLE", "ATTR_VALUE_ACTION_BOTH",
                                          "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
    // The read share can be changed only with a cache board, no split cache and no Drellow
    // caching, and with either a battery or the battery-less write cache enabled. A controller
    // that reports no battery count is not taken to have a battery.
    const bool ratio = controller->hasAttributeAndIs("ATTR_NAME_HAS_SPLITCACHE", "ATTR_VALUE_HAS_SPLITCACHE_FALSE") &&
                       !DrellowCachingExists(controller) && controller->hasAttributeAndIs(BoardPresent, BoardPresentTrue) &&
                       ((controller->hasAttribute("ATTR_NAME_BATTERY_PACK_COUNT") &&
                         controller->getValueFor("ATTR_NAME_BATTERY_PACK_COUNT") != "0") ||
                        controller->hasAttributeAndIs(NoBattery, NoBatteryEnabled));
    // A present or default ratio the controller reports in no form we can
    // read offers no read share at all.
    unsigned int present = 0;
    unsigned int byDefault = 0;
    if (ratio && readPercentOf(controller->getValueFor("ATTR_NAME_CACHE_RATIO"), present) &&
        readPercentOf(controller->getValueFor("ATTR_NAME_DEFAULT_CACHE_RATIO"), byDefault)) {
        Capability read(new CapabilityClass("ATTR_NAME_CACHE_RATIO_READ_PERCENT", "ATTR_VALUE_INSTANCE_TYPE_NUMERIC",
                                            "ATTR_VALUE_CARDINALITY_SINGLE", "ATTR_VALUE_ACTION_ABSOLUTE",
                                            "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
        read->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", std::to_string(maximumWritePercent(*controller))));
        read->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", std::string("0")));
        // Counted from the minimum of 0, a step of 50 leaves at most the shares 0, 50 and 100,
        // while a step of 5 allows 0, 5, 10 and so on up to the maximum.
        const uint16_t increment = controller->hasAttributeAndIs("ATTR_NAME_ALTERNATE_VORN_CACHE_ALGORITHM",
                                                                 "ATTR_VALUE_ALTERNATE_VORN_CACHE_ALGORITHM_TRUE")
                                       ? 50
                                       : 5;
        read->Receive(Core::Attribute("ATTR_NAME_CACHE_RATIO_INCREMENT", std::to_string(increment)));
        // The two flags tell the present value from the default one: the present ratio sets the
        // last flag, the default ratio the one before it. The entries for the other settings use
        // the same order.
        addInstance(*read, std::to_string(present), false, true);
        addInstance(*read, std::to_string(byDefault), true, false);
        root->Subscribe(read);
    }
    for (const DevicePtr& drive : logicalDriveFinder(controller)) {
        // Skips a drive that reports no accelerator state, because there would be nothing to show
        // as its present setting.
        if (!IsLogicalDriveCacheable(drive) || !drive->hasAttribute("ATTR_NAME_ARRAY_ACCELERATOR"))
            continue;
        const bool on = drive->hasAttributeAndIs("ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED");
        // A drive has no default of its own here, so its present state fills both flags.
        addInstance(*drives, drive->getValueFor("ATTR_NAME_UNIQUE_ID"), on, on);
    }
    root->Subscribe(drives);
    // Needs firmware support as well as a cache board. Disabled is marked as the default whatever
    // the controller is set to now; on only decides which of the two is shown as present.
    if (controller->hasAttributeAndIs("ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE",
                                      "ATTR_VALUE_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE_TRUE") &&
        controller->hasAttributeAndIs(BoardPresent, BoardPresentTrue)) {
        Capability noBattery = closedStringClass(NoBattery);
        const bool on = controller->hasAttributeAndIs(NoBattery, NoBatteryEnabled);
        addInstance(*noBattery, NoBatteryDisabled, true, !on);
        addInstance(*noBattery, NoBatteryEnabled, false, on);
        root->Subscribe(noBattery);
    }
    // Offered only while the global mask is off and the controller reports the attribute at all.
    // Any value other than the true one is shown as not waiting, which is also the default.
    if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableTBXMasking && controller->hasAttribute(WaitForRoom)) {
        Capability wait = closedStringClass(WaitForRoom);
        const bool on = controller->hasAttributeAndIs(WaitForRoom, "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE");
        addInstance(*wait, "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE", false, on);
        addInstance(*wait, "ATTR_VALUE_WAIT_FOR_CACHE_ROOM_FALSE", true, !on);
        root->Subscribe(wait);
    }
    return root;
}

} // namespace Operations
