/*
 * Widens an array by unassigned drives, in stages that share their rules. The filter decides
 * whether the operation applies to an array, expandCapability works out which expand types, drives
 * and drive counts can be offered, and visit gathers the named drives in a map and hands it to the
 * array's plan. offeredForExpansion is the common test of a drive, so visit refuses a drive the
 * capability would not have offered. The plan is reached only when the argument, drive count and
 * stripe checks have left the result a success.
 */
#include "operations/config/arrays/transformations/WriteExpandArray.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/search/DevicesDown.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "schema/drives/PhysicalDrive.h"
#include "operations/info/policy/PolicyCapability.h"

#include <algorithm>
#include <string>

namespace Operations {

namespace {

namespace Args = ArrayDriveArguments;
using Args::CapabilityPtr;
using Args::DevicePtr;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

constexpr const char* ExpandType = "ATTR_NAME_EXPAND_TYPE";
constexpr const char* Original = "ATTR_VALUE_EXPAND_TYPE_ORIGINAL";
constexpr const char* AddParityGroups = "ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS";
constexpr const char* Raid = "ATTR_NAME_RAID";
constexpr const char* StripeSize = "ATTR_NAME_STRIPE_SIZE";
constexpr const char* ParityGroups = "ATTR_NAME_PARITY_GROUP_COUNT";
constexpr const char* Smr = "ATTR_NAME_SHINGLED_MAGNETIC_RECORDING_SUPPORT";
constexpr const char* MaxDrives = "ATTR_NAME_MAX_DRIVES_PER_ARRAY";
// The stripe bound and the cache size count only as a pair: hasStripeLimit asks for both, and
// stripeLimit then takes the smaller.
constexpr const char* SafeStripe = "ATTR_NAME_MAX_SAFE_FULL_STRIPE_SIZE";
constexpr const char* CacheSize = "ATTR_NAME_TRANSFORMATION_CACHE_SIZE";
constexpr const char* Reason = "ATTR_NAME_UNAVAILABLE_REASON";
constexpr const char* FailureReason = "ATTR_NAME_OPERATION_FAILURE_REASON";
constexpr const char* LogicalDriveType = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";

// Statuses that keep an unassigned drive out of an expansion. A failed
// drive cannot carry the array's data either.
constexpr const char* UnusableStatuses[] = {
    "ATTR_VALUE_STATUS_NOT_SUPPORTED",     "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
    "ATTR_VALUE_STATUS_ERASE_COMPLETED",   "ATTR_VALUE_STATUS_ERASE_FAILED",     "ATTR_VALUE_STATUS_ERASE_ABORTED",
    "ATTR_VALUE_STATUS_FAILED"};

bool usableStatus(const Core::Device& drive, bool predictive)
{
    // Works by exclusion, so a status not listed above passes. A predicted failure is barred only
    // while the controller has predictive spare rebuild enabled, which the callers pass as
    // `predictive`.
    const std::string status = drive.getValueFor("ATTR_NAME_STATUS");
    for (const char* unusable : UnusableStatuses)
        if (status == unusable)
            return false;
    return !(predictive && status == "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
}

// Whether an expansion takes `drive` into `array`: what the capability
// offers, an unassigned physical drive of the array's interface and
// recording mode, of a usable status and at least the array's blocks per
// drive.
bool offeredForExpansion(const Core::Device& array, const Core::Device& drive, bool predictive)
{
    // An equal size is enough and a larger drive is accepted: with 1000 blocks per drive in the
    // array, a drive of 1000 blocks passes and one of 999 does not.
    return drive.hasAttributeAndIs(ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE") &&
           drive.hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED") &&
           drive.getValueFor("ATTR_NAME_INTERFACE") == array.getValueFor("ATTR_NAME_INTERFACE") &&
           drive.getValueFor(Smr) == array.getValueFor(Smr) && usableStatus(drive, predictive) &&
           Common::toQWord(drive.getValueFor("ATTR_NAME_TOTAL_BLOCKS")) >=
               Common::toQWord(array.getValueFor("ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE"));
}

bool hasStripeLimit(const Core::Device& controller)
{
    // With either attribute missing there is no limit to read. expandCapability then leaves the
    // drive count unbounded by the stripe, while IsMaxStripOK works with a limit of 0.
    return controller.hasAttribute(SafeStripe) && controller.hasAttribute(CacheSize);
}

unsigned long long stripeLimit(const Core::Device& controller)
{
    // A full stripe has to fit both bounds, so 2048 and 1024 give a limit of 1024.
    return std::min(Common::toQWord(controller.getValueFor(SafeStripe)),
                    Common::toQWord(controller.getValueFor(CacheSize)));
}

// The capability of getCapabilityPtr; without `nodes`, only its root with
// the reason it would carry, and an empty node below it where it would
// offer a type.
CapabilityPtr expandCapability(const DevicePtr& device, bool nodes)
{
    CapabilityPtr root(new Core::Capability());
    auto* array = dynamic_cast<Schema::Array*>(device.get());
    const DevicePtr controller = arrayControllerFinder(device);
    // A device that is no array, or an array without a controller, gets a root that carries just a
    // reason. The code below uses both pointers unchecked.
    if (array == nullptr || !controller) {
        root->Receive(Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE"));
        return root;
    }
    const bool mpg = controller->hasAttributeAndIs("ATTR_NAME_MPG_SUPPORTED", "ATTR_VALUE_MPG_SUPPORTED_TRUE");
    const bool predictive = controller->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD",
                                                          "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
    // The conditions of one search hold together, so the two RAID levels take a search each. Only
    // whether the sum is zero matters below.
    const std::size_t grouped =
        Schema::sharedDevicesDown(device, {{ATTR_NAME_TYPE, LogicalDriveType}, {Raid, "ATTR_VALUE_RAID_50"}})->size() +
        Schema::sharedDevicesDown(device, {{ATTR_NAME_TYPE, LogicalDriveType}, {Raid, "ATTR_VALUE_RAID_60"}})->size();
    const std::string interface = device->getValueFor("ATTR_NAME_INTERFACE");
    const std::string smr = device->getValueFor(Smr);
    // The shared pointer stays in a named local because `candidates` is a reference into the list
    // it owns; the logical drives are held the same way.
    const Common::shared_ptr<const Core::DeviceList> sharedCandidates =
        Schema::sharedDevicesDown(controller, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                               {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"},
                                               {"ATTR_NAME_INTERFACE", interface.c_str()},
                                               {Smr, smr.c_str()}});
    const Core::DeviceList& candidates = *sharedCandidates;
    const unsigned short current = static_cast<unsigned short>(array->dataDriveList().count());
    const Common::shared_ptr<const Core::DeviceList> sharedLogicalDrives =
        Schema::sharedDevicesDown(device, {{ATTR_NAME_TYPE, LogicalDriveType}});
    const Core::DeviceList& logicalDrives = *sharedLogicalDrives;

    // Without nodes one empty capability serves as both the type class and the type instance, so
    // the loop can run its checks without building drive nodes.
    CapabilityPtr types =
        nodes ? PolicyCapability::closedStringClass(ExpandType) : CapabilityPtr(new Core::Capability());
    bool anyType = false;
    for (const char* type : {Original, AddParityGroups}) {
        // Comparing addresses is enough here, as the loop takes its values from the same
        // constants.
        const bool parity = type == AddParityGroups;
        // Parity groups need the controller's support and at least one RAID 50 or RAID 60 logical
        // drive. Otherwise the type is left out without a reason on the root.
        if (parity && !(mpg && grouped != 0))
            continue;
        // The flag is true for the original type, and for parity groups only if the original type
        // was not offered before. This is why the original type has to come first in the loop.
        CapabilityPtr typeInstance = nodes ? Args::instance(type, !parity || !anyType) : types;
        unsigned short offered = 0;
        Core::DeviceList chosen;
        for (const DevicePtr& candidate : candidates) {
            // The search has already matched type, interface and recording mode. This adds status
            // and size, and it is the same test that visit applies to a named drive.
            if (!offeredForExpansion(*device, *candidate, predictive))
                continue;
            chosen.push_back(candidate);
            ++offered;
        }
        if (offered == 0) {
            root->Receive(Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE"));
            continue;
        }
        // Drives are added in multiples of `step`, a common multiple of what the logical drives
        // ask for. `widest` and `widestGroups` belong together: they are the stripe size and group
        // count of the logical drive with the largest stripe per group.
        unsigned short step = 1;
        unsigned short widest = 0, widestGroups = 1;
        for (const DevicePtr& drive : logicalDrives) {
            const unsigned short s = Common::toWord(drive->getValueFor(StripeSize));
            unsigned short g = 1;
            const std::string level = drive->getValueFor(Raid);
            if (drive->hasAttribute(ParityGroups)) {
                g = Common::toWord(drive->getValueFor(ParityGroups));
                // A count of 0 would divide by nothing: it counts as one group.
                const unsigned short groups = g == 0 ? 1 : g;
                // Widening the present groups takes a new drive for each group, while a further
                // group has to be as large as the present ones. With 12 data drives in 2 groups,
                // the step is therefore 2 for the original type and 12 / 2 = 6 for parity groups.
                step = Conversion::LCM<unsigned short>(step, parity ? static_cast<unsigned short>(current / groups) : g);
                g = groups;
            } else if (level == "ATTR_VALUE_RAID_1ZDQ" || level == "ATTR_VALUE_RAID_10ZDQ") {
                // Without a group count attribute these two levels are treated as three groups, so
                // drives are added in threes.
                g = 3;
                step = Conversion::LCM<unsigned short>(step, 3);
            }
            // Both sides are whole-number quotients: a stripe of 256 in 2 groups gives 128 and
            // displaces one of 64 in 1 group. An equal quotient leaves the earlier pair in place.
            if (s / g > widest / widestGroups) {
                widest = s;
                widestGroups = g;
            }
        }
        unsigned short room = offered;
        if (hasStripeLimit(*controller)) {
            const unsigned long long limit = stripeLimit(*controller);
            unsigned long long total = current + offered;
            // Gives up one drive at a time until the widest stripe fits or no room is left. With 8
            // data drives, 4 offered, a stripe of 256 in 2 groups and a limit of 1280, 12 drives
            // need 1536 and 11 need 1408, but 10 need 1280, so `room` ends at 2.
            while (room != 0 && total * widest / widestGroups > limit) {
                --total;
                --room;
            }
        }
        // Rounds down to whole steps: a room of 7 with a step of 3 becomes 6, and a room smaller
        // than the step becomes 0.
        room = static_cast<unsigned short>(room / step * step);
        // Compares the drives offered, not the room left, so that a plain lack of drives is told
        // apart from a stripe limit that leaves no room for one step.
        if (offered < step) {
            root->Receive(Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_NOT_ENOUGH_DRIVES_FOR_PARITY_GROUPS"));
            continue;
        }
        if (room < step) {
            root->Receive(
                Core::Attribute(Reason, "ATTR_VALUE_UNAVAILABLE_REASON_MAX_PHYSICAL_DRIVE_AND_STRIPE_SIZE_REACHED"));
            continue;
        }
        // Signed, so that a drive count above the controller's maximum gives a negative remainder,
        // which becomes 0 instead of wrapping to a huge number. With a maximum of 16, 14 data
        // drives and a room of 4, the result is 2.
        const int left = static_cast<int>(Common::toWord(controller->getValueFor(MaxDrives))) - current;
        const unsigned maximum = std::min<int>(room, left < 0 ? 0 : left);
        if (nodes)
            Args::offerTypeWithDrives(types, typeInstance, step, maximum, step, chosen);
        // Set without nodes too, so the filter's short run and the full run come to the same
        // answer.
        anyType = true;
    }
    Args::offerTypes(root, types, anyType);
    return root;
}

class WriteExpandArrayFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        auto* array = dynamic_cast<Schema::Array*>(device.get());
        const DevicePtr controller = arrayControllerFinder(device);
        FilterChain chain(device);
        // The order of the steps matters. The capability step yields a reason for anything that is
        // not an array with a controller, and the drive count test after it uses the array pointer
        // without checking it.
        chain.step([&](Core::FilterReturn& result) { result = Args::transformationChecks(device); })
            .apply(FilterArrayLDStatus())
            .apply(FilterArrayLDTransformStatus())
            .step([&](Core::FilterReturn& result) {
                Args::adoptCapabilityReason(expandCapability(device, false), result);
            })
            .test([&] {
                return !controller ||
                       Common::toWord(controller->getValueFor(MaxDrives)) != array->dataDriveList().count();
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_REACHED_MAXIMUM_PHYSICAL_DRIVES")
            .step([&](Core::FilterReturn& result) {
                // The lockout is a matter of the controller, so this filter is given the
                // controller and not the array the chain was built for.
                if (controller)
                    result = FilterEncryptionCheckControllerLockout().applyImpl(controller);
            });
        return chain.result();
    }
};

// The mirrored logical drives' largest stripe when the rule for an odd
// total applies; 0 otherwise.
unsigned long long mirroredStripe(Schema::Array& array, unsigned int added)
{
    // Only an odd total brings the rule in: 4 data drives and 1 added make 5, while 2 added make 6
    // and give 0.
    const unsigned long long total = array.dataDriveList().count() + added;
    unsigned long long largest = 0;
    bool mirrored = false;
    for (const DevicePtr& drive : logicalDriveFinder(array.getDevicePtr())) {
        const std::string level = drive->getValueFor(Raid);
        if (level != "ATTR_VALUE_RAID_1" && level != "ATTR_VALUE_RAID_10")
            continue;
        mirrored = true;
        largest = std::max<unsigned long long>(largest, Conversion::toNumber<unsigned int>(drive->getValueFor(StripeSize)));
    }
    return mirrored && total % 2 == 1 ? largest : 0;
}

} // namespace

std::string WriteExpandArray::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_EXPAND_ARRAY;
}

Common::shared_ptr<Core::Filter> WriteExpandArray::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteExpandArrayFilter>());
}

unsigned short WriteExpandArray::GetMaxDrivesForStrip(Schema::Array& array, Common::shared_ptr<Core::Device> controller,
                                                      unsigned int added, Core::OperationReturn&)
{
    const unsigned long long largest = mirroredStripe(array, added);
    // A stripe of 0 means that the rule does not apply. Returning here also keeps it from becoming
    // the divisor below.
    if (largest == 0 || !controller)
        return 0;
    const unsigned long long limit = hasStripeLimit(*controller) ? stripeLimit(*controller) : 0;
    // The answer is a total, not a number of drives to add: a limit of 1024 and a stripe of 256
    // give 4.
    return static_cast<unsigned short>(limit / largest);
}

void WriteExpandArray::IsMaxStripOK(Schema::Array& array, Common::shared_ptr<Core::Device> controller,
                                    unsigned int added, Core::OperationReturn& result)
{
    const unsigned long long largest = mirroredStripe(array, added);
    if (largest == 0)
        return;
    // A missing controller or bound counts as a limit of 0, so an odd total with a mirrored stripe
    // above 0 is then refused.
    const unsigned long long limit = controller && hasStripeLimit(*controller) ? stripeLimit(*controller) : 0;
    const unsigned long long total = array.dataDriveList().count() + added;
    // With a stripe of 256 and a limit of 1024, 5 drives need 1280 and are refused, and 4 is
    // reported as the most.
    if (largest * total <= limit)
        return;
    const unsigned short most = GetMaxDrivesForStrip(array, controller, added, result);
    // This replaces the result that came in, so the drive count has to be attached afterwards or
    // it would be lost.
    result = Args::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_MAX_STRIP_SIZE_EXCEEDED");
    result.Receive(Core::Attribute("ATTR_NAME_OPERATION_FAILURE_REASON_MAX_DISKS", std::to_string(most)));
}

Common::shared_ptr<Core::Capability> WriteExpandArray::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    return expandCapability(device, true);
}

Core::OperationReturn WriteExpandArray::visit(Schema::Array& array)
{
    namespace Status = Interface::KAVUMod::OperationReturn;
    // The result starts as the outcome of the type argument's check and is carried through the
    // loop and the later checks before it is looked at.
    Core::OperationReturn result = Args::requireArgument(*this, ExpandType);
    const DevicePtr arrayPtr = array.getDevicePtr();
    const DevicePtr controller = arrayControllerFinder(arrayPtr);
    // Drives are marked by their number, so one that is named twice counts once in `added`.
    PhysicalDriveMap drives = Schema::emptyPhysicalDriveMap(array.maxPhysicalUnits());
    // Becomes a common multiple of the array's alignment, or 512 without one, and the native block
    // sizes of the new drives: 512 and 4096 give 4096.
    unsigned int alignment =
        array.hasAttribute("ATTR_NAME_ALIGNMENT_SIZE") ? Conversion::toNumber<unsigned int>(array.getValueFor("ATTR_NAME_ALIGNMENT_SIZE")) : 512;
    const std::string arraySmr = array.getValueFor(Smr);
    const bool predictive = controller && controller->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD",
                                                                        "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
    Args::forEachDriveId(*this, [&](const std::string& id) {
        const DevicePtr found = Args::deviceWithId(controller, id);
        // Only a physical drive can join the array: a unique id of any
        // other device is refused as one naming none.
        const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(found.get());
        // The cast of a null pointer is null, so an id for which no device was found is refused
        // here as well.
        if (physical == nullptr) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
            return true;
        }
        // offeredForExpansion would refuse this drive too. Testing the recording mode first lets
        // the result name the mismatch as the reason.
        if (found->getValueFor(Smr) != arraySmr) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
            result.Receive(Core::Attribute(FailureReason, "ATTR_VALUE_OPERATION_FAILURE_REASON_SMR_DISK_TYPE_MISMATCH"));
            return true;
        }
        // Only what the capability offers: a data drive of another array,
        // a spare or a drive too small taken in here would destroy what it
        // holds.
        if (!offeredForExpansion(array, *found, predictive)) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
            return true;
        }
        alignment = Conversion::LCM<unsigned int>(
            Conversion::toNumber<unsigned int>(found->getValueFor("ATTR_NAME_NATIVE_BLOCK_SIZE")), alignment);
        drives.set(physical->physicalDriveNumber());
        return true;
    });
    // Without a controller the maximum is 0, so an array that has data drives fails the test
    // below.
    const unsigned long long maximum = controller ? Common::toWord(controller->getValueFor(MaxDrives)) : 0;
    const unsigned int added = static_cast<unsigned int>(drives.count());
    // This check and the stripe check each replace the result. Of several failures the stripe
    // failure is therefore the one reported, then this one, then an argument problem.
    if (array.dataDriveList().count() + added > maximum)
        result = Args::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY");
    IsMaxStripOK(array, controller, added, result);
    if (!Args::succeeded(result))
        return result;
    const bool asParityGroups = getArgValue(ExpandType) == AddParityGroups;
    // The drives and the alignment were gathered in locals, so the plan gets them in one call and
    // a refused request has not touched it.
    return Args::commitPlan(
        arrayPtr, [&](VirtualArray& plan) { plan.Expand(drives, asParityGroups, alignment); }, false);
}

} // namespace Operations
