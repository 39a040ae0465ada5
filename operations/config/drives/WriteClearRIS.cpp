#include "operations/config/drives/WriteClearRIS.h"

#include "common/text/Conversion.h"
#include "core/search/DeviceFinder.h"
#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/config/controller/ClearControllerConfigRequest.h"
#include "operations/config/module/ConfigModuleOperationNames.h"
#include "operations/config/module/ConfigModuleVocabulary.h"
#include "operations/config/module/ConfigRecords.h"
#include "schema/controllers/ArrayControllerVocabulary.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/drives/PhysicalDriveVocabulary.h"
#include "transport/bmic/BmicCommandTemplates.h"
#include "common/bytes/WireBytes.h"


namespace Operations {

namespace {

namespace Ctl = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Ris = Interface::ConfigMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

bool hasMaskedRis(const Core::Device& drive)
{
    return drive.hasAttributeAndIs(Ris::ATTR_NAME_MASKED_FROM_HBA_HAS_RIS, Ris::ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE);
}

// Sends the per-drive clear for `number` through `transport`.
template <class Transport>
void clearRisOf(uint16_t number, Transport& transport, Core::OperationReturn& result)
{
    ClearControllerConfigRequest::send(transport, ClearControllerConfigRequest::ClearDrive, number, result);
}

class WriteClearRISFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        const bool isDrive = device && device->hasAttributeAndIs(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                                                 Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE);
        const Common::shared_ptr<Core::Device> controller = isDrive ? arrayControllerFinder(device) : device;
        result = FilterControllerStatus().applyImpl(controller);
        if (!result)
            return result;
        if (!controller || !controller->hasAttributeAndIs(Ctl::ATTR_NAME_CLEAR_CONTROLLER_CONFIG_SUPPORTED,
                                                          Ctl::ATTR_VALUE_CLEAR_CONTROLLER_CONFIG_SUPPORTED_TRUE)) {
            result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED;
            result.Comment("The controller reports it does not support clearing RIS - "
                           "pIDControllerBuffer->dwExtraControllerFlags & BIT3)");
            result.Advice("Upgrade the controller or its FW");
            return result;
        }
        if (isDrive) {
            if (!hasMaskedRis(*device)) {
                result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_NO_RIS;
                result.Comment("The physical drive does not have a RIS masked from the HBA - "
                               "pPhysicalDriveStatus->bMiscDriveFlags & BIT7 ");
            }
            return result;
        }
        for (const auto& drive : physicalDriveFinder(controller))
            if (hasMaskedRis(*drive))
                return result;
        result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_NO_RIS;
        result.Comment("The array does not have any physical drives with RIS masked from the HBA - "
                       "pPhysicalDriveStatus->bMiscDriveFlags & BIT7 ");
        return result;
    }
};

} // namespace

std::string WriteClearRIS::nameImpl() const { return Interface::ConfigMod::ArrayController::OPERATION_WRITE_CLEAR_RIS; }

Common::shared_ptr<Core::Filter> WriteClearRIS::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteClearRISFilter>());
}

Core::OperationReturn WriteClearRIS::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result;
    for (const auto& drive : physicalDriveFinder(controller.getDevicePtr())) {
        if (!result)
            break;
        if (hasMaskedRis(*drive))
            clearRisOf(Common::toWord(drive->getValueFor(Drive::ATTR_NAME_DEVICE_NUMBER)), controller, result);
    }
    return result;
}

Core::OperationReturn WriteClearRIS::visit(Schema::PhysicalDrive& drive)
{
    Core::OperationReturn result;
    clearRisOf(drive.physicalDriveNumber(), drive, result);
    return result;
}

} // namespace Operations

Common::list<Common::shared_ptr<Core::Device>> physicalDriveFinder(Common::shared_ptr<Core::Device> start)
{
    Common::list<Common::shared_ptr<Core::Device>> drives;
    if (!start)
        return drives;
    Core::DeviceFinder finder(start);
    finder.AddAttribute(Core::Attribute(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE));
    finder.find(drives, Core::DeviceFinder::DOWN);
    return drives;
}
