/*
 * Joins two arrays that are halves of a split mirror back into one mirror. The capability searches
 * the controller for arrays whose logical drives pair up with the visited array's, and the filter
 * refuses an array for which that search offers nothing. The visit sorts its arguments into the
 * other array and the surviving drives, checks all pairs and then the choice against the same
 * capability, and only afterwards sends commands. For each pair it reads the survivor's record,
 * edits a copy and sends that copy as the join. Both sides rely on the same data offset order, so
 * index i means the same pair in the capability and in the visit.
 */
#include "operations/config/arrays/mirrors/WriteJoinArray.h"

#include "common/text/Conversion.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/LogicalDriveMapField.h"
#include "operations/config/arrays/mirrors/SplitMirrorPairs.h"
#include "operations/config/arrays/SplitMirrorRecord.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/search/DevicesDown.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/logical/LogicalDrive.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "schema/filters/SplitMirrorFilters.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "common/bytes/WireBytes.h"

#include <set>
#include <string>

namespace Operations {

namespace {

namespace Names = Interface::KAVUMod::Capability;
namespace Status = Interface::KAVUMod::OperationReturn;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;
using SplitMirrorPairs::Drives;
namespace Field = Schema::LogicalDriveConfigField;
namespace Record = SplitMirrorRecord;

constexpr const char* StatusName = "ATTR_NAME_STATUS";
constexpr const char* StatusOk = "ATTR_VALUE_STATUS_OK";
constexpr const char* Raid = "ATTR_NAME_RAID";
constexpr const char* ArrayNumber = "ATTR_NAME_ARRAY_NUMBER";
constexpr const char* InterfaceName = "ATTR_NAME_INTERFACE";
constexpr const char* Expose = "ATTR_NAME_EXPOSE_JOIN_VOLUME";
constexpr const char* ExposeTrue = "ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE";

// A null controller counts as one without the feature, so callers need no check of their own.
bool nwayMirroring(const DevicePtr& controller)
{
    return controller && controller->hasAttributeAndIs("ATTR_NAME_NWAY_MIRRORING_SUPPORTED",
                                                       "ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_TRUE");
}

// These levels can become part of a wider mirror when the controller supports n-way mirroring; the
// filter and the visit both use this test.
bool isTwoWay(const Core::Device& drive)
{
    return drive.hasAttributeAndIs(Raid, "ATTR_VALUE_RAID_1") || drive.hasAttributeAndIs(Raid, "ATTR_VALUE_RAID_10");
}

// Used at two levels of the capability: once for the list of partner arrays, and once per pair for
// the choice of survivor.
CapabilityPtr uniqueIdClass()
{
    return CapabilityPtr(new CapabilityClass(ATTR_NAME_UNIQUE_ID, Names::ATTR_VALUE_INSTANCE_TYPE_DEVICE,
                                             Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                             Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
}

// The pairs of the visited array and a candidate, when the candidate is the
// other half: another array of the same interface with as many logical
// drives, every pair healthy split-mirror siblings.
bool pairsWith(const DevicePtr& controller, const Core::Device& array, const Drives& own, const Core::Device& candidate,
               const Drives& theirs)
{
    // The array numbers must exist and differ, which also keeps an array from being paired with
    // itself while the controller's arrays are searched.
    if (!array.hasAttribute(ArrayNumber) || !candidate.hasAttribute(ArrayNumber) ||
        array.getValueFor(ArrayNumber) == candidate.getValueFor(ArrayNumber))
        return false;
    // Without the test for an empty list the loop below would have nothing to reject, and two
    // arrays without logical drives would count as halves. The equal sizes make theirs[i] valid
    // for each index of own.
    if (own.empty() || !array.hasAttribute(InterfaceName) ||
        !candidate.hasAttributeAndIs(InterfaceName, array.getValueFor(InterfaceName)) || own.size() != theirs.size())
        return false;
    for (std::size_t i = 0; i < own.size(); ++i) {
        // A device that is no logical drive gives null here and ends the match, because
        // isSplitMirrorSibling needs the derived type on both sides.
        const auto* a = dynamic_cast<const Schema::LogicalDrive*>(own[i].get());
        const auto* b = dynamic_cast<const Schema::LogicalDrive*>(theirs[i].get());
        if (a == nullptr || b == nullptr || !a->hasAttributeAndIs(StatusName, StatusOk) ||
            !b->hasAttributeAndIs(StatusName, StatusOk) || !a->isSplitMirrorSibling(controller, *b))
            return false;
    }
    return true;
}

class WriteJoinArrayFilter : public Core::Filter {
public:
    explicit WriteJoinArrayFilter(WriteJoinArray* operation) : m_operation(operation) {}

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override;

private:
    // Not owned; null when the filter is used as a guard, and otherwise the operation must outlive
    // the filter.
    WriteJoinArray* m_operation;
};

Core::FilterReturn WriteJoinArrayFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    // Null when the device is not an array; that is not refused here but by the later test for a
    // saved array, which checks the pointer before using it.
    const auto* array = dynamic_cast<const Schema::Array*>(device.get());
    const bool nway = nwayMirroring(arrayControllerFinder(device));
    FilterChain chain(device);
    chain.apply(FilterIsDataLogicalDevice())
        .apply(FilterControllerStatus())
        .apply(FilterSplitMirrorSupported())
        .test([] { return Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport; },
              "ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED")
        .step([&](Core::FilterReturn& result) {
            // A spare that is too small does not prevent a join, so that status passes along with
            // OK.
            if (!device->hasAttributeAndIs(StatusName, StatusOk) &&
                !device->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL"))
                result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK";
            // An initializing array has already been refused by the test above as not OK; this
            // replaces the general reason with the more exact one.
            if (device->hasAttributeAndIs(StatusName, "ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE"))
                result = "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE";
        })
        .test([&] { return array != nullptr && array->logicalDriveMap().count() != 0; },
              "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED")
        .step([&](Core::FilterReturn& result) {
            for (const auto& drive : logicalDriveFinder(device)) {
                if (!result)
                    break;
                // Status is tested before the RAID level, so a failed RAID 5 drive is reported for
                // its status. A healthy RAID 1 or 10 drive passes only when the controller
                // supports n-way mirroring; RAID 0 passes either way.
                if (!drive->hasAttributeAndIs(StatusName, StatusOk))
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK";
                else if (!drive->hasAttributeAndIs(Raid, "ATTR_VALUE_RAID_0") && !(nway && isTwoWay(*drive)))
                    result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0";
            }
        })
        // Without an operation the partner is left to the caller: the visit
        // checks the array it is given itself.
        .test([&] {
            if (m_operation == nullptr)
                return true;
            // getCapabilityPtr returns a root without children when no array matches, so having a
            // child at all means that a partner exists.
            const CapabilityPtr capability = m_operation->getCapabilityPtr(device);
            return capability->beginChild() != capability->endChild();
        },
              "ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND");
    return chain.result();
}

// The result of a join refused for a reason of its own: nothing published
// before it stays.
Core::OperationReturn failed(const char* reason)
{
    Core::OperationReturn result("ATTR_VALUE_STATUS_FAILED");
    result.Receive(Core::Attribute("ATTR_NAME_OPERATION_FAILURE_REASON", reason));
    return result;
}

// The offered array of `capability` whose unique identifier is `id`, null
// when it is not offered.
CapabilityPtr offeredArray(const Core::Capability& capability, const std::string& id)
{
    // Walks the tree that getCapabilityPtr builds: classes below the root, and array instances
    // below the class of unique identifiers. The returned pointer shares ownership, so the
    // instance stays usable after the caller's temporary root is gone.
    for (auto node = capability.beginChild(); node != capability.endChild(); ++node) {
        // Skips the expose choice, which hangs below the same root but lists no arrays.
        if ((*node)->getValueFor("ATTR_NAME_ATTRIBUTE_NAME") != ATTR_NAME_UNIQUE_ID)
            continue;
        for (auto instance = (*node)->beginChild(); instance != (*node)->endChild(); ++instance)
            if ((*instance)->getValueFor(ATTR_NAME_UNIQUE_ID) == id)
                return *instance;
    }
    return CapabilityPtr();
}

// Every survivor named is one side of a pair the offered array lists.
bool survivorsOffered(const Core::Capability& offered, const std::set<std::string>& survivors)
{
    // Collects both sides of each pair into one set, so a survivor may come from either array.
    // With no survivors named the result is true, which leaves the default to the visit.
    std::set<std::string> sides;
    for (auto pair = offered.beginChild(); pair != offered.endChild(); ++pair)
        for (auto side = (*pair)->beginChild(); side != (*pair)->endChild(); ++side)
            sides.insert((*side)->getValueFor(ATTR_NAME_UNIQUE_ID));
    for (const auto& id : survivors)
        if (sides.count(id) == 0)
            return false;
    return true;
}

} // namespace

std::string WriteJoinArray::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_JOIN_ARRAY;
}

Core::FilterReturn WriteJoinArray::guardImpl(const Common::shared_ptr<Core::Device>& device) const
{
    // The null operation switches off the search for a partner; the other checks are the same as
    // in pFilterImpl.
    return WriteJoinArrayFilter(nullptr).applyImpl(device);
}

Common::shared_ptr<Core::Filter> WriteJoinArray::pFilterImpl() const
{
    // The filter asks this operation for its capability, which changes
    // nothing of it.
    return Common::shared_ptr<Core::Filter>(new WriteJoinArrayFilter(const_cast<WriteJoinArray*>(this)));
}

Common::shared_ptr<Core::Capability> WriteJoinArray::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    // Builds root, then the class of arrays, then one instance per matching array, then one class
    // per pair with its two drives. offeredArray and survivorsOffered depend on exactly this
    // nesting.
    CapabilityPtr root(new Core::Capability());
    const DevicePtr controller = arrayControllerFinder(device);
    if (!device || !controller)
        return root;
    const CapabilityPtr arrays = uniqueIdClass();
    bool offered = false;
    // Computed once, since the visited array's drives are the same for each candidate.
    const Drives own = SplitMirrorPairs::byDataOffset(device);
    for (const auto& candidate : Schema::devicesDown(controller, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY"}})) {
        if (!candidate)
            continue;
        const Drives theirs = SplitMirrorPairs::byDataOffset(candidate);
        if (!pairsWith(controller, *device, own, *candidate, theirs))
            continue;
        // The second argument marks the default: offered is still false for the first match and
        // true afterwards, so just one array is the default.
        CapabilityPtr instance(new CapabilityInstance(candidate->getValueFor(ATTR_NAME_UNIQUE_ID), !offered, false));
        for (std::size_t i = 0; i < own.size(); ++i) {
            // A separate class for each pair, so that one survivor can be chosen per pair; a
            // shared class with single cardinality would allow one choice for the whole array.
            const CapabilityPtr pair = uniqueIdClass();
            pair->Subscribe(CapabilityPtr(new CapabilityInstance(own[i]->getValueFor(ATTR_NAME_UNIQUE_ID), true, false)));
            pair->Subscribe(
                CapabilityPtr(new CapabilityInstance(theirs[i]->getValueFor(ATTR_NAME_UNIQUE_ID), false, false)));
            instance->Subscribe(pair);
        }
        arrays->Subscribe(instance);
        offered = true;
    }
    // Leaves before the expose choice is added, since a root with that child alone would look to
    // the filter like a partner found.
    if (!offered)
        return root;
    root->Subscribe(arrays);
    CapabilityPtr expose(new CapabilityClass(Expose, Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                             Names::ATTR_VALUE_CARDINALITY_SINGLE, Names::ATTR_VALUE_ACTION_ABSOLUTE,
                                             Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
    expose->Subscribe(CapabilityPtr(new CapabilityInstance(ExposeTrue, true, false)));
    expose->Subscribe(CapabilityPtr(new CapabilityInstance("ATTR_VALUE_EXPOSE_JOIN_VOLUME_FALSE", false, false)));
    root->Subscribe(expose);
    return root;
}

Core::OperationReturn WriteJoinArray::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const DevicePtr arrayPtr = array.getDevicePtr();
    const DevicePtr controller = arrayControllerFinder(arrayPtr);
    const bool nway = nwayMirroring(controller);
    const bool expose = hasArgumentAndIs(Expose, ExposeTrue);

    // One bit per logical drive number, all clear at first. It says which drives survive, while
    // survivorIds keeps the identifiers as given for the check against the capability.
    LogicalDriveMap survivors = Schema::emptyLogicalDriveMap(array.maxLogicalUnits());
    std::set<std::string> survivorIds;
    DevicePtr other;
    ArrayDriveArguments::forEachDriveId(*this, [&](const std::string& id) {
        // The same argument carries the other array and the survivors, so the type of the device
        // found decides which one is meant. If several arrays are named, the last one is used.
        const DevicePtr found = ArrayDriveArguments::deviceWithId(controller, id);
        if (found && found->hasAttributeAndIs(ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY")) {
            other = found;
        } else if (found && found->hasAttribute("ATTR_NAME_DRIVE_NUMBER")) {
            const unsigned long long number = Common::toQWord(found->getValueFor("ATTR_NAME_DRIVE_NUMBER"));
            // The number is checked against 16 bits and the size of the map before it is set,
            // because an index outside the map has no bit.
            if (number <= 0xFFFF && number < survivors.size())
                survivors.set(number);
            survivorIds.insert(id);
        } else {
            // Reached for an identifier that is not found, or that belongs to neither an array nor
            // a device with a drive number. The problem is recorded in result, which is tested
            // after the arguments have been gone through.
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID,
                                                 result);
        }
        return true;
    });
    if (!other)
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
    if (!result)
        return result;

    const Drives own = SplitMirrorPairs::byDataOffset(arrayPtr);
    const Drives theirs = SplitMirrorPairs::byDataOffset(other);
    // Every pair is judged before the first is joined, so that an array
    // that is not this one's other half is sent nothing. A logical drive
    // without a partner is a pair whose signatures do not match.
    if (own.size() != theirs.size())
        return failed("ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH");
    // Works on signatures before the capability is consulted, so that a wrong partner gets its own
    // failure reason and not that of an invalid argument.
    for (std::size_t i = 0; i < own.size(); ++i) {
        if (!SplitMirrorPairs::crossSigned(*own[i], *theirs[i]))
            return failed("ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH");
        // A RAID 1 half on either side would need more than two copies after the join, which a
        // controller without n-way mirroring cannot hold.
        if (!nway && (own[i]->hasAttributeAndIs(Raid, "ATTR_VALUE_RAID_1") ||
                      theirs[i]->hasAttributeAndIs(Raid, "ATTR_VALUE_RAID_1")))
            return failed("ATTR_VALUE_OPERATION_FAILURE_REASON_FEATURE_UNSUPPORTED");
    }
    // The array named and the survivors must be what the capability offers.
    const CapabilityPtr offered = offeredArray(*getCapabilityPtr(arrayPtr), other->getValueFor(ATTR_NAME_UNIQUE_ID));
    // A null offer must be caught first, since survivorsOffered needs the instance. Nothing has
    // been sent up to this point.
    if (!offered || !survivorsOffered(*offered, survivorIds)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
        return result;
    }

    // The union of both halves' data drives. Each surviving record gets this same map, so it is
    // built once before the loop.
    PhysicalDriveMap both = array.dataDriveList();
    if (const auto* otherArray = dynamic_cast<const Schema::Array*>(other.get()))
        both.orIn(otherArray->dataDriveList());
    // Counts the joined drives: two halves of three different drives give 6.
    const auto drives = static_cast<uint16_t>(both.count());
    const unsigned short units = array.maxPhysicalUnits();
    const std::string number = array.getValueFor(ArrayNumber);
    // Commands for both arrays' logical drives go through the visited array; the drive number in
    // the command selects the volume.
    BMICDevice& transport = array;
    // The loop ends at the first failure. Pairs before it have already been sent to the
    // controller, and those after it are left alone.
    for (std::size_t i = 0; i < own.size() && result; ++i) {
        // The size is tested first so that isSet is not asked for a number beyond the map. With
        // own drive 3, partner 7 and 3 named as survivor, 3 survives and 7 ends; with neither
        // named, 7 survives and 3 ends.
        const bool ownSurvives = SplitMirrorPairs::numberOf(own[i]) < survivors.size() &&
                                 survivors.isSet(SplitMirrorPairs::numberOf(own[i]));
        const unsigned short survivor = SplitMirrorPairs::numberOf(ownSurvives ? own[i] : theirs[i]);
        const unsigned short ended = SplitMirrorPairs::numberOf(ownSurvives ? theirs[i] : own[i]);

        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(survivor);
        if (!WholeRecord::sense(sense, transport, result))
            break;
        // The edits go to a copy of the record with the size that was read, so fields the join
        // does not touch are sent back as the controller gave them.
        Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> join(sense.payload.bytes(), sense.payload.size());
        // Works on the bytes of join itself, so each change below is in the record that the
        // command sends.
        Common::WireBytes fields(join.bytes(), join.size());
        // A record whose extended map lies outside it cannot be edited.
        if (!dataDriveMapField().fitsIn(fields, units) || !fields.has(Record::OtherVolumeDriveNumber, 2)) {
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
            break;
        }
        fields.setLe16(Record::OtherVolumeDriveNumber, ended);
        if (nway && (isTwoWay(*own[i]) || isTwoWay(*theirs[i]))) {
            fields.setLe16(Field::FaultToleranceMode, Record::NWayMirror);
            // In a three-way mirror two of every three drives hold copies: with 6 drives 2 * 6 / 3
            // gives 4. Multiplying before dividing avoids losing a remainder early.
            fields.setLe16(Field::DrivesConsumedForFaultTolerance, static_cast<uint16_t>(2 * drives / 3));
        } else {
            fields.setLe16(Field::FaultToleranceMode, Record::Mirror);
        }
        // The count and the map must describe the same drives, so both are taken from the union.
        fields.setLe16(Field::AssignedDrives, drives);
        dataDriveMapField().store(fields, units, both);
        fields.set8(Record::BreakUpFlags, Record::Remirror);
        // The signature tied the survivor to its other half; once joined there is no other half to
        // name.
        fields.setLe32(Field::OtherVolumeSignature, 0);
        SetLogicalDriveCommand<JoinSplitLogicalDriveTrait> command(survivor, join.bytes(), join.size());
        DeviceCommandReturn::executeCommand(command, transport, result);

        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> joined(survivor);
        DeviceCommandReturn::executeCommand(joined, transport, result);
        // Reports the visited array's number whichever side survived, and leaves the attribute out
        // when the array has none.
        if (!number.empty())
            result.Receive(Core::Attribute(ArrayNumber, number));
        // A second command is needed only for a survivor that is hidden; one the host can already
        // see is left alone even when exposure was requested.
        if (expose && (fields.u8(Field::BIOSDisableFlag) & Record::Hidden) != 0) {
            // Clears the hidden bit and keeps the others: if Hidden were 0x02, a flag byte of 0x06
            // would become 0x04.
            fields.set8(Field::BIOSDisableFlag, static_cast<uint8_t>(fields.u8(Field::BIOSDisableFlag) & ~Record::Hidden));
            SetLogicalDriveCommand<ChangeLogicalDriveConfigurationTrait> change(survivor, join.bytes(), join.size());
            DeviceCommandReturn::executeCommand(change, transport, result);
        }
    }
    return result;
}

} // namespace Operations
