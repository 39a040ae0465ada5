// The RAID menu of a controller: the levels it can build and, under each,
// the stripe sizes in kilobytes with the default one. The firmware's
// maximum stripe sizes bound the sizes when the controller reports them;
// otherwise a fixed list applies. A stripe profile chosen by controller
// name and firmware family gives the defaults.
#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/info/controller/ControllerNameSets.h"
#include "operations/info/controller/ReadArrayControllerInfo.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"

#include <string>
#include <vector>

namespace Operations {

using namespace Interface::StorageMod::ArrayController;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

enum Level { Raid0, Raid1, Raid1Zdq, Raid10, Raid10Zdq, Raid5, Raid6, Raid50, Raid60, LevelCount };

constexpr const char* LevelValues[LevelCount] = {
    ATTR_VALUE_RAID_0, ATTR_VALUE_RAID_1, ATTR_VALUE_RAID_1ZDQ, ATTR_VALUE_RAID_10, ATTR_VALUE_RAID_10ZDQ,
    ATTR_VALUE_RAID_5, ATTR_VALUE_RAID_6, ATTR_VALUE_RAID_50, ATTR_VALUE_RAID_60,
};

// The default stripe size (kilobytes) of each level under one profile.
struct StripeProfile {
    unsigned raid0, raid1, raid10, raid5, raid50, raid6, raid60;
    bool wideParityStripes;  // the fixed list offers 256 and 512 for parity levels
    unsigned mirrorCeiling;  // the largest size offered for RAID 0, 1 and 10
};

constexpr StripeProfile FirstNameSetProfile{256, 256, 256, 128, 32, 32, 32, true, 512};
constexpr StripeProfile MercanStrenkProfile{512, 512, 512, 128, 32, 128, 32, true, 512};
constexpr StripeProfile DoznerProfile{512, 512, 512, 512, 512, 512, 512, true, 512};
constexpr StripeProfile StellixProfile{512, 512, 512, 512, 512, 512, 512, true, 2048};
constexpr StripeProfile PursuvexProfile{256, 256, 256, 128, 32, 32, 32, true, 512};
constexpr StripeProfile SecondNameSetProfile{256, 256, 256, 128, 32, 32, 32, true, 512};
constexpr StripeProfile OtherProfile{256, 256, 256, 32, 32, 32, 32, false, 512};

// Families that share a profile, tested in this order after the first
// name set and before the second.
struct FamilyProfileRow {
    const char* family;
    const StripeProfile* profile;
};

constexpr FamilyProfileRow FamilyProfiles[] = {
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_MERCAN, &MercanStrenkProfile},
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STRENK, &MercanStrenkProfile},
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_DOZNER, &DoznerProfile},
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX, &StellixProfile},
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL, &StellixProfile},
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN, &StellixProfile},
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PURSUVEX, &PursuvexProfile},
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX, &PursuvexProfile},
    {ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUARNEL, &PursuvexProfile},
};

const StripeProfile& stripeProfileOf(const std::string& name, const std::string& family)
{
    if (isInControllerNameSet(ControllerNameSet::FirstStripeProfile, name))
        return FirstNameSetProfile;
    for (const FamilyProfileRow& row : FamilyProfiles)
        if (family == row.family)
            return *row.profile;
    if (isInControllerNameSet(ControllerNameSet::SecondStripeProfile, name))
        return SecondNameSetProfile;
    return OtherProfile;
}

unsigned defaultOf(const StripeProfile& profile, Level level)
{
    switch (level) {
    case Raid0:
        return profile.raid0;
    case Raid1:
    case Raid1Zdq:
        return profile.raid1;
    case Raid10:
    case Raid10Zdq:
        return profile.raid10;
    case Raid5:
        return profile.raid5;
    case Raid50:
        return profile.raid50;
    case Raid6:
        return profile.raid6;
    default:
        return profile.raid60;
    }
}

constexpr unsigned SmallestStripe = 16;
constexpr unsigned MaxStripeCount = 8; // 16 to 2048

// 16, 32, ... doubling while at most `limit`, at most eight sizes.
std::vector<unsigned> stripesUpTo(unsigned limit)
{
    std::vector<unsigned> sizes;
    for (unsigned size = SmallestStripe; size <= limit && sizes.size() < MaxStripeCount; size *= 2)
        sizes.push_back(size);
    return sizes;
}

// A maximum stripe size published by the identify step: only an unsigned
// 16-bit value counts.
unsigned maximumStripe(const Core::Device& controller, const char* name)
{
    const Core::AttributeValue value = controller.getPublicValueFor(name);
    return value.holds<unsigned short>() ? value.get<unsigned short>() : 0;
}

Common::shared_ptr<Core::Capability> closedClass(const char* name)
{
    return Common::shared_ptr<Core::Capability>(
        new CapabilityClass(name, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_SINGLE",
                            "ATTR_VALUE_ACTION_NONE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}

// One level with its own stripe-size class.
void offerLevel(Core::Capability& raid, Level level, const std::vector<unsigned>& sizes, unsigned defaultSize)
{
    Common::shared_ptr<Core::Capability> instance(new CapabilityInstance(LevelValues[level], false, false));
    raid.Subscribe(instance);
    Common::shared_ptr<Core::Capability> stripes = closedClass(ATTR_NAME_STRIPE_SIZE);
    instance->Subscribe(stripes);
    const std::string defaultText = std::to_string(defaultSize);
    for (unsigned size : sizes) {
        const std::string text = std::to_string(size);
        stripes->Subscribe(
            Common::shared_ptr<Core::Capability>(new CapabilityInstance(text, text == defaultText, false)));
    }
}

bool isTrue(const Core::Device& controller, const char* name, const char* trueValue)
{
    return controller.hasAttributeAndIs(name, trueValue);
}

} // namespace

Common::shared_ptr<Core::Capability> ReadArrayControllerInfo::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    const Common::shared_ptr<Core::Device> system = storageSystemFinder(device);
    if (system && system->getValueFor(ATTR_NAME_TYPE) == ATTR_VALUE_TYPE_ARRAY_CONTROLLER)
        return getRaidCapabilityPtr(device);
    return Common::shared_ptr<Core::Capability>(new Core::Capability());
}

Common::shared_ptr<Core::Capability> ReadArrayControllerInfo::getRaidCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    const Common::shared_ptr<Core::Device> found = storageArrayControllerFinder(device);
    const Schema::ArrayController* controller = dynamic_cast<const Schema::ArrayController*>(found.get());
    if (controller == nullptr)
        return root;

    const StripeProfile& profile = stripeProfileOf(controller->getValueFor(ATTR_NAME_CONTROLLER_NAME),
                                                   controller->getValueFor(ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY));
    const unsigned m01 = maximumStripe(*controller, ATTR_NAME_RAID_01_STRIPE_SIZE);
    const unsigned m45 = maximumStripe(*controller, ATTR_NAME_RAID_45_STRIPE_SIZE);
    const unsigned m6 = maximumStripe(*controller, ATTR_NAME_RAID_6_STRIPE_SIZE);

    Common::shared_ptr<Core::Capability> raid = closedClass(ATTR_NAME_RAID);
    root->Subscribe(raid);
    auto offer = [&](Level level, const std::vector<unsigned>& sizes) {
        offerLevel(*raid, level, sizes, defaultOf(profile, level));
    };

    if (m01 != 0) {
        const std::vector<unsigned> mirror = stripesUpTo(m01 < profile.mirrorCeiling ? m01 : profile.mirrorCeiling);
        const bool nWay = controller->allowNWayMirror();
        offer(Raid0, mirror);
        offer(Raid1, mirror);
        if (nWay)
            offer(Raid1Zdq, mirror);
        offer(Raid10, mirror);
        if (nWay)
            offer(Raid10Zdq, mirror);
        if (controller->allowRAID56()) {
            offer(Raid5, stripesUpTo(m45));
            if (isTrue(*controller, ATTR_NAME_IS_QVG_SUPPORTED, ATTR_VALUE_IS_QVG_SUPPORTED_TRUE))
                offer(Raid6, stripesUpTo(m6));
            if (isTrue(*controller, ATTR_NAME_RAID_50_ENABLED, ATTR_VALUE_RAID_50_ENABLED_TRUE))
                offer(Raid50, stripesUpTo(m45));
            if (isTrue(*controller, ATTR_NAME_RAID_60_ENABLED, ATTR_VALUE_RAID_60_ENABLED_TRUE))
                offer(Raid60, stripesUpTo(m6));
        }
        return root;
    }

    const std::vector<unsigned> fixed = stripesUpTo(512);
    offer(Raid0, fixed);
    offer(Raid1, fixed);
    offer(Raid10, fixed);
    if (controller->allowRAID56()) {
        const std::vector<unsigned> parity = stripesUpTo(profile.wideParityStripes ? 512 : 128);
        offer(Raid5, parity);
        if (isTrue(*controller, ATTR_NAME_IS_QVG_SUPPORTED, ATTR_VALUE_IS_QVG_SUPPORTED_TRUE))
            offer(Raid6, parity);
        const bool multipleParityGroups = isTrue(*controller, ATTR_NAME_MPG_SUPPORTED, ATTR_VALUE_MPG_SUPPORTED_TRUE);
        if (multipleParityGroups) {
            offer(Raid50, parity);
            offer(Raid60, parity);
        }
    }
    return root;
}

} // namespace Operations
