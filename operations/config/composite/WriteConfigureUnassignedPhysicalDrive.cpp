#include "operations/config/composite/WriteConfigureUnassignedPhysicalDrive.h"

#include "common/containers/Algorithms.h"
#include "common/text/Conversion.h"
#include "core/capabilities/Capability.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ComposedOperations.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/composite/FilterConfigureUnassignedPhysicalDrive.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/search/ControllerFinders.h"
#include "schema/search/DevicesDown.h"
#include "schema/search/SortPredicate.h"

#include <algorithm>
#include <map>
#include <utility>

namespace Operations {

namespace {

namespace Composed = ComposedOperations;
namespace Status = Interface::KAVUMod::OperationReturn;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;
using DriveList = WriteConfigureUnassignedPhysicalDrive::DriveList;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

constexpr const char* CreateArrayName = Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY;
constexpr const char* ManageSpareName = Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_SPARE_DRIVE;
constexpr const char* Raid = "ATTR_NAME_RAID";
constexpr const char* AssignSpare = "ATTR_NAME_ASSIGN_SPARE";
constexpr const char* SpareTrue = "ATTR_VALUE_ASSIGN_SPARE_TRUE";
constexpr const char* SpareFalse = "ATTR_VALUE_ASSIGN_SPARE_FALSE";
constexpr const char* Interface_ = "ATTR_NAME_INTERFACE";
constexpr const char* TotalBlocks = "ATTR_NAME_TOTAL_BLOCKS";
constexpr const char* PhysicalDriveType = "ATTR_VALUE_TYPE_PHYSICAL_DRIVE";
constexpr const char* Raid0 = "ATTR_VALUE_RAID_0";
constexpr const char* Raid1 = "ATTR_VALUE_RAID_1";
constexpr const char* Raid1E = "ATTR_VALUE_RAID_1E";
constexpr const char* Raid5 = "ATTR_VALUE_RAID_5";
constexpr const char* Raid6 = "ATTR_VALUE_RAID_6";
constexpr const char* Raid10 = "ATTR_VALUE_RAID_10";

struct LevelMinimum {
    const char* level;
    unsigned minimum;
};
constexpr LevelMinimum LevelMinimums[] = {
    {Raid0, 1}, {Raid1, 2}, {Raid1E, 3}, {Raid5, 3}, {Raid10, 4}, {Raid6, 4},
    {"ATTR_VALUE_RAID_50", 6}, {"ATTR_VALUE_RAID_51", 6}, {"ATTR_VALUE_RAID_60", 8}, {"ATTR_VALUE_RAID_61", 8},
};

unsigned minimumDrives(const std::string& level)
{
    for (const LevelMinimum& row : LevelMinimums)
        if (level == row.level)
            return row.minimum;
    return 1;
}

unsigned long long totalBlocks(const Core::Device& drive)
{
    return Conversion::toNumber<unsigned long long>(drive.getValueFor(TotalBlocks));
}

// The number of drives in the largest set of those given that agree in
// interface and total blocks (both as texts), at most 255.
uint8_t largestAlikeSet(const Core::DeviceList& drives)
{
    std::map<std::pair<std::string, std::string>, unsigned> counts;
    unsigned largest = 0;
    for (const DevicePtr& drive : drives)
        largest = std::max(largest, ++counts[{drive->getValueFor(Interface_), drive->getValueFor(TotalBlocks)}]);
    return static_cast<uint8_t>(std::min(largest, 255u));
}

// The largest drives of the first interface the array creation offers, as
// its capability lists them. An offer without an interface or without a
// drive gives an empty group, whose array creation then fails.
void FindUnassignedDrives(const DevicePtr& storage, const DevicePtr& controller, DriveList& group)
{
    const Common::shared_ptr<Core::DeviceOperation> creation = controller->getOperation(CreateArrayName);
    if (!creation)
        return;
    const CapabilityPtr interfaces =
        Composed::childWith(Composed::capabilityOf(*creation, controller), "ATTR_NAME_ATTRIBUTE_NAME", Interface_);
    const CapabilityPtr ids =
        Composed::childWith(Composed::firstChild(interfaces), "ATTR_NAME_ATTRIBUTE_NAME", ATTR_NAME_UNIQUE_ID);
    if (!ids)
        return;
    Core::DeviceList found;
    for (auto id = ids->beginChild(); id != ids->endChild(); ++id) {
        const std::string value = (*id)->getValueFor(ATTR_NAME_UNIQUE_ID);
        for (const DevicePtr& drive : Schema::devicesDown(storage, {{ATTR_NAME_UNIQUE_ID, value.c_str()}}))
            found.push_back(drive);
    }
    if (found.empty())
        return;
    Common::sort(found.begin(), found.end(), Core::SortPredicate<unsigned long long>(TotalBlocks, 1));
    const std::string largest = found.front()->getValueFor(TotalBlocks);
    for (const DevicePtr& drive : found)
        if (drive->getValueFor(TotalBlocks) == largest)
            group.push_back(drive);
}

void dropLast(DriveList& data, std::size_t keep)
{
    while (data.size() > keep)
        data.pop_back();
}

// Splits the group into the new array's data drives and its spares.
void ConsumeDrives(const DevicePtr& storage, const DriveList& group, const std::string& level,
                   const std::string& assignSpare, DriveList& data, DriveList& spares)
{
    data = group;
    const unsigned minimum = minimumDrives(level);
    if (assignSpare == SpareTrue && data.size() > 2 && level != Raid0) {
        const DevicePtr& first = group.front();
        const std::string interface = first->getValueFor(Interface_);
        const unsigned long long size = totalBlocks(*first);
        for (const DevicePtr& spare : Schema::devicesDown(storage, {{ATTR_NAME_TYPE, PhysicalDriveType},
                                                                    {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_SPARE"},
                                                                    {Interface_, interface.c_str()}}))
            if (totalBlocks(*spare) >= size)
                spares.push_back(spare);
        if (spares.empty() && data.size() > minimum) {
            const DevicePtr taken = data.front();
            spares.push_back(taken);
            data.remove(taken);
        }
    }
    if (data.size() <= minimum)
        return;
    if (level == Raid1)
        dropLast(data, 2);
    else if (level == Raid10 && data.size() % 2 == 1)
        dropLast(data, data.size() - 1);
    else if (level == Raid1E && data.size() % 2 == 0)
        dropLast(data, data.size() - 1);
    else if (level == Raid5)
        dropLast(data, 15);
}

void addDrives(Core::DeviceOperation& operation, const DriveList& drives)
{
    for (const DevicePtr& drive : drives)
        Composed::addArgument(operation, ATTR_NAME_UNIQUE_ID, drive->getValueFor(ATTR_NAME_UNIQUE_ID));
}

// Creates the array of the data drives and attaches the spares to it.
Core::OperationReturn CreateArray(const DevicePtr& controller, const DriveList& data, const DriveList& spares)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::DeviceOperation> creation = controller->getOperation(CreateArrayName);
    if (!creation)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    addDrives(*creation, data);
    result = controller->perform(creation);
    if (!result || spares.empty())
        return result;
    const std::string number = result.getValueFor("ATTR_NAME_ARRAY_NUMBER");
    const Core::DeviceList arrays =
        Schema::devicesDown(controller, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY"}, {"ATTR_NAME_ARRAY_NUMBER", number.c_str()}});
    if (arrays.empty())
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    const DevicePtr array = arrays.front();
    Composed::reenumerate(array, result);
    if (!result)
        return result;
    // A new array that offers no spare management cannot take its spares.
    const Common::shared_ptr<Core::DeviceOperation> manage = array->getOperation(ManageSpareName);
    if (!manage)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    addDrives(*manage, spares);
    return array->perform(manage);
}

} // namespace

std::string WriteConfigureUnassignedPhysicalDrive::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteConfigureUnassignedPhysicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<FilterConfigureUnassignedPhysicalDrive>());
}

void WriteConfigureUnassignedPhysicalDrive::BuildRaidLevel(Common::shared_ptr<Core::Capability> raidClass,
                                                           uint8_t groupSize, uint8_t spareCost, uint8_t minimum,
                                                           const std::string& level, const std::string& defaultLevel)
{
    if (groupSize < minimum)
        return;
    const CapabilityPtr offered(new CapabilityInstance(level, level == defaultLevel, false));
    if (static_cast<int>(groupSize) - static_cast<int>(spareCost) >= static_cast<int>(minimum)) {
        const CapabilityPtr spare = PolicyCapability::closedStringClass(AssignSpare);
        PolicyCapability::addInstance(*spare, SpareTrue, true, false);
        PolicyCapability::addInstance(*spare, SpareFalse, false, false);
        offered->Subscribe(spare);
    }
    raidClass->Subscribe(offered);
}

Common::shared_ptr<Core::Capability>
WriteConfigureUnassignedPhysicalDrive::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    CapabilityPtr root(new Core::Capability());
    const CapabilityPtr levels = PolicyCapability::closedStringClass(Raid);
    root->Subscribe(levels);
    const DevicePtr storage = storageSystemFinder(device);
    const uint8_t n = largestAlikeSet(Schema::devicesDown(
        storage, {{ATTR_NAME_TYPE, PhysicalDriveType}, {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}}));
    const Core::DeviceList controllers = Schema::devicesDown(storage, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"}});
    const DevicePtr controller = controllers.empty() ? DevicePtr() : controllers.front();
    const bool dualParity =
        controller && controller->hasAttributeAndIs("ATTR_NAME_IS_QVG_SUPPORTED", "ATTR_VALUE_IS_QVG_SUPPORTED_TRUE");
    const auto* arrayController = dynamic_cast<const Schema::ArrayController*>(controller.get());
    const bool raid56 = arrayController != nullptr && arrayController->allowRAID56();

    std::string preferred = n == 1 ? Raid0 : n == 2 ? Raid1 : n == 3 ? Raid5 : (n > 3 && dualParity) ? Raid6 : Raid5;
    if (!raid56 && (preferred == Raid5 || preferred == Raid6))
        preferred = n > 3 ? Raid10 : Raid1;

    BuildRaidLevel(levels, n, n, 1, Raid0, preferred);
    BuildRaidLevel(levels, n, 1, 2, Raid1, preferred);
    BuildRaidLevel(levels, n, 1, 4, Raid10, preferred);
    if (raid56)
        BuildRaidLevel(levels, n, 1, 3, Raid5, preferred);
    if (raid56 && dualParity)
        BuildRaidLevel(levels, n, 1, 4, Raid6, preferred);
    return root;
}

Core::OperationReturn WriteConfigureUnassignedPhysicalDrive::visit(Schema::ArrayController& controller)
{
    return visit(static_cast<Core::Device&>(controller));
}

Core::OperationReturn WriteConfigureUnassignedPhysicalDrive::visit(Core::Device& controller)
{
    Core::OperationReturn result;
    const std::string level = getArgValue(Raid);
    const std::string assignSpare = hasArgument(AssignSpare) ? getArgValue(AssignSpare) : std::string(SpareFalse);
    const DevicePtr self = controller.getDevicePtr();
    const DevicePtr storage = storageSystemFinder(self);
    while (result && self->hasOperation(CreateArrayName)) {
        DriveList group, data, spares;
        FindUnassignedDrives(storage, self, group);
        ConsumeDrives(storage, group, level, assignSpare, data, spares);
        const std::size_t before = arrayFinder(self).size();
        result = CreateArray(self, data, spares);
        if (result)
            Composed::reenumerate(storage, result);
        // An array reported made that the tree does not show would leave
        // its drives unassigned and be asked for again for ever: it ends
        // the configuration as the failure it is.
        if (result && arrayFinder(self).size() <= before)
            result = Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    }
    return result;
}

} // namespace Operations
