// The capability of the combined data-drive operation: the transformation
// types possible on the array now, in the order expand, move, shrink,
// replace, mirror, the first possible one the default, each with the drives
// it may use and how many. Built afresh from the tree; nothing is sent.
#include "operations/config/arrays/transformations/WriteManageDataDrives.h"

#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/arrays/transformations/ArrayDriveArguments.h"
#include "operations/config/plans/DataDriveSelection.h"
#include "operations/config/arrays/transformations/DataDriveTransformationFilters.h"
#include "operations/config/arrays/transformations/ManageDataDrivesTypes.h"
#include "schema/search/ControllerFinders.h"
#include "schema/drives/PhysicalDrive.h"
#include "operations/info/policy/PolicyCapability.h"

#include <string>

namespace Operations {

namespace {

namespace Args = ArrayDriveArguments;
namespace Names = Interface::KAVUMod::Capability;
namespace Types = ManageDataDrivesTypes;
using Args::CapabilityPtr;
using Args::DevicePtr;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

// The replace's interface groups, in the order offered.
constexpr const char* InterfaceGroups[] = {"ATTR_VALUE_INTERFACE_SAS_SSD", "ATTR_VALUE_INTERFACE_SAS",
                                           "ATTR_VALUE_INTERFACE_SATA_SSD", "ATTR_VALUE_INTERFACE_SATA"};

std::string idOf(const DevicePtr& drive) { return drive->getValueFor(ATTR_NAME_UNIQUE_ID); }

bool isDataDrive(const Schema::Array& array, const Core::Device& drive)
{
    return array.dataDriveList().isSet(Args::driveNumberOf(drive));
}

// The type `type` under `types`, with a class of `drives` as plain
// instances.
void offerPlain(const CapabilityPtr& types, const char* type, bool isDefault, unsigned long long minimum,
                unsigned long long maximum, unsigned long long increment, const Core::DeviceList& drives)
{
    Args::offerTypeWithDrives(types, Args::instance(type, isDefault), static_cast<unsigned>(minimum),
                              static_cast<unsigned>(maximum), static_cast<unsigned>(increment), drives);
}

// The array's own data drives among `drives`, each default and current.
CapabilityPtr currentDrives(const Schema::Array& array, const Core::DeviceList& drives, unsigned minimum,
                            unsigned maximum, unsigned increment)
{
    const CapabilityPtr drivesClass = Args::driveClass(minimum, maximum, increment);
    for (const DevicePtr& drive : drives)
        if (isDataDrive(array, *drive))
            drivesClass->Subscribe(Args::instance(idOf(drive), true, true));
    return drivesClass;
}

} // namespace

Common::shared_ptr<Core::Capability> WriteManageDataDrives::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    const auto* array = dynamic_cast<const Schema::Array*>(device.get());
    if (array == nullptr)
        return root;
    const DevicePtr controller = arrayControllerFinder(device);
    const unsigned n = static_cast<unsigned>(array->dataDriveList().count());
    const CapabilityPtr types = PolicyCapability::closedStringClass(Types::TypeName);

    const bool expand = static_cast<bool>(AllowExpandArrayFilter().applyImpl(device));
    if (expand) {
        const uint16_t most = controller ? Common::toWord(controller->getValueFor("ATTR_NAME_MAX_DRIVES_PER_ARRAY")) : 0;
        const ExpansionParams params = GetExpansionParams(device, controller, most);
        Core::DeviceList candidates;
        GetUnassignedDriveList(device, candidates, false, true);
        if (params.bDrivesPossible)
            offerPlain(types, params.bHasParityGroups ? Types::ExpandNdpg : Types::Expand, true, params.dwDrivesStep,
                       params.dwDrivesMax, params.dwDrivesStep, candidates);
        if (params.bGroupsPossible)
            offerPlain(types, Types::ExpandNpg, !params.bDrivesPossible, params.dwGroupsStep, params.dwGroupsMax,
                       params.dwGroupsStep, candidates);
    }

    const bool move = static_cast<bool>(AllowMoveArrayFilter().applyImpl(device));
    if (move) {
        Core::DeviceList compatible;
        GetCompatibleDriveList(device, compatible, true, true);
        const CapabilityPtr drives = Args::driveClass(n, n, 0);
        bool unassigned = false;
        for (const DevicePtr& drive : compatible) {
            if (isDataDrive(*array, *drive)) {
                drives->Subscribe(Args::instance(idOf(drive), true, true));
            } else if (drive->hasAttributeAndIs("ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED")) {
                drives->Subscribe(Args::instance(idOf(drive), false));
                unassigned = true;
            }
        }
        if (unassigned) {
            const CapabilityPtr type = Args::instance(Types::Move, !expand);
            type->Subscribe(drives);
            types->Subscribe(type);
        }
    }

    const bool shrink = static_cast<bool>(AllowShrinkArrayFilter().applyImpl(device));
    if (shrink) {
        uint16_t count = 0;
        const ShrinkParams params = GetShrinkParams(device, count);
        Core::DeviceList compatible;
        GetCompatibleDriveList(device, compatible, true, true);
        const bool first = !expand && !move;
        if (params.bDrivesPossible) {
            const CapabilityPtr type =
                Args::instance(params.bHasParityGroups ? Types::ShrinkNdpg : Types::Shrink, first);
            type->Subscribe(currentDrives(*array, compatible, params.dwDrivesMinCount, count - params.dwDrivesStep,
                                          params.dwDrivesStep));
            types->Subscribe(type);
        }
        if (params.bGroupsPossible) {
            const CapabilityPtr type = Args::instance(Types::ShrinkNpg, first && !params.bDrivesPossible);
            type->Subscribe(currentDrives(*array, compatible, params.dwGroupsMinCount, count - params.dwGroupsStep,
                                          params.dwGroupsStep));
            types->Subscribe(type);
        }
    }

    const bool replace = static_cast<bool>(AllowReplaceArrayFilter().applyImpl(device));
    if (replace) {
        const CapabilityPtr type = Args::instance(Types::Replace, !expand && !move && !shrink);
        Core::DeviceList candidates;
        GetUnassignedDriveList(device, candidates, true, false);
        const CapabilityPtr interfaces(new CapabilityClass("ATTR_NAME_INTERFACE", Names::ATTR_VALUE_INSTANCE_TYPE_STRING,
                                                           Names::ATTR_VALUE_CARDINALITY_SINGLE,
                                                           Names::ATTR_VALUE_ACTION_NONE,
                                                           Names::ATTR_VALUE_INSTANCE_RANGE_CLOSED));
        bool offered = false;
        for (const char* group : InterfaceGroups) {
            const CapabilityPtr drives = Args::driveClass(n, n, 0);
            unsigned count = 0;
            for (const DevicePtr& drive : candidates) {
                if (drive->getValueFor("ATTR_NAME_INTERFACE") != group)
                    continue;
                drives->Subscribe(Args::instance(idOf(drive), false));
                ++count;
            }
            if (count < n)
                continue;
            const CapabilityPtr choice = Args::instance(group, !offered);
            choice->Subscribe(drives);
            interfaces->Subscribe(choice);
            offered = true;
        }
        type->Subscribe(interfaces);
        types->Subscribe(type);
    }

    if (AllowMirrorArrayFilter().applyImpl(device)) {
        Core::DeviceList candidates;
        GetUnassignedDriveList(device, candidates, false, true);
        offerPlain(types, Types::Mirror, !expand && !move && !shrink && !replace, n, n, 0, candidates);
    }

    if (types->beginChild() != types->endChild())
        root->Subscribe(types);
    return root;
}

} // namespace Operations
