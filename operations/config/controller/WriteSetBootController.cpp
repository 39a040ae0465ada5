#include "operations/config/controller/WriteSetBootController.h"

#include "common/text/Conversion.h"
#include "core/filters/Filter.h"
#include "operations/config/controller/BootSelectionVocabulary.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "transport/boot/BootRecords.h"
#include "transport/adapters/GlobalCapabilityMaskClass.h"
#include "transport/boot/PlatformVariables.h"

namespace Operations {

namespace {

using namespace Interface::ConfigMod::BootSelection;
using Core::SysMod::BootUtils;
using Interface::SysMod::System;

constexpr const char* SlotName = "ATTR_NAME_SLOT";
constexpr const char* SlotUnknown = "ATTR_VALUE_SLOT_UNKNOWN";
constexpr const char* OrderVariable = "ZVHORD";

class WriteSetBootControllerFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableOfflineSupport)
            result = ATTR_VALUE_UNAVAILABLE_REASON_NOT_OFFLINE;
        else if (!System::IsLegacyEVSupported())
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED";
        else if (!device || !device->hasAttribute(SlotName) || device->getValueFor(SlotName) == SlotUnknown)
            result = "ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE";
        else {
            unsigned char probe = 0;
            int length = 1;
            if (!System::ReadLegacyEV(OrderVariable, &probe, length))
                result = ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND;
        }
        return result;
    }
};

} // namespace

std::string WriteSetBootController::nameImpl() const
{
    return Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_BOOT_CONTROLLER;
}

Common::shared_ptr<Core::Filter> WriteSetBootController::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteSetBootControllerFilter>());
}

Core::OperationReturn WriteSetBootController::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result("ATTR_VALUE_STATUS_FAILURE");
    if (!System::IsLegacyEVSupported())
        return result;
    const Common::shared_ptr<Core::Device> self = controller.getDevicePtr();
    const Core::Device& attributes = self ? *self : static_cast<const Core::Device&>(controller);
    if (!attributes.hasAttribute(SlotName))
        return Core::OperationReturn("ATTR_VALUE_STATUS_NOT_SUPPORTED");
    const std::string slotText = attributes.getValueFor(SlotName);
    const long long slotNumber = Conversion::toNumber<long long>(slotText);
    if (slotText == SlotUnknown || slotNumber < 0 || slotNumber > 255) {
        DeviceCommandReturn::ArgumentProblem("ATTR_VALUE_STATUS_ARGUMENT_INVALID", SlotName, result);
        return result;
    }
    const unsigned char slot = static_cast<unsigned char>(slotNumber);
    const unsigned int subsystemId = Conversion::toNumber<unsigned int>(attributes.getValueFor("ATTR_NAME_SUBSYSTEM_ID"));

    if (BootUtils::GetIndexInBootRecord(slot, subsystemId) < 0) {
        if (!attributes.hasAttribute("ATTR_NAME_PCI_BUS") || !attributes.hasAttribute("ATTR_NAME_PCI_FUNCTION"))
            return Core::OperationReturn("ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE");
        const unsigned char bus = Conversion::toNumber<unsigned char>(attributes.getValueFor("ATTR_NAME_PCI_BUS"));
        const unsigned char function =
            Conversion::toNumber<unsigned char>(attributes.getValueFor("ATTR_NAME_PCI_FUNCTION"));
        BootUtils::AddControllerToBootRecords(subsystemId, slot, bus, function);
        if (BootUtils::GetIndexInBootRecord(slot, subsystemId) < 0)
            return Core::OperationReturn(ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_ADD_FAILED);
    }
    return BootUtils::SetBootController(slot, subsystemId)
               ? Core::OperationReturn()
               : Core::OperationReturn(ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_SET_FAILED);
}

} // namespace Operations
