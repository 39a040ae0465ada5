/*
 * Moves a logical drive from its array to another one, which either exists already or is created
 * from unassigned drives. moveTargets searches for targets on behalf of the filter, which stops at
 * the first, and of the capability, which lists them all; visit tests the caller's choice with the
 * same takesDrive and newArrayDrive. The visit settles the target first, saves the target's plan
 * next, and touches the source array last. JoinedArray holds what has to be undone while a newly
 * made array can still be given up.
 */
#include "operations/config/logical/WriteMoveLogicalDrive.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/arrays/transformations/JoinedArray.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/arrays/creation/FilterCreateArray.h"
#include "operations/config/plans/LogicalDriveTransformation.h"
#include "operations/config/plans/VirtualArray.h"
#include "operations/config/plans/VirtualLogicalDrive.h"
#include "operations/config/arrays/creation/WriteCreateArray.h"
#include "schema/logical/Array.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/search/DevicesDown.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "schema/filters/LogicalDriveDeletionFilters.h"
#include "schema/drives/PhysicalDrive.h"
#include "schema/filters/TransformationFilters.h"
#include "transport/commands/CommandTransports.h"
#include "core/operations/OperationFailure.h"
#include "core/attributes/AttributeNumber.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Operations {

namespace {

using Core::numberOf;

namespace Status = Interface::KAVUMod::OperationReturn;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* TypeName = "ATTR_NAME_TYPE";
constexpr const char* ArrayType = "ATTR_VALUE_TYPE_ARRAY";
constexpr const char* LogicalDriveType = "ATTR_VALUE_TYPE_LOGICAL_DRIVE";
// The argument of this name depends on the move type: it names the target array for an existing
// one and the member drives for a new one.
constexpr const char* UniqueId = "ATTR_NAME_UNIQUE_ID";
constexpr const char* MoveType = "ATTR_NAME_MOVE_TYPE";
constexpr const char* NewArray = "ATTR_VALUE_MOVE_TYPE_NEW_ARRAY";
constexpr const char* ExistingArray = "ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY";
constexpr const char* StatusName = "ATTR_NAME_STATUS";
constexpr const char* StatusOk = "ATTR_VALUE_STATUS_OK";
constexpr const char* InterfaceName = "ATTR_NAME_INTERFACE";
// Set on the capability's root by moveTargets and passed on from there by the filter as its own
// reason.
constexpr const char* NoTarget = "ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE";
constexpr const char* Predictive = "ATTR_NAME_PREDICTIVE_SPARE_REBUILD";
constexpr const char* PredictiveOn = "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED";

// The interfaces a new array may have, in the order they are offered.
constexpr const char* Interfaces[] = {"ATTR_VALUE_INTERFACE_SAS_SSD", "ATTR_VALUE_INTERFACE_SAS",
                                      "ATTR_VALUE_INTERFACE_SATA_SSD", "ATTR_VALUE_INTERFACE_SATA"};

// Drive statuses that rule an unassigned drive out (predictive failure too
// while predictive spare rebuild is on).
constexpr const char* RefusedStatuses[] = {
    "ATTR_VALUE_STATUS_NOT_SUPPORTED",   "ATTR_VALUE_STATUS_QUEUED_FOR_ERASE", "ATTR_VALUE_STATUS_ERASE_IN_PROGRESS",
    "ATTR_VALUE_STATUS_ERASE_COMPLETED", "ATTR_VALUE_STATUS_ERASE_FAILED",     "ATTR_VALUE_STATUS_ERASE_ABORTED",
    "ATTR_VALUE_STATUS_SIZE_NOT_VALID",
};

uint16_t dataDriveCount(const DevicePtr& array)
{
    // Anything that is not an array, including an empty pointer, counts as having 0 data drives.
    const auto* a = dynamic_cast<const Schema::Array*>(array.get());
    return a == nullptr ? 0 : static_cast<uint16_t>(a->dataDriveList().count());
}

DevicePtr firstFound(const Core::DeviceList& found)
{
    // Turns an empty search result into an empty pointer, so callers can test the device itself.
    return found.empty() ? DevicePtr() : found.front();
}

// The array above the logical drive, its storage system and the array
// controller at or below that.
struct Places {
    DevicePtr source;
    DevicePtr storage;
    DevicePtr controller;
};

// Everything hangs on the source array: without it the storage system and the controller stay
// empty too. That is why a caller that tests storage has tested source as well.
Places placesOf(const DevicePtr& drive)
{
    Places places;
    if (!drive)
        return places;
    places.source = arrayAboveFinder(drive);
    places.storage = places.source ? storageSystemFinder(places.source) : DevicePtr();
    // The first controller at or below the storage system.
    places.controller = places.source ? storageArrayControllerFinder(places.source) : DevicePtr();
    return places;
}

bool hasLogicalDriveWithStatus(const DevicePtr& array, const char* status)
{
    return !Schema::sharedDevicesDown(array, {{TypeName, LogicalDriveType}, {StatusName, status}})->empty();
}

// Whether the array can take the logical drive as it is.
bool takesDrive(const DevicePtr& array, const Core::Device& drive, const Places& places, uint16_t count,
                bool predictive)
{
    // The stripe layout is carried over unchanged, so the data drive counts have to match exactly:
    // a drive laid out over 4 data drives goes to an array with 4, not to one with 5.
    if (array == places.source || dataDriveCount(array) != count)
        return false;
    if (!array->hasAttributeAndIs(StatusName, StatusOk) ||
        !array->hasAttributeAndIs("ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"))
        return false;
    // Roaming spares would rebuild a RAID 0 drive only under predictive
    // spare rebuild.
    if (drive.hasAttributeAndIs("ATTR_NAME_RAID", "ATTR_VALUE_RAID_0") &&
        array->hasAttributeAndIs("ATTR_NAME_SPARE_REBUILD_MODE", "ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING") && !predictive)
        return false;
    // The room first: a full array needs no search of its logical drives.
    if (numberOf(*array, "ATTR_NAME_FREE_BLOCKS") < numberOf(drive, "ATTR_NAME_TOTAL_BLOCKS"))
        return false;
    // An array that already holds a failed drive, or an encrypted one without its key, takes no
    // further drive. These two searches come last because they walk the array's logical drives.
    return !hasLogicalDriveWithStatus(array, "ATTR_VALUE_STATUS_FAILED") &&
           !hasLogicalDriveWithStatus(array, "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_WITHOUT_KEY");
}

// Whether a new array may be made for the drive.
bool newArrayAllowed(const DevicePtr& storage, std::size_t arrays)
{
    // The filter for creating arrays decides first; what follows deals with a single one of its
    // refusals.
    const Core::FilterReturn creation = FilterCreateArray().applyImpl(storage);
    if (creation)
        return true;
    const auto* transport = dynamic_cast<const BMICDevice*>(storage.get());
    const std::size_t logicalDrives = Schema::sharedDevicesDown(storage, {{TypeName, LogicalDriveType}})->size();
    // A refusal because of the array count is overruled while neither the logical drives nor the
    // arrays exceed the controller's limit. With a limit of 64, exactly 64 arrays still pass and
    // 65 do not. Any other reason stands, as does a storage device that is no BMICDevice.
    return transport != nullptr &&
           creation.getValueFor("ATTR_NAME_UNAVAILABLE_REASON") == "ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED" &&
           logicalDrives <= transport->maxLogicalUnits() && arrays <= transport->maxLogicalUnits();
}

bool refusedStatus(const Core::Device& drive, bool predictive)
{
    for (const char* status : RefusedStatuses)
        if (drive.hasAttributeAndIs(StatusName, status))
            return true;
    // A drive with a predicted failure is acceptable as long as predictive spare rebuild is off.
    return predictive && drive.hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE");
}

// The zeroed drive map of a new array for the logical drive, sized by the
// controller's physical units.
PhysicalDriveMap newArrayMap(const Core::Device& drive)
{
    const auto* transport = dynamic_cast<const BMICDevice*>(&drive);
    const unsigned short units = transport ? transport->maxPhysicalUnits() : 0;
    // The size is given in bytes and rounded up: 200 units need 25 bytes and 129 need 17. Up to
    // 128 units, or without a transport, it is 16 bytes, enough for 128 drives.
    return PhysicalDriveMap(units > 128 ? (units + 7u) / 8u : 16u);
}

// How a drive stands for a new array that must hold `need` blocks on each
// drive, as the capability offers drives and the visit takes them.
enum class NewArrayDrive { Offered, NotOffered, TooSmall };

// The two kinds of refusal are kept apart for the visit, which reports NotOffered as an invalid
// argument and TooSmall as a failure with its own reason. Eligibility is settled before the size,
// so a small drive that is also assigned elsewhere comes out as NotOffered.
NewArrayDrive newArrayDrive(const Core::Device& drive, bool predictive, unsigned long long need, uint64_t mapBits)
{
    // Only an unassigned physical drive of an offered interface and status
    // (a data drive or spare of another array would break that array),
    // whose number the new array's drive map holds (a drive left out of
    // the map would be left out of the array).
    bool knownInterface = false;
    // Goes through the whole list and keeps a match once found; a drive with an interface outside
    // the list is refused below.
    for (const char* interface : Interfaces)
        knownInterface = knownInterface || drive.hasAttributeAndIs(InterfaceName, interface);
    // Also the guard for drives that are no physical drive: the null test comes first in the
    // condition, ahead of the read of the drive number. Numbers start at 0, so a map of 128 bits
    // holds 0 to 127.
    const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(&drive);
    if (physical == nullptr || physical->physicalDriveNumber() >= mapBits || !knownInterface ||
        !drive.hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED") ||
        refusedStatus(drive, predictive))
        return NewArrayDrive::NotOffered;
    // A drive that reserves more blocks than it holds is never large
    // enough.
    unsigned long long size = 0;
    // A drive with exactly the needed number of blocks is accepted.
    if (!ArrayDriveArguments::usableBlocks(drive, size) || size < need)
        return NewArrayDrive::TooSmall;
    return NewArrayDrive::Offered;
}

// The action is left to the caller because the classes differ in it: the move type is absolute,
// the interface class has none.
CapabilityPtr stringClass(const char* name, const char* action)
{
    return CapabilityPtr(new CapabilityClass(name, "ATTR_VALUE_INSTANCE_TYPE_STRING", "ATTR_VALUE_CARDINALITY_SINGLE",
                                             action, "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}

// The cardinality decides how many devices may be named: a single target array, or several drives
// for a new array.
CapabilityPtr deviceClass(const char* cardinality)
{
    return CapabilityPtr(new CapabilityClass(UniqueId, "ATTR_VALUE_INSTANCE_TYPE_DEVICE", cardinality,
                                             "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}

// The move types with their targets (see getCapabilityPtr). With
// `firstOnly` the search ends at the first target found and the answer
// tells only whether there is one: no reason, or the no-target reason.
CapabilityPtr moveTargets(const DevicePtr& device, bool firstOnly)
{
    CapabilityPtr root(new Core::Capability());
    const Places places = placesOf(device);
    // Reports the missing place as a missing target, so the filter and the capability give the
    // same reason.
    if (!device || !places.storage) {
        root->Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON", NoTarget));
        return root;
    }
    const Common::shared_ptr<const Core::DeviceList> sharedArrays = Schema::sharedDevicesDown(places.storage, {{TypeName, ArrayType}});
    const Core::DeviceList& arrays = *sharedArrays;
    // Used in two ways: an existing array must have this many data drives, and a new one is built
    // from this many drives.
    const uint16_t count = dataDriveCount(places.source);
    // Without a controller the setting counts as off.
    const bool predictive = places.controller && places.controller->hasAttributeAndIs(Predictive, PredictiveOn);

    // Only the whole capability is made of nodes; the first-only search
    // answers with the root alone.
    CapabilityPtr types;
    // These stay null in the first-only search, so each use below sits behind a test of firstOnly
    // or behind a flag that this mode does not set.
    CapabilityPtr arrayClass;
    CapabilityPtr interfaceClass;
    if (!firstOnly) {
        types = stringClass(MoveType, "ATTR_VALUE_ACTION_ABSOLUTE");
        arrayClass = deviceClass("ATTR_VALUE_CARDINALITY_SINGLE");
        interfaceClass = stringClass(InterfaceName, "ATTR_VALUE_ACTION_NONE");
    }
    bool anyArray = false;
    for (const auto& array : arrays) {
        if (!takesDrive(array, *device, places, count, predictive))
            continue;
        // A root without a reason means "there is a target", so returning it untouched is the
        // positive answer.
        if (firstOnly)
            return root;
        // The first array that fits becomes the default, because anyArray is still false at that
        // moment.
        arrayClass->Subscribe(CapabilityPtr(new CapabilityInstance(array->getValueFor(UniqueId), !anyArray, false)));
        anyArray = true;
    }

    bool anyInterface = false;
    if (newArrayAllowed(places.storage, arrays.size())) {
        // Both arrays run parallel to Interfaces: index i stands for the same interface in all
        // three. An entry added there needs the 4 raised here and in the loops below.
        CapabilityPtr drives[4];
        uint16_t counts[4] = {0, 0, 0, 0};
        if (!firstOnly)
            for (auto& drive : drives)
                drive = deviceClass("ATTR_VALUE_CARDINALITY_MULTIPLE");
        // What the logical drive occupies on each of its present drives, and so the least that
        // each new drive must offer.
        const unsigned long long need = numberOf(*device, "ATTR_NAME_BLOCKS_PER_DRIVE");
        // Taken from a map made just as the visit makes it, so a drive offered here also has its
        // place in the map there.
        const uint64_t mapBits = newArrayMap(*device).size();
        const Common::shared_ptr<const Core::DeviceList> unassigned = Schema::sharedDevicesDown(
            places.storage, {{TypeName, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}, {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}});
        for (const auto& candidate : *unassigned) {
            if (newArrayDrive(*candidate, predictive, need, mapBits) != NewArrayDrive::Offered)
                continue;
            for (std::size_t i = 0; i < 4; ++i) {
                if (candidate->hasAttributeAndIs(InterfaceName, Interfaces[i])) {
                    ++counts[i];
                    // The search can stop once one interface has enough drives. With a count of 3,
                    // two SAS and two SATA drives are not enough, but a third SAS drive ends it.
                    if (firstOnly && counts[i] >= count)
                        return root;
                    if (!firstOnly)
                        drives[i]->Subscribe(CapabilityPtr(new CapabilityInstance(candidate->getValueFor(UniqueId), false, false)));
                }
            }
        }
        // Enough drives of an interface without any candidate: a new array
        // of no drive is a target too.
        if (firstOnly) {
            for (std::size_t i = 0; i < 4; ++i)
                if (counts[i] >= count)
                    return root;
        }
        for (std::size_t i = 0; i < 4 && !firstOnly; ++i) {
            // An interface with too few drives is left out entirely, along with the candidates
            // already collected for it.
            if (counts[i] < count)
                continue;
            // Maximum and minimum are the same number, so the caller has to name exactly as many
            // drives as the source array has data drives.
            drives[i]->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", std::to_string(count)));
            drives[i]->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", std::to_string(count)));
            CapabilityPtr instance(new CapabilityInstance(Interfaces[i], false, false));
            // The first interface with enough drives gets the default mark, so the order of
            // Interfaces sets the preference.
            if (!anyInterface)
                instance->Receive(Core::Attribute("ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE"));
            instance->Subscribe(drives[i]);
            interfaceClass->Subscribe(instance);
            anyInterface = true;
        }
    }

    if (anyArray) {
        // An existing array is the default move type whenever one fits.
        CapabilityPtr existing(new CapabilityInstance(ExistingArray, true, false));
        existing->Subscribe(arrayClass);
        types->Subscribe(existing);
    }
    if (anyInterface) {
        // A new array becomes the default if no existing one was found.
        CapabilityPtr created(new CapabilityInstance(NewArray, !anyArray, false));
        created->Subscribe(interfaceClass);
        types->Subscribe(created);
    }
    // A first-only search gets this far with both flags false, since any hit has returned earlier;
    // it therefore always receives the reason here.
    if (!anyArray && !anyInterface)
        root->Receive(Core::Attribute("ATTR_NAME_UNAVAILABLE_REASON", NoTarget));
    else
        root->Subscribe(types);
    return root;
}

class WriteMoveLogicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        FilterChain chain(device);
        chain.apply(FilterIsDataLogicalDevice()).apply(FilterIsNotCaching());
        // The first two checks have to pass before the array and controller are looked up. The
        // null test guards the uses of device that follow.
        if (!chain.result() || !device)
            return chain.result();
        const Places places = placesOf(device);
        // Most checks look at the drive the chain was built on; those given places.source look at
        // the array it would leave.
        chain.apply(FilterControllerStatus())
            .apply(FilterTransformationCapable())
            .apply(FilterArrayTransformationCapable(), places.source)
            .apply(FilterCacheStatus())
            .step([&](Core::FilterReturn& result) {
                // A missing array or status leaves the result as it was, so this step refuses
                // nothing on that ground.
                if (!places.source || !places.source->hasAttribute(StatusName))
                    return;
                if (places.source->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"))
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE";
                else if (!places.source->hasAttributeAndIs(StatusName, StatusOk))
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK";
            })
            .test([&] {
                return places.controller &&
                       places.controller->hasAttributeAndIs("ATTR_NAME_MOVE_LUN_SUPPORTED", "ATTR_VALUE_MOVE_LUN_SUPPORTED_TRUE");
            },
                  "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED")
            .apply(FilterArrayLDStatus(), places.source)
            .apply(FilterArrayLDTransformStatus(), places.source)
            .step([&](Core::FilterReturn& result) {
                // Only whether a target exists: the search stops at the first.
                const CapabilityPtr targets = moveTargets(device, true);
                // In the first-only search the presence of a reason is the whole answer; its text
                // becomes the filter's own.
                if (targets && targets->hasAttribute("ATTR_NAME_UNAVAILABLE_REASON"))
                    result = targets->getValueFor("ATTR_NAME_UNAVAILABLE_REASON").c_str();
            });
        return chain.result();
    }
};

} // namespace

std::string WriteMoveLogicalDrive::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_MOVE_LOGICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteMoveLogicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteMoveLogicalDriveFilter>());
}

Common::shared_ptr<Core::Capability> WriteMoveLogicalDrive::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    return moveTargets(device, false);
}

Core::OperationReturn WriteMoveLogicalDrive::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    // Both arguments are checked before anything is looked up or changed. From here on each stage
    // runs while result is still good, so a refusal falls through to the common exit further down.
    if (!hasArgument(UniqueId))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, UniqueId, result);
    if (!hasArgument(MoveType))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, MoveType, result);
    const DevicePtr self = drive.getDevicePtr();
    const Places places = placesOf(self);
    // CreateArray needs the storage system as a transport, hence a device that is none ends the
    // operation here.
    auto* transport = dynamic_cast<BMICDevice*>(places.storage.get());
    if (result && (!places.source || transport == nullptr))
        result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);

    DevicePtr target;
    // The new array and its drives' marks, while the move onto new drives
    // can still fail with nothing taken by the controller.
    std::optional<JoinedArray> joined;
    // Every move type other than the new-array one is treated as a move to an existing array.
    if (result && getArgValue(MoveType) != NewArray) {
        // The array named; a name of no array is refused before any plan.
        target = firstFound(Schema::devicesDown(places.storage, {{UniqueId, getArgValue(UniqueId).c_str()}}));
        // Only an array the capability offers: a caching array, the source
        // itself or one without the room is refused before any plan.
        const bool predictive = places.controller && places.controller->hasAttributeAndIs(Predictive, PredictiveOn);
        // The cast comes first because the search may have found nothing, and the other two
        // branches dereference target. The status is tested apart from takesDrive, which would
        // refuse it as well, so that the caller gets the specific reason.
        if (!dynamic_cast<Schema::Array*>(target.get()))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UniqueId, result);
        else if (!target->hasAttributeAndIs(StatusName, StatusOk))
            result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK");
        else if (!takesDrive(target, drive, places, dataDriveCount(places.source), predictive))
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UniqueId, result);
    } else if (result) {
        // Starts without any drive and gains one for each that is accepted; its size is also the
        // limit for the drive numbers.
        PhysicalDriveMap drives = newArrayMap(drive);
        const bool predictive = places.controller && places.controller->hasAttributeAndIs(Predictive, PredictiveOn);
        const unsigned long long need = numberOf(drive, "ATTR_NAME_BLOCKS_PER_DRIVE");
        // Stays empty until the first drive is accepted and then fixes the interface for the
        // others. An interface that is still empty after the loop means that no drive was taken.
        std::string interface;
        // Marked as data drives only once the array is built: a refusal
        // leaves the tree as it found it.
        std::vector<DevicePtr> members;
        // Called for the drive ids in the arguments. A refusal sets result and returns false; true
        // goes with a drive that was taken or passed over.
        ArrayDriveArguments::forEachDriveId(*this, [&](const std::string& id) {
            const DevicePtr found = firstFound(Schema::devicesDown(places.storage, {{UniqueId, id.c_str()}}));
            const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(found.get());
            if (physical == nullptr) {
                DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UniqueId, result);
                return false;
            }
            // A drive without a device number is passed over without an error and joins neither
            // the map nor the members.
            if (!found->hasAttribute("ATTR_NAME_DEVICE_NUMBER"))
                return true;
            // Only what the capability offers.
            const NewArrayDrive stand = newArrayDrive(*found, predictive, need, drives.size());
            if (stand == NewArrayDrive::NotOffered) {
                DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, UniqueId, result);
                return false;
            }
            if (stand == NewArrayDrive::TooSmall) {
                result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL");
                return false;
            }
            const std::string driveInterface = found->getValueFor(InterfaceName);
            // An array holds one interface: after a SAS drive, a SATA drive is refused even though
            // each would be acceptable alone.
            if (!interface.empty() && interface != driveInterface) {
                result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE");
                return false;
            }
            interface = driveInterface;
            // The map tells the controller which drives to use, and the members list tells
            // JoinedArray which devices belong to them. Both have to grow together.
            drives.set(physical->physicalDriveNumber());
            members.push_back(found);
            return true;
        });
        // Without a drive there is no array to move into.
        if (result && (interface.empty() || drives.count() == 0))
            result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS");
        // Filled in by CreateArray. The step below needs it as well as a good result.
        DevicePtr created;
        if (result)
            result = WriteCreateArray::CreateArray(false, drives, interface, places.storage, *transport, created);
        if (result && created) {
            // Set up before the new array is searched for, so that a failure in the search or in
            // the status check can still be withdrawn.
            joined.emplace(places.storage, created, members);
            target = firstFound(Schema::devicesDown(
                places.storage,
                {{TypeName, ArrayType}, {"ATTR_NAME_ARRAY_NUMBER", result.getValueFor("ATTR_NAME_ARRAY_NUMBER").c_str()}}));
            // Reenumerated before its status is tested and a plan is made for it.
            if (target)
                target->Reenumerate(Core::Device::ReenumeratePredicate());
        }
        // An array that was created but cannot be found in the tree counts as a failure, which
        // leads to the withdrawal below.
        if (result && !target)
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    }
    // With a good result target is set on both paths: the cast proved it for an existing array,
    // the test just above for a new one.
    if (result && !target->hasAttributeAndIs(StatusName, StatusOk))
        result = Core::failure("ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK");

    auto* source = dynamic_cast<Schema::Array*>(places.source.get());
    // Counted now because the drive's number is removed from the source later; the last step needs
    // to know how many drives there were before the move.
    const uint64_t logicalDrives = source ? source->logicalDriveMap().count() : 0;
    // The common exit for every refusal so far. If a new array was made it is withdrawn, and the
    // source array has not been touched.
    if (!result) {
        if (joined)
            joined->withdraw();
        return result;
    }

    VirtualLogicalDrive moved(self);
    // The copy is brought up to date from the source's data drives while the drive still belongs
    // to that array, before the target's plan takes it over.
    moved.UpdateVirtualLogicalDriveInfo(source->dataDriveList(),
                                        Common::toWord(places.storage->getValueFor("ATTR_NAME_PHYSICAL_DRIVE_COUNT")));
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> targetPlan = LogicalDriveTransformation::freshPlan(factory, target);
    targetPlan->MoveLogicalDrive(moved, true);
    result = targetPlan->save(false);
    // Has to run between the save and the disposal: it needs the save's result and the drives the
    // plan has committed to decide whether the new array stays.
    if (joined)
        joined->withdrawUnlessTaken(result, targetPlan->committedDrives());
    factory.dispose(targetPlan);
    // If the target was not saved, the source keeps its drive and its configuration.
    if (!result)
        return result;

    // From here on the drive belongs to the target, so the source gives up its number whatever its
    // own plan brings.
    source->RemoveLogicalDriveNumber(drive.logicalDriveNumber());
    // A drive that is the source's last deletable one needs no new plan for the source. Otherwise
    // a plan deletes it there and is saved, and the result of that save becomes the result of the
    // move.
    if (source->getValueFor("ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE") != drive.getValueFor("ATTR_NAME_DRIVE_NUMBER")) {
        Common::shared_ptr<VirtualArray> sourcePlan = LogicalDriveTransformation::freshPlan(factory, places.source);
        sourcePlan->Delete(drive.logicalDriveNumber());
        result = sourcePlan->save(false);
        factory.dispose(sourcePlan);
    }
    // The count dates from before the move, so 1 means that the moved drive was the only one and
    // the source is now empty. A failed save of the source plan leaves the array unmarked.
    if (result && logicalDrives == 1)
        source->isDeleted(true);
    return result;
}

} // namespace Operations
