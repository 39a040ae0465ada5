#include "operations/config/logical/WriteSetVolumeMixFlag.h"

#include "core/capabilities/Capability.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/logical/VolumeVisibilityFilter.h"
#include "operations/info/policy/PolicyCapability.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/devices/WholeRecord.h"
#include "schema/logical/LogicalDriveRecords.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "common/bytes/WireBytes.h"

namespace Operations {

namespace {

namespace F = Schema::LogicalDriveConfigField;

constexpr const char* DriveMix = "ATTR_NAME_DRIVE_MIX";
constexpr const char* Mixed = "ATTR_VALUE_DRIVE_MIX_TRUE";
constexpr const char* NotMixed = "ATTR_VALUE_DRIVE_MIX_FALSE";

class WriteSetVolumeMixFlagFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental) {
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
            return result;
        }
        return VolumeVisibilityFilter().applyImpl(device);
    }
};

} // namespace

std::string WriteSetVolumeMixFlag::nameImpl() const
{
    return Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_SET_VOLUME_MIX_FLAG;
}

Common::shared_ptr<Core::Filter> WriteSetVolumeMixFlag::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetVolumeMixFlagFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetVolumeMixFlag::getCapabilityPtr(Common::shared_ptr<Core::Device> device)
{
    const bool mixed = device && device->hasAttributeAndIs(DriveMix, Mixed);
    Common::shared_ptr<Core::Capability> flag = PolicyCapability::closedStringClass(DriveMix);
    PolicyCapability::addInstance(*flag, Mixed, false, mixed);
    PolicyCapability::addInstance(*flag, NotMixed, true, !mixed);
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(flag);
    return root;
}

Core::OperationReturn WriteSetVolumeMixFlag::visit(Schema::LogicalDrive& drive)
{
    Core::OperationReturn result;
    if (!hasArgument(DriveMix)) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_MISSING", DriveMix, result);
        return result;
    }
    const std::string value = getArgValue(DriveMix);
    const unsigned short number = drive.logicalDriveNumber();
    BMICDevice& transport = drive;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense(number);
    if (!WholeRecord::sense(sense, transport, result))
        return result;
    Common::copy_ptr<_LOGICAL_DRIVE_CONFIG> record(sense.payload.bytes(), sense.payload.size());
    Common::WireBytes fields(record.bytes(), record.size());
    if (value == Mixed)
        fields.set8(F::DriveTypeMixFlag, 1);
    else if (value == NotMixed)
        fields.set8(F::DriveTypeMixFlag, 0);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(number, record.bytes(), record.size());
    DeviceCommandReturn::executeCommand(write, transport, result);
    return result;
}

} // namespace Operations
