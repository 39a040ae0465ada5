// The capability of the caching logical-drive creation: which data drives
// can be cached (asked on the caching array), and for each the RAID levels a
// caching drive may have, its size range with a default of a tenth of the
// cached drive, and on caching version 2 the cache write policies. Built
// from the tree, the controller's RAID menu and the caching limits; nothing
// is sent.
#include "operations/config/caching/WriteCreateCachingLogicalDrive.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/search/DeviceFinder.h"
#include "operations/config/plans/CreationCapabilityPieces.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/logical/Array.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "core/attributes/AttributeNumber.h"

#include <algorithm>

namespace Operations {

namespace {

using Core::numberOf;

using namespace CreationCapabilityPieces;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* RaidName = "ATTR_NAME_RAID";
constexpr const char* StripeName = "ATTR_NAME_STRIPE_SIZE";
// Kept as text because it is compared with the menu's attribute values; it is converted to a
// number only for the size calculation.
constexpr const char* CachedStripe = "16";

// Whether level `raid` may be offered for a caching drive on `controller`.
bool offered(const Core::Device& controller, const std::string& raid)
{
    // Version 1 is decided here alone, so the enabling attributes below have no effect on it.
    if (controller.hasAttributeAndIs("ATTR_NAME_SSD_CACHING_VERSION", "1"))
        return raid == "ATTR_VALUE_RAID_0";
    if (raid == "ATTR_VALUE_RAID_1ZDQ" || raid == "ATTR_VALUE_RAID_10ZDQ")
        return false;
    // RAID 5 is refused only if both attributes say FALSE. One of them missing or different is
    // enough to offer it, because the level can still be used with one of the two write policies,
    // as PublishWritePolicy shows.
    if (raid == "ATTR_VALUE_RAID_5")
        return !(controller.hasAttributeAndIs("ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED",
                    "ATTR_VALUE_SSD_CACHING_RAID5_RAID50_ENABLED_FALSE") &&
                 controller.hasAttributeAndIs("ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED",
                    "ATTR_VALUE_SSD_CACHING_RAID5_WRITEBACK_ENABLED_FALSE"));
    // From here on the rule is reversed: RAID 1, 10, 50, 6 and 60 need an explicit TRUE, so a
    // controller that does not report the attribute does not get the level.
    if (raid == "ATTR_VALUE_RAID_1" || raid == "ATTR_VALUE_RAID_10")
        return controller.hasAttributeAndIs("ATTR_NAME_SSD_CACHING_RAID1_RAID10_ENABLED",
                  "ATTR_VALUE_SSD_CACHING_RAID1_RAID10_ENABLED_TRUE");
    if (raid == "ATTR_VALUE_RAID_50")
        return controller.hasAttributeAndIs("ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED",
                  "ATTR_VALUE_SSD_CACHING_RAID5_RAID50_ENABLED_TRUE");
    if (raid == "ATTR_VALUE_RAID_6" || raid == "ATTR_VALUE_RAID_60")
        return controller.hasAttributeAndIs("ATTR_NAME_SSD_CACHING_RAID6_RAID60_ENABLED",
                  "ATTR_VALUE_SSD_CACHING_RAID6_RAID60_ENABLED_TRUE");
    // Levels not named above, RAID 0 among them, pass without a condition.
    return true;
}

} // namespace

// Adds the write policies below one RAID level. For a level that offered() accepts, at least one
// policy remains: RAID 5 loses both only when both attributes say FALSE, which offered() refuses,
// and RAID 50 is accepted only with the attribute that also allows write-through.
void WriteCreateCachingLogicalDrive::PublishWritePolicy(Common::shared_ptr<Core::Device> controller, std::string raid,
                                                        Common::shared_ptr<Core::Capability> raidInstance)
{
    if (!controller || !raidInstance || !controller->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_VERSION", "2"))
        return;
    Common::shared_ptr<Core::Capability> policy = PolicyCapability::closedStringClass("ATTR_NAME_CACHE_WRITE_POLICY");
    const bool writeBack = !(raid == "ATTR_VALUE_RAID_5" &&
                             controller->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_RAID5_WRITEBACK_ENABLED",
                                "ATTR_VALUE_SSD_CACHING_RAID5_WRITEBACK_ENABLED_FALSE"));
    if (writeBack)
        PolicyCapability::addInstance(*policy, "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK", true, false);
    // The flag passed for write-through is the reverse of writeBack, so exactly one policy carries
    // true: write-back where it is offered, otherwise write-through.
    if (!((raid == "ATTR_VALUE_RAID_5" || raid == "ATTR_VALUE_RAID_50") &&
          controller->hasAttributeAndIs("ATTR_NAME_SSD_CACHING_RAID5_RAID50_ENABLED",
             "ATTR_VALUE_SSD_CACHING_RAID5_RAID50_ENABLED_FALSE")))
        PolicyCapability::addInstance(*policy, "ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH", !writeBack, false);
    raidInstance->Subscribe(policy);
}

// Builds the RAID levels for one data drive and hangs them below parent. If no level yields a
// size, parent is left without children, and getCapabilityPtr uses that to drop the drive. The
// caching table must be filled beforehand, since the size limit is read from it.
void WriteCreateCachingLogicalDrive::PublishCapabilitiesForDataVolume(
    Common::shared_ptr<Core::Capability> controllerRaid, Common::shared_ptr<Core::Device> controller,
    Common::shared_ptr<Core::Device> cachingArray, Common::shared_ptr<Core::Device> dataDrive,
    Common::shared_ptr<Core::Capability> parent)
{
    // A dynamic_cast of a null pointer gives null, so the test below covers a missing array or
    // controller as well as one of the wrong type.
    const Schema::Array* array = dynamic_cast<const Schema::Array*>(cachingArray.get());
    const Schema::ArrayController* arrayController = dynamic_cast<const Schema::ArrayController*>(controller.get());
    if (!controllerRaid || !array || !arrayController || !dataDrive || !parent)
        return;
    const unsigned long long freeBlocks = numberOf(*cachingArray, "ATTR_NAME_FREE_BLOCKS");
    const unsigned short drives = static_cast<unsigned short>(array->dataDriveList().count());
    const unsigned long long dataBlocks = numberOf(*dataDrive, "ATTR_NAME_USEABLE_BLOCKS");

    Common::shared_ptr<Core::Capability> raidClass = PolicyCapability::closedStringClass(RaidName);
    for (auto level = controllerRaid->beginChild(); level != controllerRaid->endChild(); ++level) {
        const std::string raid = (*level)->getValueFor(RaidName);
        if (!offered(*controller, raid))
            continue;
        // Filled in by the drive count check and needed again by MaxUserSize, so the check has to
        // come first.
        unsigned short dataDrives = 0;
        if (!Schema::LogicalDrive::isDriveCountValidFor(raid, drives, 0, dataDrives))
            continue;
        Common::shared_ptr<Core::Capability> raidInstance = instanceOf(raid, false);
        // Set once a stripe size has produced a size range; only then is the level added to the
        // class.
        bool sized = false;
        const Common::shared_ptr<Core::Capability> stripes = childClass(**level, StripeName);
        if (!stripes)
            continue;
        for (auto stripe = stripes->beginChild(); stripe != stripes->endChild(); ++stripe) {
            if ((*stripe)->getValueFor(StripeName) != CachedStripe)
                continue;
            unsigned short stripeSize = Conversion::toNumber<unsigned short>(CachedStripe);
            // Skips a parity level whose full stripe exceeds the controller's maximum: 8 drives
            // times 16 is 128, so a maximum of 96 rules it out and 128 does not. RAID 0, 1 and 10
            // are exempt, as is a controller that does not report the attribute.
            if (controller->hasAttribute("ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE") && raid != "ATTR_VALUE_RAID_0" &&
                raid != "ATTR_VALUE_RAID_1" && raid != "ATTR_VALUE_RAID_10" &&
                numberOf(*controller, "ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE") <
                    static_cast<unsigned long long>(drives) * stripeSize)
                continue;
            stripeSize = Schema::LogicalDrive::maxStripeAlignment(controller, stripeSize);
            // Starts at 0 so that a calculation that yields nothing is rejected by the minimum
            // test below.
            unsigned long long userSize = 0;
            Schema::LogicalDrive::MaxUserSize(arrayController->over2TBSupport(), true, true, freeBlocks, 32, stripeSize,
                                              drives, dataDrives, userSize, false);
            // The space on the array and the reach of the cache lines both apply, and the tighter
            // one counts.
            const unsigned long long limit =
                std::min(userSize, TembraVolumeSizeBlocks(SetSSDCacheConfigCreate::HASHING));
            if (userSize < SmallestCachingBlocks || limit < SmallestCachingBlocks)
                continue;
            // The caching drive is never offered larger than the drive it caches.
            const unsigned long long most = std::min(limit, dataBlocks);
            const unsigned long long tenth = std::max(dataBlocks / 10, SmallestCachingBlocks);
            Common::shared_ptr<Core::Capability> size =
                openClass("ATTR_NAME_USEABLE_BLOCKS", "ATTR_VALUE_INSTANCE_TYPE_BLOCK", std::to_string(most),
                          std::to_string(SmallestCachingBlocks));
            // The default is a tenth of the data drive, raised to the minimum and then held to the
            // top of the range. With 1,000,000,000 data blocks and a limit of 80,000,000, the
            // tenth is 100,000,000 and the default becomes 80,000,000, provided the minimum is
            // lower.
            size->Subscribe(instanceOf(std::to_string(std::min(most, tenth)), true));
            raidInstance->Subscribe(size);
            sized = true;
        }
        if (sized)
            raidClass->Subscribe(raidInstance);
        PublishWritePolicy(controller, raid, raidInstance);
    }
    // An empty class is not published, so the caller can tell from parent's children whether
    // anything was found.
    if (raidClass->beginChild() == raidClass->endChild())
        return;
    // Each level was created with a false flag, so the default is settled here, once it is known
    // which levels remain.
    markLastDefault(*raidClass);
    parent->Subscribe(raidClass);
}

// The result is never null: a root without children means that nothing can be offered. Asked on a
// data drive, the RAID levels hang directly below the root; asked on an array, they hang below one
// instance per cacheable drive.
Common::shared_ptr<Core::Capability> WriteCreateCachingLogicalDrive::getCapabilityPtr(
    Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    if (!device)
        return root;
    // Must precede the publishing calls, which read the caching limits from the table filled here.
    UpdateCachingInfo(device);
    const std::string type = device->getValueFor("ATTR_NAME_TYPE");
    const bool onArray = type == "ATTR_VALUE_TYPE_ARRAY";
    const bool onDataDrive = type == "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
    if (!onArray && !onDataDrive)
        return root;
    const DevicePtr storage = storageSystemFinder(device);
    const DevicePtr controller = arrayControllerFinder(device);
    DevicePtr cachingArray = device;
    // A data drive does not lie on the caching array, so that array is searched for below the
    // controller. A search without a hit is caught by the test further down.
    if (!onArray && controller) {
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Core::Attribute("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE"));
        cachingArray = finder.find(Core::DeviceFinder::DOWN);
    }
    const Common::shared_ptr<Core::Capability> controllerRaid = controllerRaidClass(storage);
    // Without the controller's RAID menu or a caching array there is
    // nothing to offer.
    if (!controllerRaid || !cachingArray || !controller)
        return root;

    if (onDataDrive) {
        PublishCapabilitiesForDataVolume(controllerRaid, controller, cachingArray, device, root);
        return root;
    }
    Common::shared_ptr<Core::Capability> primaries(
        new CapabilityClass("ATTR_NAME_PRIMARY_LUN_TO_CACHE", "ATTR_VALUE_INSTANCE_TYPE_DEVICE",
                            "ATTR_VALUE_CARDINALITY_SINGLE", "ATTR_VALUE_ACTION_ABSOLUTE",
                            "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
    // Stays true until a drive has really been added, so a drive without any usable level does not
    // take the default with it. If the first drive is dropped, the second one gets the flag.
    bool first = true;
    for (const DevicePtr& drive : GetCacheableVolumesForAlgo(SetSSDCacheConfigCreate::HASHING, controller)) {
        Common::shared_ptr<Core::Capability> instance = instanceOf(drive->getValueFor("ATTR_NAME_UNIQUE_ID"), first);
        PublishCapabilitiesForDataVolume(controllerRaid, controller, cachingArray, drive, instance);
        if (instance->beginChild() != instance->endChild()) {
            primaries->Subscribe(instance);
            first = false;
        }
    }
    if (primaries->beginChild() != primaries->endChild())
        root->Subscribe(primaries);
    return root;
}

} // namespace Operations
