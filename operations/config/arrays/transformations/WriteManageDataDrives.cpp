#include "operations/config/arrays/transformations/WriteManageDataDrives.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/plans/DataDriveSelection.h"
#include "operations/config/arrays/transformations/DataDriveTransformationFilters.h"
#include "operations/config/arrays/transformations/JoinedArray.h"
#include "operations/config/plans/LogicalDriveTransformation.h"
#include "operations/config/arrays/transformations/ManageDataDrivesTypes.h"
#include "operations/config/plans/VirtualArray.h"
#include "operations/config/arrays/creation/WriteCreateArray.h"
#include "operations/config/arrays/transformations/WriteShrinkArray.h"
#include "schema/filters/ArrayTransformationFilters.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/search/DevicesDown.h"
#include "schema/drivemaps/DriveMapTemplates.h"
#include "schema/filters/FilterChain.h"
#include "schema/encryption/FilterEncryptionCheckControllerLockout.h"
#include "core/filters/FilterRefusal.h"
#include "schema/drives/PhysicalDrive.h"
#include "transport/bmic/BMICDevice.h"
#include "core/operations/OperationFailure.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace Operations {

namespace {

using Core::failure;

namespace Status = Interface::KAVUMod::OperationReturn;
namespace Types = ManageDataDrivesTypes;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

constexpr const char* WrongCount = "ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS";


Core::FilterReturn lockoutOf(const DevicePtr& array)
{
    const DevicePtr controller = arrayControllerFinder(array);
    return controller ? FilterEncryptionCheckControllerLockout().applyImpl(controller) : Core::FilterReturn();
}

class WriteManageDataDrivesFilter : public Core::Filter {
public:
    explicit WriteManageDataDrivesFilter(const WriteManageDataDrives* operation) : m_operation(operation) {}

    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result = WriteManageDataDrives::arrayChecks(device);
        // Offered while any one of the five changes is possible; with none,
        // the last one's reason stands.
        if (result) {
            for (const Types::Kind kind : Types::KindsInOrder) {
                result = Types::allowFilter(kind)->applyImpl(device);
                if (result)
                    break;
            }
        }
        if (result)
            result = lockoutOf(device);
        return result;
    }

private:
    [[maybe_unused]] const WriteManageDataDrives* m_operation;
};

// How many drives a selection may hold: from `minimum` to `maximum` in
// steps of `increment` (any count between without one).
bool countOffered(const Types::DriveOffer& offer, uint64_t count)
{
    if (count < offer.minimum || count > offer.maximum)
        return false;
    return offer.increment == 0 || (count - offer.minimum) % offer.increment == 0;
}

// The drive of a walked argument: the first device with the unique id
// under the controller, which must be a physical drive.
const Schema::PhysicalDrive* physicalDriveWithId(const DevicePtr& controller, const std::string& id, DevicePtr& found)
{
    const Core::DeviceList matches = Schema::devicesDown(controller, {{ATTR_NAME_UNIQUE_ID, id.c_str()}});
    found = matches.empty() ? DevicePtr() : matches.front();
    return dynamic_cast<const Schema::PhysicalDrive*>(found.get());
}

// Saves the array's plan as `edit` changes it; `committed`, when given,
// the logical drives the controller took.
Core::OperationReturn commit(const DevicePtr& array, const std::function<void(VirtualArray&)>& edit,
                             std::size_t* committed = nullptr)
{
    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> plan = LogicalDriveTransformation::freshPlan(factory, array);
    edit(*plan);
    Core::OperationReturn result = plan->save(false);
    if (committed != nullptr)
        *committed = plan->committedDrives();
    factory.dispose(plan);
    return result;
}

// A new array over `selected` (the drives `members`) takes every logical
// drive of `array`; the visited array goes once they are saved there. Until
// the controller takes one, a failure takes the new array back out of the
// tree with its drives' marks.
Core::OperationReturn replaceArray(Schema::Array& array, const DevicePtr& controller, const PhysicalDriveMap& selected,
                                   const std::vector<DevicePtr>& members, const std::string& interface)
{
    const auto* transport = dynamic_cast<const BMICDevice*>(controller.get());
    if (transport == nullptr)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    DevicePtr made;
    Core::OperationReturn result = WriteCreateArray::CreateArray(false, selected, interface, controller, *transport, made);
    if (!result)
        return result;
    if (!made)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    JoinedArray joined(controller, made, members);
    const std::string number = result.getValueFor("ATTR_NAME_ARRAY_NUMBER");
    const Core::DeviceList found = Schema::devicesDown(
        controller, {{"ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY"}, {"ATTR_NAME_ARRAY_NUMBER", number.c_str()}});
    if (found.empty()) {
        joined.withdraw();
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    }
    const DevicePtr target = found.front();
    target->Reenumerate(Core::Device::ReenumeratePredicate());
    if (!target->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK")) {
        joined.withdraw();
        return failure("ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK");
    }
    const unsigned long long alignment = Common::toDWord(target->getValueFor("ATTR_NAME_ALIGNMENT_SIZE"));
    const unsigned long long usable = Common::toQWord(target->getValueFor("ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE")) -
                                      Common::toDWord(target->getValueFor("ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE"));

    VirtualArrayFactory factory;
    Common::shared_ptr<VirtualArray> oldPlan = LogicalDriveTransformation::freshPlan(factory, array.getDevicePtr());
    const bool align = alignment <= 512 || oldPlan->GetAlignedLogicalDriveBlocksUsed(alignment) >= usable;
    Common::shared_ptr<VirtualArray> newPlan = LogicalDriveTransformation::freshPlan(factory, target);
    for (auto it = oldPlan->beginLogicalDrive(); it != oldPlan->endLogicaldrive(); ++it)
        newPlan->MoveLogicalDrive(*it, align);
    result = newPlan->save(false);
    joined.withdrawUnlessTaken(result, newPlan->committedDrives());
    factory.dispose(newPlan);
    factory.dispose(oldPlan);
    if (result)
        array.isDeleted(true);
    return result;
}

} // namespace

std::string WriteManageDataDrives::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_DATA_DRIVES;
}

Common::shared_ptr<Core::Filter> WriteManageDataDrives::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteManageDataDrivesFilter(this));
}

Core::FilterReturn WriteManageDataDrives::arrayChecks(Common::shared_ptr<Core::Device> array)
{
    // An array without logical drives exists only in the tree: the
    // controller learns of it with its first logical drive.
    FilterChain chain(array);
    chain.step([&](Core::FilterReturn& result) {
             result = LogicalDriveTransformation::wholeArrayChecks(array, "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED");
         })
        .test([&] {
            return array->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK") ||
                   array->hasAttributeAndIs("ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL");
        },
              "ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK")
        .apply(FilterArrayLDStatus())
        .apply(FilterArrayLDTransformStatus());
    return chain.result();
}

Core::OperationReturn WriteManageDataDrives::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    if (!hasArgument(Types::TypeName))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Types::TypeName, result);
    if (!hasArgument(ATTR_NAME_UNIQUE_ID))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ATTR_NAME_UNIQUE_ID, result);
    if (!result)
        return result;
    const std::string type = getArgValue(Types::TypeName);
    const Types::Kind kind = Types::kindOf(type);
    // A type that names none of the changes would report a success that
    // changed nothing.
    if (kind == Types::Kind::None) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Types::TypeName, result);
        return result;
    }

    // What the filter and the capability promise, asked again: an array
    // the change is not offered on, and drives not offered for it, are
    // sent nothing.
    const DevicePtr self = array.getDevicePtr();
    if (refusedByFilter(arrayChecks(self), result) || refusedByFilter(lockoutOf(self), result) ||
        refusedByFilter(Types::allowFilter(kind)->applyImpl(self), result))
        return result;
    const Types::Offer offer = Types::offerOf(getCapabilityPtr(self), type);
    if (!offer.offered) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Types::TypeName, result);
        return result;
    }

    const DevicePtr controller = arrayControllerFinder(self);
    PhysicalDriveMap selected = Schema::emptyPhysicalDriveMap(array.maxPhysicalUnits());
    const unsigned long long minimum =
        minimumDriveSize(self, kind == Types::Kind::Move || kind == Types::Kind::Replace);
    unsigned int alignment =
        array.hasAttribute("ATTR_NAME_ALIGNMENT_SIZE") ? Common::toDWord(array.getValueFor("ATTR_NAME_ALIGNMENT_SIZE")) : 512;
    unsigned long long smallest = std::numeric_limits<unsigned long long>::max();
    std::string interface;
    std::vector<DevicePtr> chosen;
    const Types::DriveOffer* group = nullptr;
    ArrayDriveArguments::forEachDriveId(*this, [&](const std::string& id) {
        DevicePtr device;
        const Schema::PhysicalDrive* drive = physicalDriveWithId(controller, id, device);
        // Only a physical drive names a drive: the id of an array or a
        // logical drive is refused as one naming none.
        if (drive == nullptr) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
            return false;
        }
        unsigned long long size = 0;
        if (device->hasAttribute("ATTR_NAME_TOTAL_BLOCKS") && device->hasAttribute("ATTR_NAME_RIS_BLOCKS")) {
            size = usableDriveBlocks(*device);
            smallest = std::min(smallest, size);
        }
        const unsigned short number = drive->physicalDriveNumber();
        if (!array.dataDriveList().isSet(number) && size != 0 && size < minimum) {
            result = failure("ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL");
            return false;
        }
        // Only the drives the capability offers: a drive of another array
        // or a spare taken in here would be lost to its owner, and for a
        // replace all drives come from one interface group.
        const std::string own = device->getValueFor("ATTR_NAME_INTERFACE");
        const Types::DriveOffer* drives = offer.drivesFor(own);
        if (drives == nullptr || (group != nullptr && drives != group) ||
            drives->ids.count(device->getValueFor(ATTR_NAME_UNIQUE_ID)) == 0) {
            DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ATTR_NAME_UNIQUE_ID, result);
            return false;
        }
        group = drives;
        alignment = Conversion::LCM<unsigned int>(Common::toDWord(device->getValueFor("ATTR_NAME_NATIVE_BLOCK_SIZE")),
                                                  alignment);
        selected.set(number);
        chosen.push_back(device);
        interface = own;
        return true;
    });
    if (!result)
        return result;

    const uint64_t count = selected.count();
    const uint64_t members = array.dataDriveList().count();
    switch (kind) {
    case Types::Kind::ExpandDrives:
    case Types::Kind::ExpandGroups: {
        const uint64_t most = controller ? Common::toWord(controller->getValueFor("ATTR_NAME_MAX_DRIVES_PER_ARRAY")) : 0;
        if (members + count > most)
            return failure("ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY");
        if (group == nullptr || !countOffered(*group, count))
            return failure(WrongCount);
        const bool groups = kind == Types::Kind::ExpandGroups;
        return commit(self, [&](VirtualArray& plan) { plan.Expand(selected, groups, alignment); });
    }
    case Types::Kind::Move: {
        if (count != members || group == nullptr || !countOffered(*group, count))
            return failure(WrongCount);
        PhysicalDriveMap spares = selected;
        spares.clearAll();
        return commit(self, [&](VirtualArray& plan) { plan.Replace(selected, spares, smallest); });
    }
    case Types::Kind::ShrinkDrives:
    case Types::Kind::ShrinkGroups: {
        // The planning model's shrink needs a drive to remain.
        if (count == 0 || group == nullptr || !countOffered(*group, count))
            return failure(WrongCount);
        PhysicalDriveMap removed = array.dataDriveList();
        removed.subtract(selected);
        // Spares too small for the drives left go with the shrink; a
        // shrink the controller took none of keeps them.
        const PhysicalDriveMap spares = array.spareDriveList();
        const bool dropSpares = spares.count() != 0 && !isSpareDriveSizeOK(array, controller, removed);
        if (dropSpares) {
            PhysicalDriveMap none = spares;
            none.clearAll();
            array.SpareDriveListIs(none);
        }
        const bool groups = kind == Types::Kind::ShrinkGroups;
        std::size_t committed = 0;
        const Core::OperationReturn saved =
            commit(self, [&](VirtualArray& plan) { plan.Shrink(removed, groups, alignment); }, &committed);
        if (dropSpares && !saved && committed == 0)
            array.SpareDriveListIs(spares);
        return saved;
    }
    case Types::Kind::Replace:
        if (group == nullptr || !countOffered(*group, count))
            return failure(WrongCount);
        return replaceArray(array, controller, selected, chosen, interface);
    case Types::Kind::Mirror: {
        if (group == nullptr || !countOffered(*group, count))
            return failure(WrongCount);
        const std::string level = count == 1 ? "ATTR_VALUE_RAID_1" : "ATTR_VALUE_RAID_10";
        return commit(self, [&](VirtualArray& plan) {
            plan.Expand(selected, false, alignment);
            for (const DevicePtr& drive : logicalDriveFinder(self))
                plan.Migrate(Common::toWord(drive->getValueFor("ATTR_NAME_DRIVE_NUMBER")), level, 0,
                             Common::toWord(drive->getValueFor("ATTR_NAME_STRIPE_SIZE")), "", "");
        });
    }
    case Types::Kind::None:
        break;
    }
    return result;
}

} // namespace Operations
