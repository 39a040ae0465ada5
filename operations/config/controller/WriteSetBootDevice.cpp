#include "operations/config/controller/WriteSetBootDevice.h"

#include "core/filters/Filter.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/info/policy/PolicyCapability.h"
#include "transport/boot/BootRecords.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "transport/boot/PlatformVariables.h"

namespace Operations {

namespace {

constexpr const char* BootDevice = "ATTR_NAME_BOOT_DEVICE_ORDER";

class WriteSetBootDeviceFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device>) const override
    {
        Core::FilterReturn result;
        if (!Interface::SysMod::System::IsLegacyEVSupported() ||
            !Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableExperimental)
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
        return result;
    }
};

} // namespace

std::string WriteSetBootDevice::nameImpl() const { return Interface::ConfigMod::ModRoot::OPERATION_WRITE_SET_BOOT_DEVICE; }

Common::shared_ptr<Core::Filter> WriteSetBootDevice::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetBootDeviceFilter>());
}

Common::shared_ptr<Core::Capability> WriteSetBootDevice::getCapabilityPtr(Common::shared_ptr<Core::Device>)
{
    Common::shared_ptr<Core::Capability> order = PolicyCapability::closedStringClass(BootDevice);
    bool first = true;
    for (const std::string& name : Core::SysMod::BootOrder::GetOrder()) {
        PolicyCapability::addInstance(*order, name, false, first);
        first = false;
    }
    Common::shared_ptr<Core::Capability> root(new Core::Capability());
    root->Subscribe(order);
    return root;
}

Core::OperationReturn WriteSetBootDevice::visit(Schema::ModRoot&)
{
    const Core::OperationReturn failure("ATTR_VALUE_STATUS_FAILURE");
    if (!Interface::SysMod::System::IsLegacyEVSupported())
        return failure;
    if (!hasArgument(BootDevice))
        return Core::OperationReturn("ATTR_VALUE_STATUS_ARGUMENT_MISSING");
    return Core::SysMod::BootOrder::SetFirstBootDevice(getArgValue(BootDevice)) ? Core::OperationReturn() : failure;
}

} // namespace Operations
