#include "operations/flash/enclosures/WriteResetSEP.h"

#include "core/filters/Filter.h"
#include "core/module/KAVUModVocabulary.h"
#include "operations/flash/module/FlashModVocabulary.h"
#include "operations/flash/enclosures/SepFlashAvailability.h"
#include "operations/flash/enclosures/WriteFlashSEPFirmware.h"
#include "schema/search/ControllerFinders.h"
#include "schema/devices/DeviceCommandReturn.h"
#include "schema/filters/FilterControllerStatus.h"
#include "schema/enclosures/SEPVocabulary.h"
#include "transport/scsi/FirmwareDownloadCommands.h"

#include <iterator>

namespace Operations {

namespace {

namespace Names = Interface::FlashMod::SEP;
namespace Reason = Interface::FlashMod::UnavailableOperationReason;
namespace Status = Interface::KAVUMod::OperationReturn;
using Row = SepFlashAvailability::FirmwareRow;

// The controller firmware from which a processor behind the controller may
// be reset: the controller models first, then the firmware families.
constexpr Row ResetFirmwareRows[] = {
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P1", 1.94f},
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P2", 1.94f},
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P3", 1.94f},
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P4", 1.94f},
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_PURSUVEX_P5", 1.94f},
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_KESTRUN", 1.72f},
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D1", 1.54f},
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D2", 1.54f},
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D3", 1.54f},
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D4", 1.54f},
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D5", 1.54f},
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_DOZNER_D6", 1.54f},
    {Row::Name, "ATTR_VALUE_CONTROLLER_NAME_PALVIS", 2.49f},
    {Row::Family, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VORN_TALONIX", 1.54f},
    {Row::Family, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_STELLIX", 0.02f},
    {Row::Family, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_VOXTRAL", 0.01f},
    {Row::Family, "ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_TROLLAN", 0.01f},
};

class WriteResetSEPFilter : public Core::Filter {
public:
    Core::FilterReturn applyImpl(Common::shared_ptr<Core::Device> device) const override
    {
        Core::FilterReturn result;
        const Common::shared_ptr<Core::Device> storageSystem = device ? storageSystemFinder(device) : device;
        const bool behindAdapter = SepFlashAvailability::isHba(storageSystem);
        // Behind a host bus adapter the processor alone decides.
        if (!behindAdapter)
            result = FilterControllerStatus().applyImpl(storageSystem ? storageSystem : device);
        if (!result || !device ||
            !device->hasAttributeAndIs(Interface::KAVUMod::Device::ATTR_NAME_TYPE,
                                       Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP))
            return result;
        // An unknown model, one known to flashing but not resettable, and
        // one whose own firmware is below its model's minimum alike.
        if (!WriteFlashSEPFirmware::checkIsSEPModelResetable(device))
            result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_SEP_CANNOT_BE_RESET;
        else if (!behindAdapter && !SepFlashAvailability::controllerFirmwareMeets(storageSystem, ResetFirmwareRows,
                                                                                   std::size(ResetFirmwareRows)))
            result = Reason::ATTR_VALUE_UNAVAILABLE_REASON_REQUIRE_CONTROLLER_FIRMWARE_UPGRADE;
        return result;
    }
};

} // namespace

std::string WriteResetSEP::nameImpl() const { return Names::OPERATION_WRITE_RESET_SEP; }

Common::shared_ptr<Core::Filter> WriteResetSEP::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(Common::make_shared<WriteResetSEPFilter>());
}

Core::OperationReturn WriteResetSEP::visit(Schema::SEP& sep)
{
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    // Mode 0Fh, buffer id 0, no data: the record retries it itself while the
    // processor reports a unit attention or a full task set.
    FlashSESFirmware reset(FlashSESFirmware::ActivateDeferred, nullptr, 0, 4096, 0);
    DeviceCommandReturn::executeCommand(reset, static_cast<SCSIDevice&>(sep), result);
    return result;
}

} // namespace Operations
