/*
 * Finds the RAID levels, parity group counts and stripe sizes that a logical drive can be changed
 * to on its present drives, and performs the change. migrationTargets does the search for two
 * callers: the filter stops it at the first hit, while getCapabilityPtr lets it build the full
 * tree. It walks the controller's RAID menu and puts each combination through fits, which works on
 * values gathered once in MigrationInputs. The visit checks the chosen level and stripe by itself,
 * then migrates, saves and disposes of a fresh array plan.
 */
#include "operations/config/logical/WriteMigrateLogicalDrive.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/capabilities/CapabilityFinder.h"
#include "core/memo/DeviceSearchMemo.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/LogicalDriveTransformation.h"
#include "operations/config/plans/VirtualArray.h"
#include "schema/logical/Array.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "schema/logical/ParityGroupLevels.h"
#include "operations/info/policy/PolicyCapability.h"

#include <algorithm>

namespace Operations {

namespace {

namespace Transform = LogicalDriveTransformation;
using DevicePtr = Common::shared_ptr<Core::Device>;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

// These names are used for the drive's attributes, the capability classes and the caller's
// arguments alike, so a change to one affects all three uses.
constexpr const char* Raid = "ATTR_NAME_RAID";
constexpr const char* StripeSize = "ATTR_NAME_STRIPE_SIZE";
constexpr const char* ParityGroups = "ATTR_NAME_PARITY_GROUP_COUNT";
constexpr const char* Distribution = "ATTR_NAME_PARITY_DISTRIBUTION";
constexpr const char* Shift = "ATTR_NAME_PARITY_SHIFT";
constexpr const char* AttributeName = "ATTR_NAME_ATTRIBUTE_NAME";
constexpr const char* DefaultValue = "ATTR_NAME_DEFAULT_VALUE";
constexpr const char* DefaultTrue = "ATTR_VALUE_DEFAULT_VALUE_TRUE";
// Keeps the group counter within an unsigned char, the type in which counts are compared and
// passed on.
constexpr unsigned char MostParityGroups = 254;

// The order matters: the first entry is offered as the default distribution.
constexpr const char* Distributions[] = {
    "ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_ASYMMETRIC", "ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_ASYMMETRIC",
    "ATTR_VALUE_PARITY_DISTRIBUTION_LEFT_SYMMETRIC", "ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC"};
constexpr const char* Shifts[] = {"ATTR_VALUE_PARITY_SHIFT_EVERY_STRIPE", "ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES",
                                  "ATTR_VALUE_PARITY_SHIFT_NEVER"};
// Must repeat one of the texts in Shifts, since textClass marks the default by comparing texts and
// would otherwise mark none.
constexpr const char* DefaultShift = "ATTR_VALUE_PARITY_SHIFT_EVERY_16_STRIPES";

// RAID 0, 1, 10 and 1E carry no parity.
bool hasParity(const std::string& level)
{
    // The test is by exclusion, so any other text, even an empty one, counts as a parity level.
    return level != "ATTR_VALUE_RAID_0" && level != "ATTR_VALUE_RAID_1" && level != "ATTR_VALUE_RAID_10" &&
           level != "ATTR_VALUE_RAID_1E";
}

// The parity groups a full stripe is spread over.
unsigned long long stripeGroups(const std::string& level, unsigned char g)
{
    // These two levels are split into two groups whatever count is passed in.
    if (level == "ATTR_VALUE_RAID_51" || level == "ATTR_VALUE_RAID_61")
        return 2;
    // A count of 0 gives 1, which keeps the division in fits from dividing by zero.
    return Schema::isParityGroupLevel(level) && g != 0 ? g : 1;
}

CapabilityPtr instance(const Core::AttributeValue& value, bool isDefault, bool isCurrent)
{
    return CapabilityPtr(new CapabilityInstance(value, isDefault, isCurrent));
}

// The class of a closed list of texts, one of them the default, each
// marked current when it is `present`.
template <std::size_t N>
CapabilityPtr textClass(const char* name, const char* const (&values)[N], const char* defaultValue,
                        const std::string& present)
{
    CapabilityPtr list = PolicyCapability::closedStringClass(name);
    // The comparisons go through std::string so that texts are compared and not pointers. If
    // `present` matches no entry, none is marked current.
    for (const char* value : values)
        list->Subscribe(instance(value, std::string(value) == defaultValue, present == value));
    return list;
}

// The first class below `node` describing the argument `name`.
CapabilityPtr classOf(const CapabilityPtr& node, const char* name)
{
    // Lets a caller pass on a capability it did not get without testing it first.
    if (!node)
        return CapabilityPtr();
    Core::CapabilityFinder finder(node);
    finder.Add(Core::Attribute(AttributeName, name));
    return finder.find();
}

bool markedDefault(const Core::Capability& node) { return node.hasAttributeAndIs(DefaultValue, DefaultTrue); }

// The last child of a class that has at least one.
CapabilityPtr lastChild(const Core::Capability& list)
{
    // Stays empty for a list without children. Both callers dereference the result at once, so
    // they first make sure that something was subscribed.
    CapabilityPtr last;
    for (auto it = list.beginChild(); it != list.endChild(); ++it)
        last = *it;
    return last;
}

// What the capability reads of the drive, its array and controller.
struct MigrationInputs {
    // Two separate lookups: the storage system supplies the RAID menu, the controller supplies the
    // cache size and the spare settings.
    DevicePtr storage, controller;
    unsigned short n = 0;                // the array's data drives
    unsigned long long total = 0;        // the array's free space and the drive's own
    // The user data in blocks, without parity or mirror copies; fits spreads it over the new data
    // drives.
    unsigned long long useable = 0;
    // The stripe is kept as text in kilobytes because the menu's entries are compared with it as
    // text.
    std::string level, stripeKilobytes, distribution, shift;
    // In blocks, unlike stripeKilobytes: a stripe of 512 blocks here is "256" there.
    unsigned short oldStripeBlocks = 0;
    // Data drives per stripe at the present level, as worked out by isDriveCountValidFor.
    unsigned short oldData = 0;
    unsigned char oldGroups = 0;
    bool roamingSpares = false;          // the array's spare type
    unsigned int cacheSize = 0;          // transformation memory
};

// Whether a stripe of `newStripeKilobytes` on `newData` data drives of
// `level` in `g` groups fits the space, the transformation memory and the
// controller's safe full stripe.
bool fits(const MigrationInputs& in, const std::string& level, unsigned char g, unsigned short newData,
          unsigned long long newStripeKilobytes)
{
    const unsigned long long newStripeBlocks = newStripeKilobytes * WriteMigrateLogicalDrive::BlocksPerKilobyte;
    // The user data per data drive, multiplied by all n drives, is the raw space the new layout
    // takes. For example, 6000 user blocks on 4 drives with 3 of them for data need 2000 on each
    // drive, or 8000 in all, and are refused if total is 7000. The caller has to rule out a
    // newData of 0.
    if ((in.useable / newData) * in.n > in.total)
        return false;
    // The data blocks in one full stripe of the old layout; `after` is the same for the new one.
    const unsigned int before = static_cast<unsigned int>(in.oldStripeBlocks) * in.oldData;
    const unsigned int after = static_cast<unsigned int>(newStripeBlocks * newData);
    // The least common multiple is the shortest run of data that ends on a full stripe in both
    // layouts, and it has to fit in the memory. Going from 3 to 4 data drives with 512-block
    // stripes gives 1536 and 2048, whose multiple is 6144 blocks.
    if (Conversion::LCM<unsigned int>(before, after) > in.cacheSize)
        return false;
    // Levels without parity skip this limit.
    if (in.storage->hasAttribute("ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE") && hasParity(level)) {
        const unsigned long long limit =
            std::min(Common::toQWord(in.controller->getValueFor("ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE")),
                     Common::toQWord(in.controller->getValueFor("ATTR_NAME_TRANSFORMATION_CACHE_SIZE")));
        // The full stripe is counted over all n drives, parity included, and then divided among
        // the groups. With 8 drives, 512 blocks and 2 groups that is 4096 / 2 = 2048 blocks to
        // hold against the smaller of the two limits.
        if (limit < (in.n * newStripeBlocks) / stripeGroups(level, g))
            return false;
    }
    return true;
}

// The controller's RAID menu: the RAID class of its information
// operation's capability.
CapabilityPtr controllerRaidMenu(const DevicePtr& storage)
{
    if (!storage->hasAttributeAndIs(ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"))
        return CapabilityPtr();
    // The operation is held in a local pointer because `publisher` is a bare pointer into it and
    // is used further down.
    const Common::shared_ptr<Core::DeviceOperation> read = storage->getOperation("OPERATION_READ_ARRAY_CONTROLLER_INFO");
    auto* publisher = dynamic_cast<Core::CapabilityPublisher*>(read.get());
    if (publisher == nullptr)
        return CapabilityPtr();
    // The menu is the controller's alone: while a search memo is open (the
    // filters of one registration pass) every logical drive of the
    // controller reads the one worked out first, until a device changes.
    Core::DeviceSearchMemo* memo = Core::DeviceSearchMemo::current();
    // The key under which the menu is stored for this storage device; the lookup and the store
    // have to use the same one.
    constexpr const char* Kept = "controller RAID menu";
    if (memo != nullptr) {
        if (const CapabilityPtr kept = memo->lookupCapability(storage, Kept))
            return kept;
    }
    const CapabilityPtr menu = classOf(publisher->getCapabilityPtr(storage), Raid);
    // An empty menu is not stored, so the next drive asks the controller again.
    if (memo != nullptr && menu)
        memo->storeCapability(storage, Kept, menu);
    return menu;
}

// The levels, groups and stripe sizes the drive may migrate to (see
// getCapabilityPtr). With `firstOnly` the search ends at the first level
// that offers a stripe size, answering one empty node below the root then,
// so the answer has children exactly when the whole capability has.
CapabilityPtr migrationTargets(const DevicePtr& device, bool firstOnly)
{
    // The root is returned in every case, so callers tell "nothing offered" by its lack of
    // children and not by a null pointer.
    CapabilityPtr capability(new Core::Capability());
    auto* drive = dynamic_cast<Schema::LogicalDrive*>(device.get());
    const DevicePtr arrayDevice = Transform::arrayOf(device);
    auto* array = dynamic_cast<Schema::Array*>(arrayDevice.get());
    if (drive == nullptr || array == nullptr)
        return capability;
    MigrationInputs in;
    in.storage = storageSystemFinder(arrayDevice);
    in.controller = Transform::controllerOf(arrayDevice);
    if (!in.storage || !in.controller)
        return capability;
    in.n = static_cast<unsigned short>(array->dataDriveList().count());
    // The migrated drive may use its own blocks again, so they are added to the free ones.
    in.total = Common::toQWord(arrayDevice->getValueFor("ATTR_NAME_FREE_BLOCKS")) +
               Common::toQWord(drive->getValueFor("ATTR_NAME_TOTAL_BLOCKS"));
    if (in.total == 0)
        return capability;
    in.useable = Common::toQWord(drive->getValueFor("ATTR_NAME_USEABLE_BLOCKS"));
    in.level = drive->getValueFor(Raid);
    in.oldStripeBlocks = Common::toWord(drive->getValueFor(StripeSize));
    // 512 blocks become the text "256", the form in which the menu lists its sizes.
    in.stripeKilobytes = std::to_string(in.oldStripeBlocks / WriteMigrateLogicalDrive::BlocksPerKilobyte);
    in.oldGroups = Conversion::toNumber<unsigned char>(drive->getValueFor(ParityGroups));
    in.distribution = drive->getValueFor(Distribution);
    in.shift = drive->getValueFor(Shift);
    // Called for its last argument, which receives the data drives of the present layout; fits
    // needs them for the old full stripe.
    Schema::LogicalDrive::isDriveCountValidFor(in.level, in.n, in.oldGroups, in.oldData);
    in.roamingSpares = array->spareType() == Schema::Array::ROAMING_SPARES;
    in.cacheSize = Conversion::toNumber<unsigned int>(in.controller->getValueFor("ATTR_NAME_TRANSFORMATION_CACHE_SIZE"));

    const CapabilityPtr menu = controllerRaidMenu(in.storage);
    if (!menu)
        return capability;
    // RAID 0 is withheld when all three conditions meet: the controller supports roaming spares,
    // this array uses them, and predictive spare rebuild is not enabled.
    const bool noRaid0 =
        in.controller->hasAttributeAndIs("ATTR_NAME_ROAMING_SPARES_SUPPORTED", "ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE") &&
        in.roamingSpares &&
        !in.controller->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD", "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");

    // Only the whole capability is made of nodes.
    CapabilityPtr raidClass =
        firstOnly ? CapabilityPtr(new Core::Capability()) : PolicyCapability::closedStringClass(Raid);
    for (auto entry = menu->beginChild(); entry != menu->endChild(); ++entry) {
        const std::string level = (*entry)->getValueFor(Raid);
        const bool grouped = Schema::isParityGroupLevel(level);
        const bool sameLevel = level == in.level;
        // Each menu entry brings its own stripe sizes. An entry without that class leaves this
        // empty and is not offered.
        const CapabilityPtr sizes = classOf(*entry, StripeSize);
        // Starts empty for each level. As long as it is empty, no group count has been offered,
        // which is how the first offered one is recognised as the default.
        CapabilityPtr groupClass;
        // Grouped levels try the counts 2, 3 and so on below n, while the others run once with 0
        // and leave through the break at the end. An array with 6 data drives tries 2 to 5. With
        // no data drives the loop does not run at all.
        for (unsigned g = grouped ? 2 : 0; g < in.n && g <= MostParityGroups; ++g) {
            const unsigned char groups = static_cast<unsigned char>(g);
            unsigned short newData = 0;
            // The order of the terms counts: isDriveCountValidFor writes newData, which is tested
            // for 0 straight afterwards because fits divides by it.
            const bool offersLevel = !(level == "ATTR_VALUE_RAID_0" && noRaid0) &&
                                     Schema::LogicalDrive::isDriveCountValidFor(level, in.n, groups, newData) &&
                                     newData != 0 && sizes;
            if (offersLevel && firstOnly) {
                // Only whether a target exists: the first stripe size that
                // fits is one, and none of the capability's nodes is needed.
                for (auto size = sizes->beginChild(); size != sizes->endChild(); ++size) {
                    if (fits(in, level, groups, newData, Common::toWord((*size)->getValueFor(StripeSize)))) {
                        // The class attached here is empty. It serves as the one child that tells
                        // the filter a target exists.
                        capability->Subscribe(raidClass);
                        return capability;
                    }
                }
            } else if (offersLevel) {
                CapabilityPtr raidInstance = instance(level, false, sameLevel);
                // The group count is current when both the level and the count match the drive,
                // and default when no earlier count of this level was offered.
                CapabilityPtr groupInstance =
                    instance(groups, !groupClass, sameLevel && groups == in.oldGroups);
                CapabilityPtr stripes = PolicyCapability::closedStringClass(StripeSize);
                bool offered = false;
                for (auto size = sizes->beginChild(); size != sizes->endChild(); ++size) {
                    const std::string text = (*size)->getValueFor(StripeSize);
                    // The menu's number is in kilobytes, as fits expects; sizes that do not fit
                    // are left out and the search goes on.
                    if (!fits(in, level, groups, newData, Common::toWord(text)))
                        continue;
                    // The menu's own default mark is carried over, provided its size got through
                    // the checks.
                    stripes->Subscribe(instance(text, markedDefault(**size), sameLevel && text == in.stripeKilobytes));
                    offered = true;
                }
                // A combination without a single fitting stripe is dropped whole, so no level or
                // group count appears with an empty list below it.
                if (offered) {
                    bool anyDefault = false;
                    for (auto size = stripes->beginChild(); size != stripes->endChild(); ++size)
                        anyDefault = anyDefault || markedDefault(**size);
                    // The menu's default may have been filtered out. The last stripe size offered
                    // then takes the mark, so the list still has a default.
                    if (!anyDefault)
                        lastChild(*stripes)->Receive(Core::Attribute(DefaultValue, DefaultTrue));
                    if (grouped) {
                        // Created on the first count that has a fitting stripe, so a level whose
                        // counts all fail gets no group class.
                        if (!groupClass)
                            groupClass = PolicyCapability::closedStringClass(ParityGroups);
                        groupInstance->Subscribe(stripes);
                        groupClass->Subscribe(groupInstance);
                        raidInstance->Subscribe(groupClass);
                    } else {
                        raidInstance->Subscribe(stripes);
                    }
                    // Distribution and shift are offered while the experimental switch is on. The
                    // visit accepts them as arguments without looking at that switch.
                    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental && hasParity(level)) {
                        raidInstance->Subscribe(textClass(Distribution, Distributions, Distributions[0], in.distribution));
                        raidInstance->Subscribe(textClass(Shift, Shifts, DefaultShift, in.shift));
                    }
                    raidClass->Subscribe(raidInstance);
                }
            }
            if (!grouped)
                break;
        }
    }
    // A search that found nothing leaves the class empty and unattached, in either mode. Otherwise
    // the last level offered becomes the default.
    if (raidClass->beginChild() != raidClass->endChild()) {
        capability->Subscribe(raidClass);
        lastChild(*raidClass)->Receive(Core::Attribute(DefaultValue, DefaultTrue));
    }
    return capability;
}

class WriteMigrateLogicalDriveFilter : public Core::Filter {
public:

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result = Transform::driveChecks(device);
        if (!result || !device)
            return result;
        const DevicePtr array = Transform::arrayOf(device);
        if (array) {
            // One drive with too large a stripe rules out the whole array, because the plan lays
            // out other drives of the array along with the migrated one. This runs ahead of
            // arrayChecks, so its reason is the one reported when both would refuse.
            const Common::shared_ptr<const Core::DeviceList> logicalDrives = logicalDrivesDown(array);
            for (const DevicePtr& drive : *logicalDrives)
                if (drive->hasAttributeAndIsTrue("ATTR_NAME_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM")) {
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_STRIPE_SIZE_TOO_LARGE_FOR_TRANSFORM";
                    result.Comment("The array has a logical volume with a stripe size too large to transform");
                    return result;
                }
        }
        result = Transform::arrayChecks(array, *device);
        if (!result)
            return result;
        // Only whether a target exists: the search stops at the first.
        const CapabilityPtr targets = migrationTargets(device, true);
        // The root without children is the answer for "no target", so the children are tested and
        // not just the pointer.
        if (!targets || targets->beginChild() == targets->endChild())
            result = "ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE";
        return result;
    }
};

} // namespace

std::string WriteMigrateLogicalDrive::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_MIGRATE_LOGICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteMigrateLogicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteMigrateLogicalDriveFilter>());
}

Common::shared_ptr<Core::Capability> WriteMigrateLogicalDrive::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    return migrationTargets(device, false);
}

Core::OperationReturn WriteMigrateLogicalDrive::visit(Schema::LogicalDrive& drive)
{
    namespace Status = Interface::KAVUMod::OperationReturn;
    Core::OperationReturn result;
    // A drive with no array above it ends here with a plain failure, before any argument is read.
    const DevicePtr arrayDevice = Transform::arrayOf(drive.getDevicePtr());
    auto* array = dynamic_cast<Schema::Array*>(arrayDevice.get());
    if (array == nullptr) {
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        return result;
    }
    const unsigned short number = drive.logicalDriveNumber();
    const std::string level = getArgValue(Raid);
    // An absent group count becomes 0, the value the search also uses for levels without groups.
    const unsigned char groups =
        hasArgument(ParityGroups) ? Conversion::toNumber<unsigned char>(getArgValue(ParityGroups)) : 0;
    // Widened before the multiplication so that the range check below sees the true product: 256
    // KB gives 512 blocks, and 32768 KB gives 65536.
    const unsigned long long stripeBlocks =
        static_cast<unsigned long long>(Common::toWord(getArgValue(StripeSize))) * BlocksPerKilobyte;

    // The plan divides by the stripe and by the data drives: a level the
    // array's drives cannot hold or a stripe of 0 never reaches it.
    unsigned short dataDrives = 0;
    const unsigned short n = static_cast<unsigned short>(array->dataDriveList().count());
    // The check also fills dataDrives, so the test for 0 has to come after it.
    if (level.empty() || !Schema::LogicalDrive::isDriveCountValidFor(level, n, groups, dataDrives) || dataDrives == 0) {
        // For a grouped level the group count is named as the faulty argument, otherwise the level
        // itself.
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
                                             Schema::isParityGroupLevel(level) ? ParityGroups : Raid, result);
        return result;
    }
    // The plan takes the stripe as an unsigned short. 32767 KB, or 65534 blocks, still passes; one
    // kilobyte more would be cut to 0 by the cast below.
    if (stripeBlocks == 0 || stripeBlocks > 0xFFFF) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, StripeSize, result);
        return result;
    }

    // Both stay empty for levels without parity. For parity levels a missing argument falls back
    // to what the drive has now.
    std::string distribution, shift;
    if (hasParity(level)) {
        distribution = hasArgument(Distribution) ? getArgValue(Distribution) : drive.getValueFor(Distribution);
        shift = hasArgument(Shift) ? getArgValue(Shift) : drive.getValueFor(Shift);
    }

    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan = Transform::freshPlan(factory, arrayDevice);
    // The plan takes the shift before the distribution. Both are strings, so swapping them would
    // compile without complaint.
    plan->Migrate(number, level, groups, static_cast<unsigned short>(stripeBlocks), shift, distribution);
    result = plan->save(false);
    // The plan goes back to the factory whether the save succeeded or not, once its result has
    // been taken.
    factory.dispose(plan);
    return result;
}

} // namespace Operations
