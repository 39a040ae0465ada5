#include "operations/config/logical/WriteRenumberLogicalDrive.h"

#include "core/capabilities/Capability.h"
#include "core/filters/Filter.h"
#include "core/search/DeviceFinder.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/controller/ControllerParameterArguments.h"
#include "operations/config/controller/FilterConfiguredController.h"
#include "operations/config/plans/ReorderLogicalDrivesBuffer.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterChain.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/filters/LogicalDriveCreationFilters.h"
#include "schema/filters/LogicalDriveDeletionFilters.h"
#include "transport/bmic/BmicCommandTemplates.h"

namespace Operations {

namespace {

namespace Status = Interface::KAVUMod::OperationReturn;

constexpr const char* DriveNumber = "ATTR_NAME_DRIVE_NUMBER";
constexpr const char* DriveStatus = "ATTR_NAME_STATUS";

class WriteRenumberLogicalDriveFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        FilterChain chain(device);
        chain.apply(FilterIsDataLogicalDevice())
            .apply(FilterIsNotCaching())
            .apply(FilterControllerStatus())
            .apply(FilterConfiguredController());
        Core::FilterReturn result = chain.result();
        if (!result || !device)
            return result;
        Core::DeviceFinder controllers(storageSystemFinder(device));
        controllers.AddAttribute(Core::Attribute("ATTR_NAME_TYPE", "ATTR_VALUE_TYPE_ARRAY_CONTROLLER"));
        const Common::shared_ptr<Core::Device> controller = controllers.find(Core::DeviceFinder::DOWN);
        if (!controller || !controller->hasAttributeAndIs("ATTR_NAME_FIRMWARE_SUPPORTS_REORDER_COMMAND",
                                                          "ATTR_VALUE_FIRMWARE_SUPPORTS_REORDER_COMMAND_TRUE"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE";
        else if (device->hasAttributeAndIs(DriveStatus, "ATTR_VALUE_STATUS_NOT_CONFIGURED"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED";
        else if (device->hasAttributeAndIs(DriveStatus, "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"))
            result = "ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_INITIALIZING";
        return result;
    }
};

} // namespace

std::string WriteRenumberLogicalDrive::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_REORDER_LOGICAL_DRIVE;
}

Common::shared_ptr<Core::Filter> WriteRenumberLogicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteRenumberLogicalDriveFilter>());
}

Common::shared_ptr<Core::Capability> WriteRenumberLogicalDrive::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    auto* transport = dynamic_cast<BMICDevice*>(device.get());
    if (transport == nullptr || !device->hasAttribute(DriveNumber))
        return root;
    const std::string current = device->getValueFor(DriveNumber);
    Common::shared_ptr<Core::Capability> number(new CapabilityClass(DriveNumber, "ATTR_VALUE_INSTANCE_TYPE_NUMERIC",
                                                                    "ATTR_VALUE_CARDINALITY_SINGLE",
                                                                    "ATTR_VALUE_ACTION_ABSOLUTE",
                                                                    "ATTR_VALUE_INSTANCE_RANGE_CLOSED"));
    for (unsigned i = 0; i < transport->maxLogicalUnits(); ++i) {
        const std::string text = std::to_string(i);
        number->Subscribe(Common::shared_ptr<Core::Capability>(new CapabilityInstance(text, text == current, text == current)));
    }
    root->Subscribe(number);
    return root;
}

Core::OperationReturn WriteRenumberLogicalDrive::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    BMICDevice& transport = drive;
    const unsigned short units = transport.maxLogicalUnits();
    // Absent, the number read 0 and would exchange the drive with logical
    // drive 0; a number the map has no entry for would be written past it.
    if (!hasArgument(DriveNumber)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DriveNumber, result);
        return result;
    }
    unsigned long requested = 0;
    if (units == 0 || !ControllerParameters::fieldNumber(getArgValue(DriveNumber), units - 1u, requested)) {
        DeviceCommandReturn::ArgumentProblem(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DriveNumber, result);
        return result;
    }
    const std::vector<uint8_t> buffer =
        ReorderLogicalDrives::exchange(units, drive.logicalDriveNumber(), static_cast<uint16_t>(requested));
    if (buffer.empty())
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    SetControllerCommand<ReorderLogicalDriveTrait> reorder(buffer.data(), buffer.size());
    DeviceCommandReturn::executeCommand(reorder, transport, result);
    return result;
}

} // namespace Operations
