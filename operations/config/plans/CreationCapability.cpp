// The capability of the logical-drive creation on one array: the RAID
// levels the controller can build that suit the array's drives, under each
// the parity-group counts, stripe sizes and sectors-per-track values that
// leave room for a drive, and under those the size, volume-count and size
// interpretation ranges; around them the visibility, encryption, accelerator,
// over-provisioning and name choices. Built from the tree's attributes and
// the controller's own RAID menu; nothing is sent except the role query of
// an active encryption login.
#include "operations/config/logical/WriteCreateLogicalDrive.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/plans/CreationCapabilityPieces.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/controllers/ArrayController.h"
#include "schema/search/ControllerFinders.h"
#include "schema/encryption/Encryption.h"
#include "schema/logical/LogicalDrive.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "common/text/OneOf.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace Operations {

namespace {

using Common::isOneOf;

using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using PolicyCapability::addInstance;
using PolicyCapability::closedStringClass;
using namespace CreationCapabilityPieces;
using Capability = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* DefaultName = "ATTR_NAME_DEFAULT_VALUE";
constexpr const char* DefaultTrue = "ATTR_VALUE_DEFAULT_VALUE_TRUE";
constexpr const char* RaidName = "ATTR_NAME_RAID";
constexpr const char* StripeName = "ATTR_NAME_STRIPE_SIZE";
constexpr unsigned short DefaultBlockSize = 512;
constexpr uint8_t LastParityGroupCount = 255;

// A closed class whose first value listed at `standard` is the default.
Capability listed(const char* name, std::initializer_list<const char*> values, std::size_t standard)
{
    Capability node = closedStringClass(name);
    std::size_t i = 0;
    for (const char* value : values)
        addInstance(*node, value, i++ == standard, false);
    return node;
}

} // namespace

// What one call reads from the tree.
struct CreationCapabilityInputs {
    Schema::Array* array = nullptr;
    DevicePtr storage;
    DevicePtr controller;
    Schema::ArrayController* arrayController = nullptr;
    unsigned short drives = 0;
    unsigned short blockSize = DefaultBlockSize;
    unsigned long long freeBlocks = 0;
    unsigned long long alignment = 0;
    unsigned short stripeAlignment = 0;
    unsigned long long volumeSlots = 0;
    bool tbxMasking = false;
};

namespace {

// The sectors value `t` under a stripe instance, when a drive of at least
// its minimum fits.
void offerSectors(bool caching, const CreationCapabilityInputs& in,
                  unsigned short dataDrives, unsigned char t, unsigned long long minimum, Core::Capability& sectors,
                  const Capability& sixtyThree)
{
    unsigned long long largest = 0;
    Schema::LogicalDrive::MaxUserSize(in.arrayController->over2TBSupport(), true, caching, in.freeBlocks, t,
                                      in.stripeAlignment, in.drives, dataDrives, largest, false);
    if (largest < minimum)
        return;
    const Capability value = t == 63 ? sixtyThree : instanceOf(std::to_string(t), false);
    Capability size = openClass("ATTR_NAME_USEABLE_BLOCKS", "ATTR_VALUE_INSTANCE_TYPE_BLOCK", std::to_string(largest),
                                std::to_string(minimum));
    value->Receive(Core::Attribute(DefaultName, DefaultTrue));
    if (t == 32)
        sixtyThree->Clear(DefaultName);
    sectors.Subscribe(value);
    value->Subscribe(size);
    size->Subscribe(instanceOf(std::to_string(largest), true));
    if (in.tbxMasking)
        return;
    // A step of whole alignment units; without an alignment the minimum
    // itself is the step.
    const unsigned long long alignmentBlocks = in.alignment / in.blockSize;
    unsigned long long step = minimum;
    if (alignmentBlocks != 0 && minimum % alignmentBlocks != 0)
        step = minimum + alignmentBlocks - minimum % alignmentBlocks;
    const unsigned long long q = largest / step;
    const unsigned long long volumes = largest - q * step >= minimum ? q + 1 : q;
    Capability count = openClass("ATTR_NAME_VOLUMES_TO_CREATE", "ATTR_VALUE_INSTANCE_TYPE_BLOCK",
                                 std::to_string(std::min(volumes, in.volumeSlots)), "1");
    count->Subscribe(instanceOf("1", true));
    value->Subscribe(count);
    value->Subscribe(listed("ATTR_NAME_USEABLE_BLOCKS_MODIFIER",
                            {"ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_TOTAL", "ATTR_VALUE_USEABLE_BLOCKS_MODIFIER_PER_VOLUME"},
                            0));
}

// The stripe sizes of level `level` (controller entry `source`) for `g`
// parity groups that leave room for a drive, into `stripes`.
void offerStripes(bool caching, const CreationCapabilityInputs& in,
                  const Core::Capability& source, const std::string& level, uint8_t g, unsigned short dataDrives,
                  Core::Capability& stripes)
{
    const Capability sizes = childClass(source, StripeName);
    if (!sizes)
        return;
    const bool limited = in.storage->hasAttribute("ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE");
    const unsigned long long limit = Common::toQWord(in.storage->getValueFor("ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE"));
    const bool exempt = isOneOf(level, {"ATTR_VALUE_RAID_0", "ATTR_VALUE_RAID_1", "ATTR_VALUE_RAID_10",
                                        "ATTR_VALUE_RAID_1E", "ATTR_VALUE_RAID_1ZDQ", "ATTR_VALUE_RAID_10ZDQ"});
    unsigned long long divisor = 1;
    if (isOneOf(level, {"ATTR_VALUE_RAID_51", "ATTR_VALUE_RAID_61"}))
        divisor = 2;
    else if (isOneOf(level, {"ATTR_VALUE_RAID_50", "ATTR_VALUE_RAID_60"}))
        divisor = g == 0 ? 1 : g;
    for (auto it = sizes->beginChild(); it != sizes->endChild(); ++it) {
        const std::string text = (*it)->getValueFor(StripeName);
        const Capability stripe = instanceOf(text, (*it)->hasAttribute(DefaultName));
        const Capability sectors = closedStringClass("ATTR_NAME_SECTORS");
        const unsigned long long stripeSize = Common::toWord(text);
        if (limited && !exempt && limit < (in.drives * stripeSize) / divisor)
            continue;
        const Capability sixtyThree = instanceOf("63", false);
        offerSectors(caching, in, dataDrives, 63, WriteCreateLogicalDrive::MINIMUM_BLOCKS_63, *sectors,
                     sixtyThree);
        offerSectors(caching, in, dataDrives, 32, WriteCreateLogicalDrive::MINIMUM_BLOCKS_32, *sectors,
                     sixtyThree);
        if (sectors->beginChild() == sectors->endChild())
            continue;
        stripe->Subscribe(sectors);
        stripes.Subscribe(stripe);
    }
}

// The plaintext choice of a controller that encrypts and allows mixed
// volumes.
void offerPlaintext(const CreationCapabilityInputs& in, Core::Capability& root)
{
    const Core::Device& controller = *in.controller;
    if (controller.hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ONE_BUTTON_MODE", "ATTR_VALUE_ENCRYPTION_ONE_BUTTON_MODE_TRUE") ||
        !controller.hasAttributeAndIs("ATTR_NAME_ENCRYPTION_ENABLED", "ATTR_VALUE_ENCRYPTION_ENABLED_TRUE") ||
        !controller.hasAttributeAndIs("ATTR_NAME_ENCRYPTION_MIXED_VOLUMES_ENABLED",
                                      "ATTR_VALUE_ENCRYPTION_MIXED_VOLUMES_ENABLED_TRUE"))
        return;
    Encryption encryption(in.controller);
    const bool loggedIn = encryption.IsLoggedIn() && encryption.CheckTimeoutNotExpired();
    if (loggedIn && !encryption.CanDo(Encryption::CAN_SET_REKEY))
        return;
    Capability plaintext = closedStringClass("ATTR_NAME_ENCRYPTION_CREATE_PLAINTEXT_VOLUME");
    const Capability yes = instanceOf("ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_TRUE", false);
    plaintext->Subscribe(yes);
    addInstance(*plaintext, "ATTR_VALUE_ENCRYPTION_CREATE_PLAINTEXT_VOLUME_FALSE", true, false);
    root.Subscribe(plaintext);
    if (loggedIn)
        return;
    if (controller.hasAttributeAndIs("ATTR_NAME_ENCRYPTION_USER_PASSWORD_SET", "ATTR_VALUE_ENCRYPTION_USER_PASSWORD_SET_TRUE"))
        yes->Subscribe(listed("ATTR_NAME_ENCRYPTION_MYROLE",
                              {"ATTR_VALUE_ENCRYPTION_MYROLE_CRYPTO", "ATTR_VALUE_ENCRYPTION_MYROLE_USER"}, 0));
    Capability password = openClass("ATTR_NAME_ENCRYPTION_PASSWORD", "ATTR_VALUE_INSTANCE_TYPE_STRING", "16", "8");
    password->Subscribe(instanceOf("", false));
    yes->Subscribe(password);
}

bool cacheUsable(const Core::Device& controller)
{
    bool usable = false;
    if (controller.hasAttributeAndIs("ATTR_NAME_CACHE_BOARD_PRESENT", "ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE")) {
        if (controller.hasAttributeAndIs("ATTR_NAME_CACHE_DISABLED", "ATTR_VALUE_CACHE_DISABLED_TRUE"))
            usable = false;
        else if (controller.hasAttribute("ATTR_NAME_CACHE_STATE"))
            usable = !controller.hasAttributeAndIs("ATTR_NAME_CACHE_STATE",
                                                   "ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED");
        else
            usable = true;
    }
    if ((controller.hasAttributeAndIs("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN") ||
         controller.hasAttributeAndIs("ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY", "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK")) &&
        controller.getValueFor("ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC") != "0")
        usable = true;
    return usable;
}

} // namespace

Common::shared_ptr<Core::Capability> WriteCreateLogicalDrive::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Capability root(new Core::Capability());
    CreationCapabilityInputs in;
    in.tbxMasking = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableTBXMasking;
    if (!in.tbxMasking) {
        root->Subscribe(listed("ATTR_NAME_AUTO_REENUMERATE", {"YES", "NO"}, 1));
        root->Subscribe(listed("ATTR_NAME_VOLUME_VISIBLE",
                               {"ATTR_VALUE_VOLUME_VISIBLE_TRUE", "ATTR_VALUE_VOLUME_VISIBLE_FALSE"}, 0));
    }
    in.array = dynamic_cast<Schema::Array*>(device.get());
    in.storage = storageSystemFinder(device);
    if (in.array == nullptr || !in.storage)
        return root;
    Core::DeviceFinder finder(in.storage);
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
    in.controller = finder.find(Core::DeviceFinder::DOWN);
    in.arrayController = dynamic_cast<Schema::ArrayController*>(in.controller.get());
    const Capability levels = controllerRaidClass(in.storage);
    if (in.arrayController == nullptr || !levels)
        return root;

    Schema::Array& array = *in.array;
    in.drives = static_cast<unsigned short>(array.dataDriveList().count());
    const unsigned short blockSize = Common::toWord(array.getValueFor("ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE"));
    in.blockSize = blockSize == 0 ? DefaultBlockSize : blockSize;
    in.freeBlocks = Common::toQWord(array.getValueFor("ATTR_NAME_FREE_BLOCKS"));
    in.alignment = Common::toQWord(array.getValueFor("ATTR_NAME_ALIGNMENT_SIZE"));
    in.stripeAlignment = Schema::LogicalDrive::maxStripeAlignment(device, 0);
    // The slots left for new drives: an absent maximum is the controller's
    // usual 32, and a full controller leaves none rather than wrapping.
    const unsigned long long maxVolumes =
        in.controller->hasAttribute("ATTR_NAME_MAX_LOGICAL_VOLUMES")
            ? Common::toQWord(in.controller->getValueFor("ATTR_NAME_MAX_LOGICAL_VOLUMES"))
            : DEFAULT_MAX_LOGICAL_VOLUMES;
    const unsigned long long driveCount = Common::toQWord(in.storage->getValueFor("ATTR_NAME_LOGICAL_DRIVE_COUNT"));
    in.volumeSlots = maxVolumes > driveCount ? maxVolumes - driveCount : 0;

    const bool rpi = IsRPISupportedForCurrentConfig(array, in.controller);
    const bool experimental = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental;
    const bool raid0Excluded =
        in.controller->hasAttributeAndIs("ATTR_NAME_ROAMING_SPARES_SUPPORTED", "ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE") &&
        array.spareType() == Schema::Array::ROAMING_SPARES &&
        !in.controller->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");

    Capability raid = closedStringClass(RaidName);
    for (auto r = levels->beginChild(); r != levels->endChild(); ++r) {
        const Core::Capability& source = **r;
        const std::string level = source.getValueFor(RaidName);
        const bool nested = isOneOf(level, {"ATTR_VALUE_RAID_50", "ATTR_VALUE_RAID_60"});
        const bool parity = isOneOf(level, {"ATTR_VALUE_RAID_5", "ATTR_VALUE_RAID_50", "ATTR_VALUE_RAID_51",
                                            "ATTR_VALUE_RAID_6", "ATTR_VALUE_RAID_60", "ATTR_VALUE_RAID_61"});
        Capability groups;
        for (uint8_t g = nested ? 2 : 0;; ++g) {
            if (nested && (g >= in.drives || g == LastParityGroupCount))
                break;
            unsigned short dataDrives = 0;
            const bool counted = !(level == "ATTR_VALUE_RAID_0" && raid0Excluded) &&
                                 Schema::LogicalDrive::isDriveCountValidFor(level, in.drives, g, dataDrives);
            if (counted) {
                const Capability instance = instanceOf(level, false);
                const Capability group = instanceOf(std::to_string(g), !groups);
                const Capability stripes = closedStringClass(StripeName);
                offerStripes(m_bCachingLogicalDrive, in, source, level, g, dataDrives, *stripes);
                if (stripes->beginChild() != stripes->endChild()) {
                    if (nested) {
                        if (!groups)
                            groups = closedStringClass("ATTR_NAME_PARITY_GROUP_COUNT");
                        group->Subscribe(stripes);
                        groups->Subscribe(group);
                        instance->Subscribe(groups);
                    } else {
                        instance->Subscribe(stripes);
                    }
                    raid->Subscribe(instance);
                    if (rpi && parity)
                        instance->Subscribe(listed("ATTR_NAME_PARITY_INITIALIZATION_METHOD",
                                                   {"ATTR_VALUE_PARITY_INITIALIZATION_METHOD_DEFAULT",
                                                    "ATTR_VALUE_PARITY_INITIALIZATION_METHOD_RAPID"},
                                                   0));
                    if (!hasDefaultChild(*stripes))
                        markLastDefault(*stripes);
                }
                if (experimental && parity) {
                    instance->Subscribe(listed("ATTR_NAME_PARITY_DISTRIBUTION",
                                               {"ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC",
                                                "ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC",
                                                "ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC",
                                                "ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC"},
                                               0));
                    instance->Subscribe(listed("ATTR_NAME_PARITY_SHIFT",
                                               {"ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE",
                                                "ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES",
                                                "ATTR_VALUE_PARITY_SHIFT_NEVER"},
                                               1));
                }
            }
            if (!nested)
                break;
        }
    }
    if (raid->beginChild() == raid->endChild())
        return root;

    offerPlaintext(in, *root);
    root->Subscribe(raid);
    markLastDefault(*raid);
    bool overProvisioningOn = false;
    if (IsOPOSupported(array, in.controller, overProvisioningOn)) {
        Capability opo = closedStringClass("ATTR_NAME_OVERPROVISIONING_OPTIMIZATION_ENABLED");
        addInstance(*opo, "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_TRUE", overProvisioningOn,
                    overProvisioningOn);
        addInstance(*opo, "ATTR_VALUE_OVERPROVISIONING_OPTIMIZATION_ENABLED_FALSE", !overProvisioningOn,
                    !overProvisioningOn);
        root->Subscribe(opo);
    }
    if (!IsIOBypassDefaultForCurrentConfig(device, in.controller) && cacheUsable(*in.controller))
        root->Subscribe(listed("ATTR_NAME_ARRAY_ACCELERATOR",
                               {"ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED", "ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED"}, 0));
    Capability name = openClass("ATTR_NAME_LOGICAL_DRIVE_NAME", "ATTR_VALUE_INSTANCE_TYPE_STRING",
                                std::to_string(NAME_LENGTH_MAX), std::to_string(NAME_LENGTH_MIN));
    addInstance(*name, "", true, true);
    root->Subscribe(name);
    return root;
}

} // namespace Operations
