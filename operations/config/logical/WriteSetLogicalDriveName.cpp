#include "operations/config/logical/WriteSetLogicalDriveName.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/logical/LogicalDriveLabel.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterControllerStatus.h"

namespace Operations {

namespace {

constexpr const char* Name = "ATTR_NAME_LOGICAL_DRIVE_NAME";
constexpr const char* Status = "ATTR_NAME_STATUS";

class WriteSetLogicalDriveNameFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result = FilterControllerStatus().applyImpl(device);
        if (!result || !device)
            return result;
        if (device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_NOT_CONFIGURED"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED";
        else if (device->hasAttributeAndIs(Status, "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING";
        return result;
    }
};

} // namespace

std::string WriteSetLogicalDriveName::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME;
}

Common::shared_ptr<Core::Filter> WriteSetLogicalDriveName::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetLogicalDriveNameFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetLogicalDriveName::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> name(new CapabilityClass(Name, "ATTR_VALUE_INSTANCE_TYPE_STRING",
                                                                  "ATTR_VALUE_CARDINALITY_SINGLE",
                                                                  "ATTR_VALUE_ACTION_ABSOLUTE",
                                                                  "ATTR_VALUE_INSTANCE_RANGE_OPEN"));
    name->Receive(Core::Attribute("ATTR_NAME_MAXIMUM_VALUE", std::to_string(LogicalDriveLabel::Length)));
    name->Receive(Core::Attribute("ATTR_NAME_MINIMUM_VALUE", "0"));
    const std::string present = device ? device->getValueFor(Name) : std::string();
    name->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(present, true, true)));
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(name);
    return root;
}

Core::OperationReturn WriteSetLogicalDriveName::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    if (!hasArgument(Name)) {
        DeviceCommandReturn::ArgumentProblem(Interface::KAVUMod::OperationReturn::ATTR_VALUE_STATUS_ARGUMENT_MISSING,
                                             Name, result);
        return result;
    }
    BMICDevice& transport = drive;
    LogicalDriveLabel::write(transport, drive.logicalDriveNumber(), getArgValue(Name), result);
    return result;
}

} // namespace Operations
