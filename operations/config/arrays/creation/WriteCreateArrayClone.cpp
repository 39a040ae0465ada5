#include "operations/config/arrays/creation/WriteCreateArrayClone.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ComposedOperations.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/arrays/creation/FilterCreateArray.h"
#include "operations/config/arrays/transformations/WriteHealArray.h"
#include "schema/logical/Array.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/search/DevicesDown.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"

#include <set>
#include <vector>

namespace Operations {

namespace {

namespace Composed = ComposedOperations;
namespace Status = Interface::KAVUMod::OperationReturn;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Interface::KAVUMod::Device::ATTR_NAME_TYPE;
using Interface::KAVUMod::Device::ATTR_NAME_UNIQUE_ID;

constexpr const char* ArrayId = "ATTR_NAME_ARRAY_ID";
constexpr const char* PhysicalDriveId = "ATTR_NAME_PHYSICAL_DRIVE_ID";
constexpr const char* ArrayNumber = "ATTR_NAME_ARRAY_NUMBER";
constexpr const char* InterfaceName = "ATTR_NAME_INTERFACE";
constexpr const char* ArrayType = "ATTR_VALUE_TYPE_ARRAY";
constexpr const char* CreateArrayName = Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY;
constexpr const char* CreateLogicalDriveName = Interface::ConfigMod::Array::OPERATION_WRITE_CREATE_LOGICAL_DRIVE;

// What a clone logical drive takes over from its source, in the order it
// is handed to the creation.
constexpr const char* CopiedAttributes[] = {"ATTR_NAME_RAID", "ATTR_NAME_USEABLE_BLOCKS", "ATTR_NAME_STRIPE_SIZE",
                                            "ATTR_NAME_SECTORS", "ATTR_NAME_ARRAY_ACCELERATOR"};

bool predictiveSpareRebuild(const DevicePtr& controller)
{
    const DevicePtr storage = storageSystemFinder(controller);
    return storage && storage->hasAttributeAndIs("ATTR_NAME_PREDICTIVE_SPARE_REBUILD",
                                                 "ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED");
}

// The unassigned physical drives below the controller whose interface is,
// as text, the array's.
Core::DeviceList unassignedOfInterface(const DevicePtr& controller, const DevicePtr& array)
{
    Core::DeviceList found;
    const std::string interface = array->getValueFor(InterfaceName);
    for (const DevicePtr& drive : Schema::devicesDown(controller, {{ATTR_NAME_TYPE, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"},
                                                                   {"ATTR_NAME_DRIVE_TYPE",
                                                                    "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED"}}))
        if (drive->getValueFor(InterfaceName) == interface)
            found.push_back(drive);
    return found;
}

Core::DeviceList eligibleAmong(const Core::DeviceList& candidates, const DevicePtr& array, bool predictive)
{
    Core::DeviceList eligible;
    for (const DevicePtr& drive : candidates) {
        const std::string status = drive->getValueFor("ATTR_NAME_STATUS");
        if (WriteHealArray::hasGoodStatus(status) &&
            !(predictive && status == "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE") &&
            WriteHealArray::hasGoodSize(drive, array))
            eligible.push_back(drive);
    }
    return eligible;
}

// An array with no data drive has no layout to repeat.
bool cloneable(const DevicePtr& array, const Core::DeviceList& eligible)
{
    const unsigned needed = WriteCreateArrayClone::dataDriveCount(*array);
    return needed != 0 && eligible.size() >= needed;
}

CapabilityPtr deviceClass(const char* name, const char* cardinality)
{
    return CapabilityPtr(new CapabilityClass(name, "ATTR_VALUE_INSTANCE_TYPE_DEVICE", cardinality,
                                             "ATTR_VALUE_ACTION_ABSOLUTE", "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
}

// The array of the controller with that unique id; empty for none.
DevicePtr arrayWithId(const DevicePtr& controller, const std::string& id)
{
    for (const DevicePtr& array : arrayFinder(controller))
        if (array->hasAttributeAndIs(ATTR_NAME_UNIQUE_ID, id))
            return array;
    return DevicePtr();
}

DevicePtr firstArrayWith(const DevicePtr& controller, const char* name, const std::string& value)
{
    const Core::DeviceList found =
        Schema::devicesDown(controller, {{ATTR_NAME_TYPE, ArrayType}, {name, value.c_str()}});
    return found.empty() ? DevicePtr() : found.front();
}

// The target drives named are exactly what the capability lets a caller
// pick for the source: each an eligible target, none twice, as many as
// the source has data drives.
bool targetsOffered(const std::vector<std::string>& ids, const DevicePtr& controller, const DevicePtr& source)
{
    std::set<std::string> eligible;
    for (const DevicePtr& drive : WriteCreateArrayClone::eligibleTargets(controller, source))
        eligible.insert(drive->getValueFor(ATTR_NAME_UNIQUE_ID));
    std::set<std::string> named;
    for (const std::string& id : ids)
        if (eligible.count(id) == 0 || !named.insert(id).second)
            return false;
    return ids.size() == WriteCreateArrayClone::dataDriveCount(*source);
}

// The re-read's own results do not decide the cloning: the searches
// after it do.
void reenumerate(const DevicePtr& controller)
{
    controller->Reenumerate(Core::Device::ReenumeratePredicate());
}

} // namespace

std::string WriteCreateArrayClone::nameImpl() const
{
    return Interface::ConfigMod::Array::OPERATION_WRITE_CLONE_ARRAY;
}

Common::shared_ptr<Core::Filter> WriteCreateArrayClone::pFilterImpl() const
{
    class WriteSetEncryptionRecoverPasswordFilter : public Core::Filter {
    public:
        Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
        {
            FilterChain chain(device);
            chain.apply(FilterCreateArray())
                .apply(FilterControllerStatus())
                .test([&] { return WriteCreateArrayClone().hasCloneableArray(device); },
                      "ATTR_VALUE_UNAVAILABLE_REASON_NO_CLONEABLE_ARRAYS");
            return chain.result();
        }
    };
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetEncryptionRecoverPasswordFilter>());
}

unsigned WriteCreateArrayClone::dataDriveCount(const Core::Device& array)
{
    const auto* schemaArray = dynamic_cast<const Schema::Array*>(&array);
    return schemaArray != nullptr ? static_cast<unsigned>(schemaArray->dataDriveList().count()) : 0;
}

Core::DeviceList WriteCreateArrayClone::eligibleTargets(const Common::shared_ptr<Core::Device>& controller,
                                                        const Common::shared_ptr<Core::Device>& array)
{
    return eligibleAmong(unassignedOfInterface(controller, array), array, predictiveSpareRebuild(controller));
}

bool WriteCreateArrayClone::hasCloneableArray(Common::shared_ptr<Core::Device> controller)
{
    if (!controller)
        return false;
    for (const DevicePtr& array : arrayFinder(controller))
        if (cloneable(array, eligibleTargets(controller, array)))
            return true;
    return false;
}

Common::shared_ptr<Core::Capability> WriteCreateArrayClone::getCapabilityPtr(Common::shared_ptr<Core::Device> controller)
{
    CapabilityPtr root(new Core::Capability());
    if (!controller)
        return root;
    const CapabilityPtr arrays = deviceClass(ArrayId, "ATTR_VALUE_CARDINALITY_SINGLE");
    const bool predictive = predictiveSpareRebuild(controller);
    bool anyCloneable = false;
    for (const DevicePtr& array : arrayFinder(controller)) {
        const Core::DeviceList candidates = unassignedOfInterface(controller, array);
        if (candidates.empty())
            continue;
        const CapabilityPtr listed(new CapabilityInstance(array->getValueFor(ATTR_NAME_UNIQUE_ID), false, false));
        arrays->Subscribe(listed);
        const Core::DeviceList eligible = eligibleAmong(candidates, array, predictive);
        if (!cloneable(array, eligible))
            continue;
        const CapabilityPtr drives = deviceClass(PhysicalDriveId, "ATTR_VALUE_CARDINALITY_MULTIPLE");
        for (const DevicePtr& drive : eligible)
            drives->Subscribe(CapabilityPtr(new CapabilityInstance(drive->getValueFor(ATTR_NAME_UNIQUE_ID), false, false)));
        // The default is the first array listed, whichever it is.
        (*arrays->beginChild())
            ->Receive(Core::Attribute("ATTR_NAME_DEFAULT_VALUE", Interface::KAVUMod::Capability::ATTR_VALUE_DEFAULT_VALUE_TRUE));
        listed->Subscribe(drives);
        const std::string count = std::to_string(dataDriveCount(*array));
        drives->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", count));
        drives->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", count));
        anyCloneable = true;
    }
    if (anyCloneable)
        root->Subscribe(arrays);
    return root;
}

Core::OperationReturn WriteCreateArrayClone::visit(Schema::ArrayController& controller)
{
    return visit(controller, controller);
}

Core::OperationReturn WriteCreateArrayClone::visit(Core::Device& device, const BMICDevice&)
{
    Core::OperationReturn result;
    if (!hasArgument(ArrayId))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ArrayId, result);
    if (!hasArgument(PhysicalDriveId))
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, PhysicalDriveId, result);
    if (!result)
        return result;

    const DevicePtr controller = device.getDevicePtr();
    const Common::shared_ptr<Core::DeviceOperation> creation = controller->getOperation(CreateArrayName);
    if (!creation)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);

    std::string sourceId;
    std::vector<std::string> targets;
    for (auto it = beginArgument(); it != endArgument(); ++it) {
        if (it->first != ACTION_ABSOLUTE)
            continue;
        if (it->second.first == ArrayId)
            sourceId = it->second.second.toString();
        else if (it->second.first == PhysicalDriveId)
            targets.push_back(it->second.second.toString());
    }
    // The source and the drives are checked before the array is made: a
    // refused clone leaves the controller as it was.
    const DevicePtr source = arrayWithId(controller, sourceId);
    if (!source) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ArrayId, result);
        return result;
    }
    if (!targetsOffered(targets, controller, source)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, PhysicalDriveId, result);
        return result;
    }

    for (const std::string& id : targets)
        Composed::addArgument(*creation, ATTR_NAME_UNIQUE_ID, id);
    result = controller->perform(creation);
    if (result)
        cloneLogicalVolumes(controller, result.getValueFor(ArrayNumber), sourceId, result);
    return result;
}

void WriteCreateArrayClone::cloneLogicalVolumes(Common::shared_ptr<Core::Device> controller,
                                                const std::string& newArrayNumber, const std::string& sourceArrayId,
                                                Core::OperationReturn& result)
{
    reenumerate(controller);
    const DevicePtr newArray = firstArrayWith(controller, ArrayNumber, newArrayNumber);
    const DevicePtr source = firstArrayWith(controller, ATTR_NAME_UNIQUE_ID, sourceArrayId);
    const Common::shared_ptr<Core::DeviceOperation> creation =
        newArray ? newArray->getOperation(CreateLogicalDriveName) : Common::shared_ptr<Core::DeviceOperation>();
    if (!newArray || !source || !creation) {
        result = Core::OperationReturn("ATTR_VALUE_STATUS_FAILED");
        return;
    }
    for (const DevicePtr& logicalDrive : logicalDriveFinder(source)) {
        if (!result)
            break;
        for (const char* name : CopiedAttributes)
            Composed::addArgument(*creation, name, logicalDrive->getValueFor(name));
        result = newArray->perform(creation);
        if (result)
            reenumerate(controller);
    }
}

} // namespace Operations
