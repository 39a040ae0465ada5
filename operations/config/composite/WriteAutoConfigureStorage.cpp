#include "operations/config/composite/WriteAutoConfigureStorage.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ComposedOperations.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/composite/FilterConfigureUnassignedPhysicalDrive.h"
#include "operations/config/composite/FilterConfigureUnusedSpace.h"
#include "schema/logical/Array.h"
#include "schema/search/ControllerFinders.h"

namespace Operations {

namespace {

namespace Composed = ComposedOperations;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* UnassignedName =
    Interface::ConfigMod::ArrayController::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE;
constexpr const char* UnusedSpaceName = Interface::ConfigMod::Array::OPERATION_WRITE_CONFIGURE_UNUSED_SPACE;
constexpr const char* Raid = "ATTR_NAME_RAID";
constexpr const char* AssignSpare = "ATTR_NAME_ASSIGN_SPARE";

// Available when either step has something to do; else the unassigned
// drives' reason.
class WriteAutoConfigureStorageFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> controller) const override
    {
        Core::FilterReturn result = FilterConfigureUnusedSpace().applyImpl(controller);
        if (!result)
            result = FilterConfigureUnassignedPhysicalDrive().applyImpl(controller);
        return result;
    }
};

Core::OperationReturn ConsumeUnassignedPhysicalDrives(const DevicePtr& storage, const std::string& raid,
                                                      const std::string& assignSpare)
{
    Core::OperationReturn result;
    if (!storage || !storage->hasOperation(UnassignedName))
        return result;
    const Common::shared_ptr<Core::DeviceOperation> operation = storage->getOperation(UnassignedName);
    if (!operation)
        return result;
    Composed::addArgument(*operation, Raid, raid);
    Composed::addArgument(*operation, AssignSpare, assignSpare);
    result = storage->perform(operation);
    if (result)
        Composed::reenumerate(storage, result);
    return result;
}

Core::OperationReturn ConsumeAllUnusedSpace(const DevicePtr& storage, const std::string& raid, bool anyLevel)
{
    Core::OperationReturn result;
    for (const DevicePtr& array : arrayFinder(storage)) {
        if (!result)
            break;
        if (!array->hasOperation(UnusedSpaceName))
            continue;
        const Common::shared_ptr<Core::DeviceOperation> operation = array->getOperation(UnusedSpaceName);
        if (!operation)
            continue;
        Composed::addArgument(*operation, Raid, anyLevel ? std::string("Any") : raid);
        result = array->perform(operation);
        if (result)
            Composed::reenumerate(storage, result);
    }
    return result;
}

} // namespace

std::string WriteAutoConfigureStorage::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE;
}

Common::shared_ptr<Core::Filter> WriteAutoConfigureStorage::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteAutoConfigureStorageFilter>());
}

Common::shared_ptr<Core::Capability> WriteAutoConfigureStorage::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    if (!device)
        return CapabilityPtr(new Core::Capability());
    if (device->hasOperation(UnassignedName))
        if (const Common::shared_ptr<Core::DeviceOperation> operation = device->getOperation(UnassignedName))
            return Composed::capabilityOf(*operation, device);
    for (const DevicePtr& array : arrayFinder(device)) {
        const auto* planned = dynamic_cast<const Schema::Array*>(array.get());
        if (planned == nullptr || planned->dataDriveList().count() == 0 || !array->hasOperation(UnusedSpaceName))
            continue;
        if (const Common::shared_ptr<Core::DeviceOperation> operation = array->getOperation(UnusedSpaceName))
            return Composed::capabilityOf(*operation, array);
    }
    return CapabilityPtr(new Core::Capability());
}

Core::OperationReturn WriteAutoConfigureStorage::visit(Schema::ArrayController& controller)
{
    return visit(static_cast<Core::Device&>(controller));
}

Core::OperationReturn WriteAutoConfigureStorage::visit(Core::Device& controller)
{
    const std::string raid = getArgValue(Raid);
    const std::string assignSpare = hasArgument(AssignSpare) ? getArgValue(AssignSpare)
                                                               : std::string("ATTR_VALUE_ASSIGN_SPARE_FALSE");
    const DevicePtr storage = storageSystemFinder(controller.getDevicePtr());
    Core::OperationReturn result = ConsumeUnassignedPhysicalDrives(storage, raid, assignSpare);
    if (!result)
        return result;
    const bool anyLevel = static_cast<bool>(FilterConfigureUnassignedPhysicalDrive().applyImpl(storage));
    return ConsumeAllUnusedSpace(storage, raid, anyLevel);
}

} // namespace Operations
