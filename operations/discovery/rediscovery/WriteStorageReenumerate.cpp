#include "operations/discovery/rediscovery/WriteStorageReenumerate.h"

#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/discovery/rediscovery/ClosedStringCapability.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/logical/ArrayVocabulary.h"
#include "schema/filters/ControllerStatusFilters.h"
#include "schema/logical/LogicalDriveVocabulary.h"
#include "schema/enclosures/StorageEnclosureVocabulary.h"

namespace Operations {

using Interface::KAVUMod::Device::ATTR_NAME_TYPE;

namespace {

constexpr const char* ReenumerateType = "ATTR_NAME_REENUMERATE_TYPE";
constexpr const char* DefaultVariant = "ATTR_VALUE_REENUMERATE_TYPE_DEFAULT";
constexpr const char* LogicalVariant = "ATTR_VALUE_REENUMERATE_TYPE_LOGICAL";
constexpr const char* PhysicalVariant = "ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL";
constexpr const char* ControllerType = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
constexpr const char* ArrayType = Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
constexpr const char* LogicalDriveType = Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;

std::string typeOf(const Common::shared_ptr<Core::Device>& device)
{
    return device ? device->getPublicValueFor(ATTR_NAME_TYPE).text() : std::string();
}

bool isLogicalSide(const std::string& type) { return type == ArrayType || type == LogicalDriveType; }

} // namespace

bool LogicalReenumeratePredicate::canPerformDiscoverFor(Common::shared_ptr<Core::Device> device,
                                                        const std::string& operation) const
{
    const std::string type = typeOf(device);
    if (type == ControllerType)
        return operation == Interface::StorageMod::Registration::OPERATION_DISCOVER_ARRAYS;
    return isLogicalSide(type);
}

bool LogicalReenumeratePredicate::canReenumerateChildrenFor(Common::shared_ptr<Core::Device> device, bool) const
{
    const std::string type = typeOf(device);
    return type == ControllerType || isLogicalSide(type);
}

bool LogicalReenumeratePredicate::canRegisterWriteOperationsFor(Common::shared_ptr<Core::Device> device,
                                                                const std::string&) const
{
    return canReenumerateChildrenFor(device, true);
}

bool LogicalReenumeratePredicate::canRemoveStaleChildrenFor(Common::shared_ptr<Core::Device> device) const
{
    return isLogicalSide(typeOf(device));
}

Core::FilterReturn WriteStorageReenumerateFilter::applyImpl(Common::shared_ptr<Core::Device> device) const
{
    return FilterControllerStatusNoEncryptionLockoutCheck().applyImpl(device);
}

bool isListOK(const Common::list<Core::OperationReturn>& results)
{
    for (const Core::OperationReturn& result : results)
        if (!result)
            return false;
    return true;
}

Common::shared_ptr<Core::Filter> WriteStorageReenumerate::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteStorageReenumerateFilter());
}

Common::shared_ptr<Core::Capability> WriteStorageReenumerate::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    Common::shared_ptr<Core::Capability> variant = closedStringArgument(ReenumerateType);
    addValue(*variant, DefaultVariant, true, false);
    if (typeOf(device) == ControllerType) {
        addValue(*variant, LogicalVariant, false, false);
        addValue(*variant, PhysicalVariant, false, false);
    }
    root->Subscribe(variant);
    return root;
}

bool WriteStorageReenumerate::rebuild(Common::shared_ptr<Core::Device> device, const std::string& type,
                                      const std::string& operation)
{
    if (device->hasOperation(operation) && !device->perform(device->getOperation(operation)))
        return false;
    Core::DeviceFinder finder(device);
    finder.AddAttribute(Core::Attribute(ATTR_NAME_TYPE, type));
    Core::DeviceList found;
    finder.find(found, Core::DeviceFinder::DOWN);
    bool good = true;
    for (const auto& below : found)
        good = isListOK(below->Reenumerate(Core::Device::ReenumeratePredicate())) && good;
    return good;
}

Core::OperationReturn WriteStorageReenumerate::visit(Core::Device& device)
{
    Core::OperationReturn result;
    const Common::shared_ptr<Core::Device> controller = device.getDevicePtr();
    const std::string variant = hasArgument(ReenumerateType) ? getArgValue(ReenumerateType) : DefaultVariant;
    bool good = false;
    if (variant == LogicalVariant) {
        good = isListOK(controller->Reenumerate(LogicalReenumeratePredicate()));
    } else if (variant == PhysicalVariant) {
        const bool refreshed = isListOK(controller->Refresh());
        const bool rebuilt = rebuild(controller, Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
                                     Interface::StorageMod::Registration::OPERATION_DISCOVER_STORAGE_ENCLOSURES);
        good = refreshed && rebuilt;
    } else {
        good = isListOK(controller->Reenumerate(Core::Device::ReenumeratePredicate()));
    }
    if (!good) {
        result = Core::OperationReturn();
        result.Receive(Core::Attribute(Interface::KAVUMod::OperationReturn::ATTR_NAME_STATUS,
                                       Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE));
    }
    return result;
}

} // namespace Operations
